#pragma once
// The hand-off of exceptions from window procedures. A C++ exception that leaves a window
// procedure while the Qt host is dispatching a real event never unwinds through Qt: the
// host catches it and hands it to this handler (the application object installs one).
// Without a handler it is written to stderr.
#include <exception>
#include <functional>

#include "user/messages.h"

using WindowExceptionHandler = std::function<void(std::exception_ptr)>;
void SetWindowExceptionHandler(WindowExceptionHandler handler);
// Hands the current exception to the installed handler; never throws.
void HandleWindowException(std::exception_ptr error) noexcept;

namespace user_detail {

// Sends a message on behalf of the Qt host: an exception goes to HandleWindowException
// and onError is returned, so nothing unwinds through Qt.
LRESULT SendFromHost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT onError = 0) noexcept;

} // namespace user_detail
