#pragma once
// The Qt widget of a top-level window: a frameless Qt window that draws its own frame and
// caption from the window's style bits, holds the client area (where controls live) at
// (frame, frame + caption), and a non-client layer above everything for what is drawn
// through GetWindowDC. It turns Qt events into messages sent through the window's
// procedure chain before acting on them itself:
//   resize -> WM_SIZE; activation -> WM_NCACTIVATE, WM_ACTIVATE; a real repaint ->
//   WM_NCPAINT, WM_PAINT; close request -> WM_CLOSE; pointer moves and presses over the
//   window's own area (frame, caption, client area and non-windowed controls) ->
//   WM_NCHITTEST, whose answer it acts on: HTCAPTION + left press drags the window,
//   HTCLIENT behaves normally, HTNOWHERE does nothing.
#include <QPoint>
#include <QWidget>

#include "user/window.h"

class HostWindow final : public QWidget {
public:
    explicit HostWindow(HWND hwnd);

    HWND Handle() const { return FHandle; }
    QWidget* ClientArea() const { return FClientArea; }
    // Places the client area and the non-client layer for the window's style and size.
    void LayoutFrame();
    // Takes the window's colour for the frame background and the client area (again
    // when the theme changes: a system colour follows it).
    void ApplyColor();
    // Repaints the non-client layer.
    void UpdateOverlay();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Returns true when the event was consumed by the hit test's answer.
    bool PointerPressed(const QPoint& global, Qt::MouseButton button);
    bool PointerMoved(const QPoint& global, Qt::MouseButtons buttons);
    bool PointerReleased(Qt::MouseButton button);
    // Sends WM_NCHITTEST for a screen point; while one is being handled for this window
    // (a handler may run a nested event loop) no second one is sent.
    LRESULT HitTest(const QPoint& global);
    void PaintFrame();

    HWND FHandle;
    QWidget* FClientArea;
    QWidget* FOverlay;
    bool FManualMove = false;
    QPoint FMoveStartGlobal;
    QPoint FMoveStartPos;
    LRESULT FLastHit = HTCLIENT;
};
