#include "component_test_support.h"

#include <QApplication>

#include "gdi/owned_region.h"
#include "user/device_context.h"
#include "user/window.h"
#include "vcl/application.h"

void RegionComponentTest::SetUp() {
    Application().Initialize();
    FStartRegions = LiveRegionCount();
    FStartBrushes = LiveBrushCount();
}

void RegionComponentTest::TearDown() {
    ProcessEvents();
    Application().OnException = nullptr;
    EXPECT_EQ(LiveRegionCount(), FStartRegions) << "region handles leaked";
    EXPECT_EQ(LiveBrushCount(), FStartBrushes) << "brushes leaked";
}

void RegionComponentTest::ProcessEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TTestForm::WndProc(TMessage& message) {
    Messages.push_back(message);
    if (OnMessage && OnMessage(message)) return;
    TForm::WndProc(message);
}

int TTestForm::Received(UINT msg) const {
    int n = 0;
    for (const TMessage& m : Messages) n += m.Msg == msg;
    return n;
}

ComponentPtr<TTestForm> MakeForm(TFormBorderStyle style, int width, int height, bool designing) {
    ComponentPtr<TTestForm> form(Create<TTestForm>(nullptr));
    if (designing) form->SetDesigning(true);
    form->SetBorderStyle(style);
    form->SetBounds(50, 40, width, height);
    form->HandleNeeded();
    return form;
}

void TTestRegion::GetRegionExtent(TRegionExtent& size) {
    if (OwnExtent)
        size = Extent;
    else
        TExternalRegion::GetRegionExtent(size);
}

HRGN TTestRegion::CreateRegion() {
    ++CreateCalls;
    return NoRegion ? nullptr : CreateRectRgnIndirect(Box);
}

void TCountingRegionComp::WndProc(TMessage& message) {
    if (message.Msg == WM_SIZE) ++Sizes;
    TRegionComp::WndProc(message);
}

bool TCountingRegionComp::BuildRegion() {
    ++Builds;
    return TRegionComp::BuildRegion();
}

std::vector<RECT> WindowShape(HWND window, bool* hasShape) {
    OwnedRegion shape(CreateRectRgn(0, 0, 0, 0));
    const bool has = GetWindowRgn(window, shape.Get()) != ERROR;
    if (hasShape) *hasShape = has;
    return has ? GetRegionRects(shape.Get()) : std::vector<RECT>{};
}
