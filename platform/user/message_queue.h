#pragma once
// Posted messages: queued through the Qt event loop and delivered later to the window's
// then-current procedure.
#include "user/messages.h"

// Queues the message through the Qt event loop; it is delivered later to the then-current
// top procedure, and dropped if the window is gone by then. FALSE for an unknown window.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
