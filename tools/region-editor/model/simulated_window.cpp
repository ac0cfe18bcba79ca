#include "simulated_window.h"

#include <algorithm>
#include <array>

#include "user/system_metrics.h"

namespace {

constexpr std::array<std::string_view, 6> kStyleNames = {"bsNone",   "bsSingle",     "bsSizeable",
                                                         "bsDialog", "bsToolWindow", "bsSizeToolWin"};

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool sizingFrame(WindowBorderStyle style) {
    return style == WindowBorderStyle::Sizeable || style == WindowBorderStyle::SizeToolWin;
}

} // namespace

std::string_view borderStyleName(WindowBorderStyle style) {
    return kStyleNames.at(static_cast<size_t>(style));
}

std::optional<WindowBorderStyle> borderStyleFromName(std::string_view name) {
    for (size_t i = 0; i < kStyleNames.size(); ++i)
        if (equalsIgnoringAsciiCase(name, kStyleNames[i])) return static_cast<WindowBorderStyle>(i);
    return std::nullopt;
}

SimulatedWindow::SimulatedWindow()
    : captionHeight(GetSystemMetrics(SM_CYCAPTION)), smallCaptionHeight(GetSystemMetrics(SM_CYSMCAPTION)) {}

// A form's frame follows from its style bits: a sizing frame for the sizeable styles, the
// fixed (dialog) frame for the others that have a caption, none for bsNone.
int32_t SimulatedWindow::frameX() const {
    if (borderStyle == WindowBorderStyle::None) return 0;
    return GetSystemMetrics(sizingFrame(borderStyle) ? SM_CXFRAME : SM_CXDLGFRAME);
}

int32_t SimulatedWindow::frameY() const {
    if (borderStyle == WindowBorderStyle::None) return 0;
    return GetSystemMetrics(sizingFrame(borderStyle) ? SM_CYFRAME : SM_CYDLGFRAME);
}

bool SimulatedWindow::smallCaption() const {
    return borderStyle == WindowBorderStyle::ToolWindow || borderStyle == WindowBorderStyle::SizeToolWin;
}

int32_t SimulatedWindow::captionBarHeight() const {
    if (borderStyle == WindowBorderStyle::None) return 0;
    return smallCaption() ? smallCaptionHeight : captionHeight;
}

RECT SimulatedWindow::windowRect() const { return RECT{0, 0, width, height}; }

RECT SimulatedWindow::captionRect() const {
    const RECT client = clientRect();
    const int32_t top = std::min(frameY(), client.top);
    return RECT{client.left, top, client.right, client.top};
}

RECT SimulatedWindow::clientRect() const {
    const int32_t left = frameX(), top = frameY() + captionBarHeight();
    const int32_t right = std::max(left, width - frameX());
    const int32_t bottom = std::max(top, height - frameY());
    return RECT{left, top, right, bottom};
}

RegionGeometry SimulatedWindow::geometry() const {
    const RECT client = clientRect();
    RegionGeometry g;
    g.Width = width;
    g.Height = height;
    g.ClientOriginX = client.left;
    g.ClientOriginY = client.top;
    g.ClientWidth = client.right - client.left;
    g.ClientHeight = client.bottom - client.top;
    g.SmallCaption = smallCaption();
    return g;
}
