#pragma once
// Showing and hiding windows, and which top-level window is active.
#include "user/messages.h"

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
