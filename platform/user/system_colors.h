#pragma once
// System colours: the desktop's colours by role (button face, window text, ...).
//
// A colour value is either a plain colour, 0x00BBGGRR, or a reference to a system
// colour, SystemColorRef(COLOR_x) = 0xFF000000 | index. A reference is kept as it is
// (in forms, windows and brushes) and resolved only when painted, so a window takes the
// user's theme and follows it when it changes.
#include "user/messages.h"

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

constexpr COLORREF kSystemColorFlag = 0xFF000000;
constexpr COLORREF SystemColorRef(int index) { return kSystemColorFlag | static_cast<COLORREF>(index); }
constexpr bool IsSystemColor(COLORREF color) { return (color & 0xFF000000) == kSystemColorFlag; }

// The system colour's current value: the application palette's colour for its role
// while a Qt GUI application exists (clBtnFace is the palette's Window, as Qt's own
// dialogs are; the table is in system_colors.cpp), the classic desktop's value otherwise
// (clBtnFace #F0F0F0). 0 for an unknown index.
COLORREF GetSysColor(int index);
// color itself, or for a system colour reference its current value.
COLORREF ColorToRGB(COLORREF color);
