/*
 * Derives a window's frame, caption bar and client area from its size, border style and caption
 * heights. Nothing is cached, so a changed field shows in the next call. captionRect and geometry
 * both build on clientRect, which keeps the bar's lower edge and the client origin in step.
 */
#include "simulated_window.h"

#include <algorithm>

#include "user/system_metrics.h"

SimulatedWindow::SimulatedWindow()
    : captionHeight(GetSystemMetrics(SM_CYCAPTION)), smallCaptionHeight(GetSystemMetrics(SM_CYSMCAPTION)) {}

FrameMetrics SimulatedWindow::frame() const {
    return BorderStyleFrame(borderStyle, captionHeight, smallCaptionHeight);
}

int32_t SimulatedWindow::frameX() const { return frame().FrameX; }

int32_t SimulatedWindow::frameY() const { return frame().FrameY; }

bool SimulatedWindow::smallCaption() const { return HasSmallCaption(borderStyle); }

int32_t SimulatedWindow::captionBarHeight() const { return frame().Caption; }

RECT SimulatedWindow::windowRect() const { return RECT{0, 0, width, height}; }

RECT SimulatedWindow::captionRect() const {
    const RECT client = clientRect();
    // Keeps top from passing bottom: if the client area starts above frameY, the bar comes out
    // empty instead of inverted.
    const int32_t top = std::min(frameY(), client.top);
    return RECT{client.left, top, client.right, client.top};
}

RECT SimulatedWindow::clientRect() const { return FrameClientRect(frame(), width, height); }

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
