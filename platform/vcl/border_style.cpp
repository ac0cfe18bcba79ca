/*
 * Translates a form's border style into its name, its window style bits and its frame, and a name
 * back into a style. The frame is computed from the bits, so a change in BorderStyleBits also
 * reaches BorderStyleFrame.
 */
#include "vcl/border_style.h"

#include <array>
#include <string>

#include "user/messages.h"
#include "vcl/component.h"

namespace {

// Indexed by enumerator value, so the order must match TFormBorderStyle: bsDialog is 3 and picks
// the fourth name. A value past the end makes at() throw.
constexpr std::array<std::string_view, 6> kStyleNames = {"bsNone",   "bsSingle",     "bsSizeable",
                                                         "bsDialog", "bsToolWindow", "bsSizeToolWin"};

} // namespace

std::string_view BorderStyleName(TFormBorderStyle style) {
    return kStyleNames.at(static_cast<size_t>(style));
}

std::optional<TFormBorderStyle> BorderStyleFromName(std::string_view name) {
    for (TFormBorderStyle style : kBorderStyles)
        if (SameText(std::string(name), std::string(BorderStyleName(style)))) return style;
    return std::nullopt;
}

TBorderStyleBits BorderStyleBits(TFormBorderStyle style) {
    switch (style) {
    case bsNone: return {WS_POPUP, 0};
    case bsSingle: return {WS_CAPTION, 0};
    case bsSizeable: return {WS_CAPTION | WS_THICKFRAME, 0};
    case bsDialog: return {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME};
    case bsToolWindow: return {WS_CAPTION, WS_EX_TOOLWINDOW};
    case bsSizeToolWin: return {WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW};
    }
    // Reached only by a value outside the enumeration, which gets no style bits.
    return {};
}

bool HasSmallCaption(TFormBorderStyle style) { return style == bsToolWindow || style == bsSizeToolWin; }

FrameMetrics BorderStyleFrame(TFormBorderStyle style, int32_t captionHeight, int32_t smallCaptionHeight) {
    const TBorderStyleBits bits = BorderStyleBits(style);
    return GetFrameMetrics(bits.Style, bits.ExStyle, captionHeight, smallCaptionHeight);
}
