#pragma once
// Window handles and the calls the program makes on them. Every top-level form and every
// windowed control has a window: a handle, a style, bounds, a text, an optional shape
// (window region) and a chain of window procedures.
//
// Handles are numbers in a table; a destroyed or unknown handle is never dereferenced:
// calls on it fail harmlessly (return 0 / FALSE / nothing).
//
// Subclassing is a stack with a contract:
// - The chain's bottom entry is the procedure the window was created with; each
//   SetWindowLongPtr(hwnd, GWL_WNDPROC, p) of a procedure not yet in the chain pushes p
//   and returns the previous top; GetWindowLongPtr(hwnd, GWL_WNDPROC) returns the top.
// - SetWindowLongPtr(hwnd, GWL_WNDPROC, saved) with a procedure that is already in the
//   chain (live, or removed while a hook above still names it) is a restore: it removes
//   the live entry installed directly above `saved` (the hook that saved it), in whatever
//   order hooks come and go. It never makes a second entry (so never a cycle), and never
//   installs a procedure object that has been destroyed.
// - RemoveWindowProc(hwnd, p) removes exactly p's entry; prefer it for unhooking.
// - CallWindowProc(prev, hwnd, ...) from inside a procedure continues the current dispatch
//   at prev's entry, or, when prev's entry has been removed, at the next live entry below
//   it; so a hook's saved "previous" stays valid whatever is removed. Called from outside
//   any dispatch it calls prev's entry and the chain below it, or prev itself when prev
//   is in no chain of hwnd.
// - Dispatch is re-entrant (a send from inside a procedure starts a new dispatch at the
//   then-current top); removing any entry, even one that is running, is safe: removed
//   entries are skipped and purged when no dispatch runs.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "user/messages.h"
#include "user/system_colors.h"
#include "user/window_procedure.h"

// What a window is made from (the form's CreateParams fill one).
struct WindowCreateInfo {
    std::string Caption;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    // Outer bounds: screen coordinates for a top-level window, the parent's client
    // coordinates for a child window.
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    HWND Parent = nullptr;   // nullptr: a top-level window (a frameless Qt window)
    COLORREF Color = SystemColorRef(COLOR_BTNFACE);   // plain or system (user/system_colors.h)
};

// Makes a window whose chain starts with procedure (not owned: the caller keeps it alive
// until DestroyWindow). A top-level window is a hidden frameless Qt window drawing its own
// frame and caption from Style/ExStyle; a child window is an area in its parent's client
// area (its Qt widget is attached by the control layer). Sends no messages.
HWND CreateWindowEx(const WindowCreateInfo& info, WNDPROC procedure);
// Destroys the window (its Qt widget, its region, its pending posted messages). TRUE if it
// existed. Safe from inside the window's own procedure: the window stays usable as a
// record until that dispatch returns, but IsWindow is FALSE at once.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// GWL_WNDPROC: see the contract above (value is a WNDPROC); GWL_STYLE/GWL_EXSTYLE replace
// the style bits and redraw the frame (the client area is re-laid out around the new frame,
// keeping the outer size). Returns the previous value; 0 for an unknown index or handle.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
// Removes procedure's topmost live entry from hwnd's chain (never the bottom entry). TRUE
// if it was there.
BOOL RemoveWindowProc(HWND hwnd, WNDPROC procedure);
LRESULT CallWindowProc(WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Default processing: WM_NCHITTEST answers from the drawn frame (HTNOWHERE outside the
// window or its region, HTCAPTION in the caption bar, HTLEFT.. on a sizing frame,
// HTBORDER on a fixed frame, HTCLIENT inside); WM_CLOSE destroys the window; WM_NCACTIVATE
// redraws the caption and returns TRUE; everything else returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls the window's current top procedure synchronously; 0 for an unknown window.
// Exceptions from the procedure pass to the caller.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message through the Qt event loop; it is delivered later to the then-current
// top procedure, and dropped if the window is gone by then. FALSE for an unknown window.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Bounds. Window rectangles are outer bounds in screen coordinates (top-level) or in the
// parent's client coordinates (child).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// The client area in client coordinates: (0, 0, client width, client height).
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Converts a client-area point to screen coordinates.
BOOL ClientToScreen(HWND hwnd, POINT* point);
// Moves and sizes the window; a change of size sends WM_SIZE (SIZE_RESTORED, client width
// and height in lParam) after the window's bounds hold the new values.
BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint);

// Frame and caption that a window draws itself, from its style bits: frame on each side,
// and the caption bar's height below the top frame (0 without WS_CAPTION).
struct FrameMetrics {
    int32_t FrameX = 0, FrameY = 0, Caption = 0;
};
FrameMetrics GetFrameMetrics(uint32_t style, uint32_t exStyle);

// Visibility.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
// Returns TRUE if the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
// Makes the window the active one (top-level only). Returns the previously active window.
HWND SetActiveWindow(HWND hwnd);
// The active top-level window, or nullptr.
HWND GetActiveWindow();

BOOL SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);
// Sets the colour of the client area and of the frame's background; a system colour
// follows the desktop's theme.
BOOL SetWindowColor(HWND hwnd, COLORREF color);

// Schedules a repaint of the whole window: the next paint sends WM_NCPAINT, then WM_PAINT.
BOOL InvalidateWindow(HWND hwnd);
// Paints now any pending repaint of the window.
BOOL UpdateWindow(HWND hwnd);

// The window's shape. SetWindowRgn takes ownership of rgn (also on failure; 0 removes the
// shape) and applies it at once; window coordinates, origin at the outer top-left corner.
// Returns nonzero on success.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
// Copies the shape into dest; returns its region type, or ERROR when the window has no
// shape or a handle is invalid.
int GetWindowRgn(HWND hwnd, HRGN dest);

// A C++ exception that leaves a window procedure while the Qt host is dispatching a real
// event never unwinds through Qt: the host catches it and hands it to this handler (the
// application object installs one). Without a handler it is written to stderr.
using WindowExceptionHandler = std::function<void(std::exception_ptr)>;
void SetWindowExceptionHandler(WindowExceptionHandler handler);
// Hands the current exception to the installed handler; never throws.
void HandleWindowException(std::exception_ptr error) noexcept;
