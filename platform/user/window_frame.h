#pragma once
// The hit test that answers from the frame and caption a window draws itself
// (user/frame_metrics.h).
#include <cstdint>

#include "user/frame_metrics.h"
#include "user/messages.h"

namespace user_detail {

struct WindowRecord;
// DefWindowProc's answer to WM_NCHITTEST (lParam: the screen point), from the drawn
// frame: see DefWindowProc.
LRESULT DefaultHitTest(const WindowRecord& window, LPARAM lParam);

} // namespace user_detail
