#pragma once
// The window table: the records behind window handles, shared by the window layer's
// files (not a public header). Handles are numbers that are never reused, so a stale
// handle finds nothing. A record stays alive while a dispatch holds it, even after
// DestroyWindow took it out of the table.
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "user/procedure_chain.h"
#include "user/window.h"

class HostWindow;

namespace user_detail {

// One FillRgn on the window's non-client layer.
struct OverlayFill {
    QRegion Region;
    COLORREF Color = 0;
    int Hatch = -1; // HS_*, or -1 for a solid brush
    int BkMode = OPAQUE;
    bool operator==(const OverlayFill&) const = default;
};

struct WindowRecord {
    explicit WindowRecord(WNDPROC procedure) : Chain(procedure) {}
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;
    ~WindowRecord();

    HWND Handle = nullptr;
    ProcedureChain Chain;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    std::string Text;
    RECT Bounds{0, 0, 0, 0}; // outer; screen (top-level) or parent client coordinates
    HWND Parent = nullptr;
    COLORREF Color = 0;
    bool Visible = false;
    HRGN Region = nullptr;     // the window's shape, owned
    QPointer<HostWindow> Host; // top-level windows
    QPointer<QWidget> Widget;  // child windows: the control's widget
    std::vector<OverlayFill> Fills;
    // The next paint is a real repaint: clear the non-client layer, send WM_NCPAINT and
    // WM_PAINT. Paints caused by the layer itself only show it (no messages, no loop).
    bool PaintMessagesPending = true;
    // A WM_NCHITTEST is being handled (perhaps inside a nested event loop).
    bool InHitTest = false;
};

// A fresh handle, never given out before.
HWND NewWindowHandle();
// Puts the record in the table under its Handle.
void AddWindow(std::shared_ptr<WindowRecord> window);
// Takes the record out of the table (a dispatch that holds it keeps it alive).
void RemoveWindow(HWND hwnd);
std::shared_ptr<WindowRecord> FindWindow(HWND hwnd);
// The first window, in handle order, for which match is true; nullptr if none.
std::shared_ptr<WindowRecord> FindWindowWhere(const std::function<bool(const WindowRecord&)>& match);
// Every live window whose parent is hwnd.
std::vector<HWND> ChildWindows(HWND hwnd);
// A procedure object is being destroyed: take it out of every chain.
void ForgetProcedure(WNDPROC procedure);

} // namespace user_detail
