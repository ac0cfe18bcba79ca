#pragma once
// What the region component tests share: a fixture that proves no region or brush
// leaks, a form that records the messages its own procedure receives, an external region
// whose shape and calls a test controls, region components that count their operations,
// and a message box recorder.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "external_region.h"
#include "form_region.h"
#include "region_comp.h"
#include "region_test_support.h"
#include "vcl/form.h"
#include "vcl/message_box.h"

// Every test starts the application (headless Qt) and ends with as many live regions and
// brushes as it started with.
class RegionComponentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Lets Qt deliver posted messages, paints and resizes.
    static void ProcessEvents();

private:
    int FStartRegions = 0;
    int FStartBrushes = 0;
};

// A form whose own window procedure (the bottom of the chain) records every message.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {}
    const char* ClassName() const noexcept override { return "TTestForm"; }
    void WndProc(TMessage& message) override;
    int Received(UINT msg) const;

    std::vector<TMessage> Messages;
    // Called for each message first; true: handled, the form's own handling is skipped.
    std::function<bool(TMessage&)> OnMessage;
};

// A form owned by nothing, with its window: style, outer size and position; designing
// puts it (and all it will own) in design mode before the window is made.
ComponentPtr<TTestForm> MakeForm(TFormBorderStyle style = bsSingle, int width = 200, int height = 100,
                                 bool designing = false);

// An external region whose region is a rectangle a test chooses.
class TTestRegion : public TExternalRegion {
public:
    explicit TTestRegion(TComponent* owner) : TExternalRegion(owner, "TTestRegion") {}
    const char* ClassName() const noexcept override { return "TTestRegion"; }
    using TExternalRegion::RegionChanged;

    void GetRegionExtent(TRegionExtent& size) override;

    RECT Box{0, 0, 40, 20};
    TRegionExtent Extent;   // (-1, -1): the base class's answer
    bool OwnExtent = false; // use Extent instead of the base class's answer
    bool NoRegion = false;  // CreateRegion gives 0
    int CreateCalls = 0;

protected:
    HRGN CreateRegion() override;
};

// A region component whose target is a counter.
class TCountingRegionComp : public TRegionComp {
public:
    explicit TCountingRegionComp(TComponent* owner) : TRegionComp(owner, "TCountingRegionComp") {}
    const char* ClassName() const noexcept override { return "TCountingRegionComp"; }
    void WndProc(TMessage& message) override;

    int Builds = 0;
    int Applies = 0;
    int Removes = 0;
    int Sizes = 0; // WM_SIZE seen by the hook

protected:
    bool BuildRegion() override;
    void ApplyRegion() override { ++Applies; }
    void RemoveRegion() override { ++Removes; }
};

// A form region that counts ApplyRegion.
class TCountingFormRegion : public TFormRegion {
public:
    explicit TCountingFormRegion(TComponent* owner) : TFormRegion(owner, "TCountingFormRegion") {}
    const char* ClassName() const noexcept override { return "TCountingFormRegion"; }
    int Applies = 0;

protected:
    void ApplyRegion() override {
        ++Applies;
        TFormRegion::ApplyRegion();
    }
};

class RecordingPresenter : public MessageBoxPresenter {
public:
    void Show(const TMessageBoxRequest& request) override { Texts.push_back(request.Text); }
    std::vector<std::string> Texts;
};

// The window's shape as rectangles; hasShape is false when the window has none.
std::vector<RECT> WindowShape(HWND window, bool* hasShape = nullptr);
