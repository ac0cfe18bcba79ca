// The main window follows the desktop's colours: what the stored form names by a system
// colour (clBtnFace, clWindowText, ...) takes the application palette's colour for that
// role, as Qt's own widgets on it do, and follows a change of theme while it is open.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "main_window_fixture.h"
#include "user/qt_host.h"
#include "user/system_colors.h"
#include "vcl/color.h"
#include "vcl/label.h"

namespace {

// A dark theme, its roles told apart so that a colour shows which role it came from.
QPalette DarkPalette() {
    QPalette p;
    auto set = [&p](QPalette::ColorRole role, QColor color) { p.setColor(role, color); };
    set(QPalette::Window, QColor(0x2D, 0x2D, 0x30));
    set(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    set(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    set(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    set(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    set(QPalette::Button, QColor(0x3C, 0x3C, 0x40));
    set(QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0));
    set(QPalette::Light, QColor(0x5A, 0x5A, 0x5E));
    set(QPalette::Midlight, QColor(0x4A, 0x4A, 0x4E));
    set(QPalette::Mid, QColor(0x38, 0x38, 0x3B));
    set(QPalette::Dark, QColor(0x22, 0x22, 0x24));
    set(QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
    set(QPalette::Highlight, QColor(0x26, 0x4F, 0x78));
    set(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFE));
    set(QPalette::ToolTipBase, QColor(0x40, 0x40, 0x20));
    set(QPalette::ToolTipText, QColor(0xFE, 0xFE, 0xF0));
    set(QPalette::Link, QColor(0x56, 0x9C, 0xD6));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x84));
    return p;
}

QColor Rgb(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::string Name(const QColor& c) { return c.name().toStdString(); }

// The application palette for the test's lifetime; the previous one comes back after.
class ThemedWindow : public MainWindow {
protected:
    ~ThemedWindow() override { QApplication::setPalette(FSaved); }
    QImage Grab() {
        Form->Show();
        QApplication::processEvents();
        return WindowWidget(Form->Handle())->grab().toImage();
    }
    // A point of the client area that no control covers (left of the buttons, below
    // the alias row), in window coordinates.
    static constexpr QPoint kFreeArea{4, 100};
    // A point of the one-pixel border (the top edge, clear of the rounded corners).
    static constexpr QPoint kBorder{100, 0};

private:
    QPalette FSaved = QApplication::palette();
};

TEST_F(ThemedWindow, DarkThemePaintsTheFormInTheThemesWindowColour) {
    QApplication::setPalette(DarkPalette());
    const QImage image = Grab();
    EXPECT_EQ(Name(image.pixelColor(kFreeArea)), Name(DarkPalette().color(QPalette::Window)));
    EXPECT_EQ(Name(image.pixelColor(kBorder)), Name(DarkPalette().color(QPalette::Shadow)));
    // The label's text (the theme's light text) stands out from the form behind it.
    QWidget* label = Form->Label1->Widget();
    const QRect area = label->rect().translated(label->mapTo(WindowWidget(Form->Handle()), QPoint()));
    const int face = image.pixelColor(kFreeArea).lightness();
    int contrast = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            contrast = std::max(contrast, std::abs(image.pixelColor(x, y).lightness() - face));
    EXPECT_GT(contrast, 0x60);
}

TEST_F(ThemedWindow, ChangeOfThemeWhileOpenRepaintsTheForm) {
    Grab();
    QApplication::setPalette(DarkPalette());
    const QImage image = Grab();
    EXPECT_EQ(Name(image.pixelColor(kFreeArea)), Name(DarkPalette().color(QPalette::Window)));
    // The controls see the new form colour too (styles draw their edges from it).
    EXPECT_EQ(Name(Form->Label1->Widget()->palette().color(QPalette::Window)),
              Name(DarkPalette().color(QPalette::Window)));
}

// Under Qt's own palette (no desktop theme: the offscreen tests) the window keeps its
// light look: the palette's window grey, one step from the classic #F0F0F0, and a
// mid-grey border.
TEST_F(ThemedWindow, DefaultPaletteKeepsTheLightLook) {
    const QImage image = Grab();
    const QColor face = image.pixelColor(kFreeArea);
    EXPECT_EQ(Name(face), Name(QApplication::palette().color(QPalette::Window)));
    EXPECT_LE(std::abs(face.red() - 0xF0) + std::abs(face.green() - 0xF0) + std::abs(face.blue() - 0xF0), 6)
        << Name(face);
    const QColor border = image.pixelColor(kBorder);
    EXPECT_EQ(Name(border), Name(QApplication::palette().color(QPalette::Shadow)));
    EXPECT_GT(border.lightness(), 0x50);
    EXPECT_LT(border.lightness(), 0x90);
}

// Each system colour a stored form can name resolves to its palette role.
struct SystemColorRole {
    const char* Name;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

const SystemColorRole kRoles[] = {
    {"clBtnFace", QPalette::Active, QPalette::Window},
    {"clMenu", QPalette::Active, QPalette::Window},
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowText", QPalette::Active, QPalette::WindowText},
    {"clMenuText", QPalette::Active, QPalette::WindowText},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clGrayText", QPalette::Disabled, QPalette::WindowText},
    {"clBtnShadow", QPalette::Active, QPalette::Dark},
    {"clBtnHighlight", QPalette::Active, QPalette::Light},
    {"cl3DDkShadow", QPalette::Active, QPalette::Shadow},
    {"cl3DLight", QPalette::Active, QPalette::Midlight},
    {"clWindowFrame", QPalette::Active, QPalette::Shadow},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
    {"clActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clCaptionText", QPalette::Active, QPalette::HighlightedText},
    {"clHotLight", QPalette::Active, QPalette::Link},
};

TEST_F(ThemedWindow, SystemColourNamesFollowTheirPaletteRoles) {
    QApplication::setPalette(DarkPalette());
    for (const SystemColorRole& c : kRoles) {
        const std::optional<COLORREF> color = ColorFromName(c.Name);
        ASSERT_TRUE(color) << c.Name;
        EXPECT_EQ(Name(Rgb(ColorToRGB(*color))), Name(DarkPalette().color(c.Group, c.Role))) << c.Name;
        // Kept as the name it was read as, so a stored form writes it back by name.
        EXPECT_EQ(ColorToName(*color), std::optional<std::string>(c.Name));
    }
    // A plain colour is itself under every theme.
    EXPECT_EQ(ColorToRGB(*ColorFromName("clNavy")), RGB(0, 0, 0x80));
}

} // namespace
