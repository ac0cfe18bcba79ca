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
//
// The other calls on windows are declared by concept in the headers included below;
// this header brings them all, so code that works with windows includes one header.
#include <cstdint>
#include <string>

#include "user/message_queue.h"
#include "user/messages.h"
#include "user/system_colors.h"
#include "user/window_appearance.h"
#include "user/window_exceptions.h"
#include "user/window_frame.h"
#include "user/window_geometry.h"
#include "user/window_painting.h"
#include "user/window_procedure.h"
#include "user/window_region.h"
#include "user/window_visibility.h"

// What a window is made from (the form's CreateParams fill one).
struct WindowCreateInfo {
    std::string Caption;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    // Outer bounds: screen coordinates for a top-level window, the parent's client
    // coordinates for a child window.
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    HWND Parent = nullptr;                          // nullptr: a top-level window (a frameless Qt window)
    COLORREF Color = SystemColorRef(COLOR_BTNFACE); // plain or system (user/system_colors.h)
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
