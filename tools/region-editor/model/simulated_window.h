#pragma once
// SimulatedWindow: the window a description is composed for — outer size, border style
// and caption heights — and what follows from them as a form computes it (vcl/border_style.h):
// frame, caption bar and client area in window coordinates (origin at the window's top-left corner, the
// system a window region is applied in).
#include <cstdint>

#include "gdi/gdi.h"
#include "region_language_context.h"
#include "vcl/border_style.h"

class SimulatedWindow {
public:
    // A 360 x 119 window with a single border and the system's caption heights.
    SimulatedWindow();

    int32_t width = 360; // outer size, frame and caption included
    int32_t height = 119;
    TFormBorderStyle borderStyle = bsSingle;
    // SM_CYCAPTION and SM_CYSMCAPTION by default; the user may try other values. The
    // client area and the language's Y variable both follow them.
    int32_t captionHeight = 0;
    int32_t smallCaptionHeight = 0;

    // The frame and caption bar of the border style, with these caption heights.
    FrameMetrics frame() const;
    // Frame width on the left and right, and height at the top and bottom, from the
    // platform's metrics for the border style (0 for bsNone).
    int32_t frameX() const;
    int32_t frameY() const;
    // The caption bar's height for the border style: 0 for bsNone, smallCaptionHeight for
    // the tool windows, captionHeight otherwise.
    int32_t captionBarHeight() const;
    bool smallCaption() const;

    // The whole window (0, 0, width, height).
    RECT windowRect() const;
    // The caption bar inside the frame; empty (top == bottom) without one.
    RECT captionRect() const;
    // The client area: inside the frame, below the caption; never inverted (a window too
    // small for its frame has an empty client area at the frame's inner corner).
    RECT clientRect() const;

    // What the language reads: the window at the screen origin, so that window and screen
    // coordinates agree.
    RegionGeometry geometry() const;

    bool operator==(const SimulatedWindow&) const = default;
};
