#pragma once
// FrameMetrics: the frame and caption bar a top-level window draws itself, from its style
// bits, and the client area they leave. Qt-free, so that a tool computes a window's frame
// exactly as the window layer draws it.
#include <cstdint>

#include "gdi/gdi.h"

// Frame on each side, and the caption bar's height below the top frame (0 without
// WS_CAPTION).
struct FrameMetrics {
    int32_t FrameX = 0, FrameY = 0, Caption = 0;
};

// With the system's caption heights (SM_CYCAPTION, SM_CYSMCAPTION for WS_EX_TOOLWINDOW).
FrameMetrics GetFrameMetrics(uint32_t style, uint32_t exStyle);
// With the caption heights given, for a window drawn with other caption heights than the
// system's.
FrameMetrics GetFrameMetrics(uint32_t style, uint32_t exStyle, int32_t captionHeight,
                             int32_t smallCaptionHeight);

// The client area of a window width x height with this frame, in window coordinates: inside
// the frame, below the caption; never inverted (a window too small for its frame has an
// empty client area at the frame's inner corner).
RECT FrameClientRect(const FrameMetrics& frame, int32_t width, int32_t height);
