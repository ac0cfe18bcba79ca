#pragma once
// When a window is painted.
#include "user/messages.h"

// Schedules a repaint of the whole window: the next paint sends WM_NCPAINT, then WM_PAINT.
BOOL InvalidateWindow(HWND hwnd);
