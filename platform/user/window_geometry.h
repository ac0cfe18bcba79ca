#pragma once
// Where a window is and how large. Window rectangles are outer bounds in screen
// coordinates (top-level) or in the parent's client coordinates (child).
#include <cstdint>

#include "user/messages.h"

BOOL GetWindowRect(HWND hwnd, RECT* rect);
// The client area in client coordinates: (0, 0, client width, client height).
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Converts a client-area point to screen coordinates.
BOOL ClientToScreen(HWND hwnd, POINT* point);
// Moves and sizes the window; a change of size sends WM_SIZE (SIZE_RESTORED, client width
// and height in lParam) after the window's bounds hold the new values.
BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint);

namespace user_detail {

// The window's widget moved or was resized by Qt (the user, the window manager): record
// the new bounds and send WM_SIZE when the size changed.
void WidgetGeometryChanged(HWND hwnd, const RECT& bounds);

} // namespace user_detail
