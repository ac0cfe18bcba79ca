#pragma once
// TFormBorderStyle: a form's border style, its name in a form file, the style bits a form
// is made with for it, and the frame those bits give. Qt-free: the one home of what each
// border style does to a window, for the forms and for the tools that simulate one.
#include <cstdint>
#include <optional>
#include <string_view>

#include "user/frame_metrics.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// Every style, in the order of the enumeration.
inline constexpr TFormBorderStyle kBorderStyles[] = {bsNone,   bsSingle,     bsSizeable,
                                                     bsDialog, bsToolWindow, bsSizeToolWin};

// "bsNone" ... "bsSizeToolWin", as a form file spells them.
std::string_view BorderStyleName(TFormBorderStyle style);
// The style a name spells (ASCII case ignored); nullopt for any other text.
std::optional<TFormBorderStyle> BorderStyleFromName(std::string_view name);

// The window style bits of a form with this border style, before its border icons add
// theirs.
struct TBorderStyleBits {
    uint32_t Style = 0, ExStyle = 0;
};
TBorderStyleBits BorderStyleBits(TFormBorderStyle style);

// bsToolWindow and bsSizeToolWin: the caption bar is the small one.
bool HasSmallCaption(TFormBorderStyle style);

// The frame and caption bar of a form with this border style, with the given caption
// heights (the system's: GetFrameMetrics of BorderStyleBits).
FrameMetrics BorderStyleFrame(TFormBorderStyle style, int32_t captionHeight, int32_t smallCaptionHeight);
