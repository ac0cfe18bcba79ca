#pragma once
// SimulatedWindow: the window a description is composed for — outer size, border style
// and caption heights — and what follows from them as a form computes it: frame, caption
// bar and client area in window coordinates (origin at the window's top-left corner, the
// system a window region is applied in).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gdi/gdi.h"
#include "region_language_context.h"

// The six border styles, in the order (and with the values) of the forms' TFormBorderStyle,
// so that a form for the same window is made with static_cast.
enum class WindowBorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

// "bsNone" ... "bsSizeToolWin", as a form file spells them.
std::string_view borderStyleName(WindowBorderStyle style);
// The style a name spells (ASCII case ignored); nullopt for any other text.
std::optional<WindowBorderStyle> borderStyleFromName(std::string_view name);

class SimulatedWindow {
public:
    // A 360 x 119 window with a single border and the system's caption heights.
    SimulatedWindow();

    int32_t width = 360; // outer size, frame and caption included
    int32_t height = 119;
    WindowBorderStyle borderStyle = WindowBorderStyle::Single;
    // SM_CYCAPTION and SM_CYSMCAPTION by default; the user may try other values. The
    // client area and the language's Y variable both follow them.
    int32_t captionHeight = 0;
    int32_t smallCaptionHeight = 0;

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
