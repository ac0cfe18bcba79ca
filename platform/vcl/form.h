#pragma once
// TForm: a top-level window with a frame and caption it draws itself, the controls in
// its client area, and the components it owns.
//
// The window is created on first use of Handle() (a component that hooks the form's
// window makes it early): CreateParams fills the creation parameters first, so a
// subclass can replace the style bits. The form's own window procedure is the bottom of
// the window's chain and calls the virtual WndProc; subclasses handle messages by
// overriding WndProc (e.g. WM_NCHITTEST) and pass the rest to TForm::WndProc.
//
// Geometry: Left/Top are the screen coordinates of the outer top-left corner,
// Width/Height the outer size (frame and caption included); the client area lies at
// (frame, frame + caption) inside. The client size is what the form keeps when its frame
// changes (BorderStyle, or a CreateParams that replaces the style): the outer size
// follows. In design mode the form is shown with a sizing frame and a standard caption,
// whatever its BorderStyle.
//
// Destruction: Destroy runs OnDestroy, then destroys the window, then frees the owned
// components, so a component's Destroy may find HandleAllocated() false; it must not
// call Handle() then (that would make a new window).
#include <string>

#include "user/window.h"
#include "vcl/border_style.h"
#include "vcl/control.h"
#include "vcl/events.h"
#include "vcl/font.h"

// BorderIcons flags.
enum : unsigned { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2, biHelp = 1u << 3 };

// What the window is made from; CreateParams fills it.
struct TCreateParams {
    std::string Caption;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0; // outer bounds, screen coordinates
    HWND WndParent = nullptr;
};

// The form's private message that frees it once the current message is done (Release).
constexpr UINT CM_RELEASE = 0xB000 + 33;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    const char* ClassName() const noexcept override { return "TForm"; }

    // Client size; setting it sizes the window around it.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    // The client area's top-left corner in screen coordinates.
    POINT ClientOrigin() const;
    // Frame and caption of the window as it is (or would be) created.
    FrameMetrics Frame() const;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    // Keeps the client size; an existing window gets the new style at once.
    void SetBorderStyle(TFormBorderStyle value);
    unsigned BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(unsigned value);
    // The window text; drawn in the caption bar when the window has one.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    COLORREF Color() const { return FColor; }
    void SetColor(COLORREF value);

    // Outer bounds; without a window they follow from the client size and the frame.
    RECT BoundsRect() const override;
    void SetBounds(int left, int top, int width, int height) override;

    // Visible = the window is shown. Showing runs OnShow, then shows the window; hiding
    // runs OnHide, then hides it.
    void SetVisible(bool value) override;
    // Shows the window and makes it the active one.
    void Show();
    // Asks OnCloseQuery, then runs OnClose with caHide (caFree for a form that frees
    // itself); caHide hides the form, caFree releases it, caNone keeps it. Closing the
    // application's main form ends the application's message loop.
    void Close();
    // Runs OnCloseQuery; true when the form may close.
    bool CloseQuery();
    // Frees the form once the message being handled (if any) is done.
    void Release();
    // True while this form's window is the active window.
    bool Active() const;

    // Runs OnCreate; the form reader calls it once every component of the form has been
    // created and loaded.
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // The form's font; controls with ParentFont show it (see vcl/font.h).
    TFont Font;

    // WM_CLOSE closes the form (Close); CM_RELEASE frees it; the rest goes to
    // DefaultHandler.
    void WndProc(TMessage& message) override;

protected:
    // Fills the creation parameters from the form's properties: caption, bounds, and
    // the style bits of BorderStyle and BorderIcons. Overrides call the inherited one
    // first and then change what they need.
    virtual void CreateParams(TCreateParams& params);
    // Makes the top-level window from CreateParams (with a design-time frame in design
    // mode) and the widgets of the form's controls.
    void CreateHandle() override;
    // OnDestroy, the window, then the components.
    void Destroy() override;

private:
    // The bounds that the current frame gives to the stored client size.
    void ApplyClientSize(int clientWidth, int clientHeight);
    // Style bits the window is made with (CreateParams, then design mode).
    TCreateParams EffectiveParams() const;

    TFormBorderStyle FBorderStyle = bsSizeable;
    unsigned FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    std::string FCaption;
    COLORREF FColor = SystemColorRef(COLOR_BTNFACE);
    bool FClosing = false;
};

// Whether component is a form (a TForm or a class derived from it).
bool IsForm(const TComponent* component);
