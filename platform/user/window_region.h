#pragma once
// The window's shape (window region).
#include "user/messages.h"

// SetWindowRgn takes ownership of rgn (also on failure; 0 removes the shape) and applies
// it at once; window coordinates, origin at the outer top-left corner. Returns nonzero on
// success.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
// Copies the shape into dest; returns its region type, or ERROR when the window has no
// shape or a handle is invalid.
int GetWindowRgn(HWND hwnd, HRGN dest);
