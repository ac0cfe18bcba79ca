#pragma once
// What a window shows of itself: its text (a top-level window's caption) and its colour.
#include <string>

#include "user/messages.h"

BOOL SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);
// Sets the colour of the client area and of the frame's background; a system colour
// follows the desktop's theme.
BOOL SetWindowColor(HWND hwnd, COLORREF color);
