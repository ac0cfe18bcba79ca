#pragma once
// The application's icon as the desktop shows it for every window of the program and its
// dialogs: title bar, task bar, window switcher (on X11 each window's _NET_WM_ICON). The
// menu entry takes its icon from the icon theme instead.
#include <span>
#include <vector>

// pictures: the one icon at several sizes, each an encoded picture (PNG); the desktop
// takes the size that fits. Every window of the application that sets no icon of its own
// shows it, those already made included. Requires an initialised application object.
// Throws EInvalidGraphic naming the picture that cannot be decoded, and changes nothing.
void SetApplicationIcon(const std::vector<std::span<const unsigned char>>& pictures);
