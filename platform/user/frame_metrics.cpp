/*
 * Turns style bits into a frame thickness and, separately, a caption height, then insets a
 * window's size by both to get its client rectangle.
 */
#include "user/frame_metrics.h"

#include <algorithm>

#include "user/messages.h"
#include "user/system_metrics.h"

FrameMetrics GetFrameMetrics(uint32_t style, uint32_t exStyle) {
    return GetFrameMetrics(style, exStyle, GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYSMCAPTION));
}

FrameMetrics GetFrameMetrics(uint32_t style, uint32_t exStyle, int32_t captionHeight,
                             int32_t smallCaptionHeight) {
    FrameMetrics m;
    // Tested first because WS_CAPTION contains WS_DLGFRAME: a captioned sizeable window would
    // otherwise get the dialog frame.
    if (style & WS_THICKFRAME) {
        m.FrameX = GetSystemMetrics(SM_CXFRAME);
        m.FrameY = GetSystemMetrics(SM_CYFRAME);
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        m.FrameX = GetSystemMetrics(SM_CXDLGFRAME);
        m.FrameY = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        m.FrameX = GetSystemMetrics(SM_CXBORDER);
        m.FrameY = GetSystemMetrics(SM_CYBORDER);
    }
    // Compares both bits, since WS_BORDER alone would pass a nonzero test.
    if ((style & WS_CAPTION) == WS_CAPTION)
        m.Caption = (exStyle & WS_EX_TOOLWINDOW) ? smallCaptionHeight : captionHeight;
    return m;
}

RECT FrameClientRect(const FrameMetrics& frame, int32_t width, int32_t height) {
    const int32_t left = frame.FrameX, top = frame.FrameY + frame.Caption;
    // With frame 4 by 4 and caption 20, a 100 x 10 window gives 4, 24, 96, 24: no height.
    return RECT{left, top, std::max(left, width - frame.FrameX), std::max(top, height - frame.FrameY)};
}
