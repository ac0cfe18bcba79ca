#pragma once
// TFont: the font of a form or control as the form file stores it, and how controls
// follow their parent's font (ParentFont).
//
// The stored layout is designed at 96 pixels per inch: Height is the character height in
// pixels there (negative, as stored), Size the same in points (-Height * 72 / 96,
// rounded). Fonts of that desktop that Linux does not have ("MS Sans Serif") fall back
// to a similar sans-serif face (DejaVu Sans, Liberation Sans, or Qt's default sans).
#include <cstdint>
#include <string>

#include "user/messages.h"
#include "user/system_colors.h"

class QFont;
class TControl;

// Style flags.
enum : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2, fsStrikeOut = 1u << 3 };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;                                  // pixels at 96 PPI; negative: character height
    COLORREF Color = SystemColorRef(COLOR_WINDOWTEXT); // clWindowText
    unsigned Style = 0;
    int Charset = 1; // DEFAULT_CHARSET

    int Size() const; // points
    bool operator==(const TFont&) const = default;
};

// The Qt font for f: the family or its fallback, at Size() points.
QFont ToQFont(const TFont& font);

// The font a control shows: its own, or with ParentFont its parent's (walking up to the
// form). Implemented by the controls that have a Font.
class TFontOwner {
public:
    TFont Font;
    bool ParentFont = true;
    // The font in effect for control (this object's control).
    TFont EffectiveFont(const TControl& control) const;

protected:
    ~TFontOwner() = default;
};
