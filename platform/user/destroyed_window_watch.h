#pragma once
// A top-level window that another X client destroys (xdotool windowclose, a crashed
// window manager's clean-up) is gone for good, while the widget behind it lives on: the
// program would run on with no window, and with no way left to end it. The watch turns
// that into the window's WM_CLOSE, so the form closes as if the user had closed it.
// Installed once per Qt application; does nothing on platforms other than X11.
void WatchForDestroyedWindows();
