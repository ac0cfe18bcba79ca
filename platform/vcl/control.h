#pragma once
// Controls: anything a form shows in its client area. A TControl (labels, pictures) is
// non-windowed: its Qt widget lets the pointer through to the form, so the form's hit
// test covers it. A TWinControl (edits, combo boxes, buttons, and forms themselves) has a
// window of its own, with a handle, a window procedure and its own hit testing.
//
// Widgets: a control makes its Qt widget in CreateWidget(area), where area is the client
// area of its parent's window; this happens when the control gets a parent whose window
// exists, or when the parent's window is created. Bounds are client coordinates of the
// parent at 96 pixels per inch, which the host shows 1:1. The control owns its widget; a
// widget that went with its parent's window is simply gone (never deleted twice).
#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "user/messages.h"
#include "user/window_procedure.h"
#include "vcl/component.h"

class QWidget;
class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    const char* ClassName() const noexcept override { return "TControl"; }

    TWinControl* Parent() const { return FParent; }
    // Moves the control into parent's list of controls (nullptr: out of any); creates
    // its widget at once when the parent's window exists.
    void SetParent(TWinControl* parent);

    // Bounds: the parent's client coordinates (screen coordinates for a form).
    int Left() const { return BoundsRect().left; }
    int Top() const { return BoundsRect().top; }
    int Width() const { return BoundsRect().right - BoundsRect().left; }
    int Height() const { return BoundsRect().bottom - BoundsRect().top; }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    virtual void SetBounds(int left, int top, int width, int height);
    // (left, top, left + width, top + height).
    virtual RECT BoundsRect() const;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // A disabled control is shown greyed and takes no input (nor the focus).
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // True while the control has the keyboard focus (within its window); SetFocus gives
    // it the focus (nothing for a control without a widget).
    bool Focused() const;
    void SetFocus();

    // The Qt widget that shows the control; nullptr while it has none.
    QWidget* Widget() const;

protected:
    ~TControl() override;
    // Deletes the widget and leaves the parent.
    void Destroy() override;
    // Makes the control's widget as a child of area; nullptr for a control that shows
    // nothing. The base places it, applies Visible and, for a non-windowed control, lets
    // the pointer through.
    virtual QWidget* CreateWidget(QWidget* area);
    // Called once the widget exists and is placed: apply the control's properties to it.
    virtual void WidgetCreated() {}
    // Makes the widget if the parent's window exists and the control has none.
    virtual void CreateWidgetIfPossible();
    // Moves the widget to the control's bounds.
    virtual void UpdateWidgetGeometry();
    void DeleteWidget();
    // Adopts widget as the control's widget (TWinControl passes the widget of its window).
    void SetWidget(QWidget* widget);

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;

private:
    friend class TWinControl;
    struct WidgetHolder;
    TWinControl* FParent = nullptr;
    std::unique_ptr<WidgetHolder> FWidget;
};

// A control with a window. Its window procedure calls the virtual WndProc, whose default
// passes the message to DefaultHandler (the system's default processing); subclasses
// handle messages by overriding WndProc and calling the inherited one for the rest.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    const char* ClassName() const noexcept override { return "TWinControl"; }

    // The control's window, created on first use (a child control needs its parent's).
    // Throws EInvalidOperation for a child control without a parent.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

    // The bounds live in the window once it exists.
    void SetBounds(int left, int top, int width, int height) override;
    RECT BoundsRect() const override;
    void SetVisible(bool value) override;

    // Schedules a repaint (WM_NCPAINT, then WM_PAINT).
    void Invalidate();

    // This control's own message handling; the default calls DefaultHandler.
    virtual void WndProc(TMessage& message);
    // The system's default processing (DefWindowProc) of message.
    void DefaultHandler(TMessage& message);

protected:
    ~TWinControl() override;
    // Destroys the window, then what TControl::Destroy does.
    void Destroy() override;
    // Makes the window: a child window in the parent's client area holding the
    // control's widget. TForm makes a top-level window instead.
    virtual void CreateHandle();
    // Destroys the window if it exists; never creates one.
    virtual void DestroyHandle();
    // After the window exists: creates the widgets of the child controls.
    void CreateChildWidgets();
    void CreateWidgetIfPossible() override;
    void UpdateWidgetGeometry() override;
    // The procedure at the bottom of the window's chain: calls WndProc.
    WNDPROC OwnWindowProc();

    HWND FHandle = nullptr;

private:
    friend class TControl;
    std::vector<TControl*> FControls;
    WindowProcedurePtr FWindowProc;
};
