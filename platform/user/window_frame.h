#pragma once
// The frame and caption that a window draws itself, and the hit test that answers from
// them.
#include <cstdint>

#include "user/messages.h"

// Frame and caption from a window's style bits: frame on each side, and the caption
// bar's height below the top frame (0 without WS_CAPTION).
struct FrameMetrics {
    int32_t FrameX = 0, FrameY = 0, Caption = 0;
};
FrameMetrics GetFrameMetrics(uint32_t style, uint32_t exStyle);

namespace user_detail {

struct WindowRecord;
// DefWindowProc's answer to WM_NCHITTEST (lParam: the screen point), from the drawn
// frame: see DefWindowProc.
LRESULT DefaultHitTest(const WindowRecord& window, LPARAM lParam);

} // namespace user_detail
