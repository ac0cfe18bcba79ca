#pragma once
// A region language context for tests: a fixed window geometry that a test may change,
// external regions made on demand, and a recorder for message boxes.
#include <functional>
#include <string>
#include <vector>

#include "region_language_context.h"
#include "vcl/ascii_text.h"

class StubRegionContext : public RegionLanguageContext {
public:
    struct External {
        std::string Name;           // as the component would carry it, any case
        std::function<HRGN()> Make; // GetRegion: a new region the caller owns, or 0
        int32_t Width = -1;         // GetRegionExtent
        int32_t Height = -1;
        int Requests = 0;
    };

    // The main window at run time: 360 x 119 at (100, 50), a one-pixel border around a
    // 358 x 117 client area.
    mutable RegionGeometry Window{100, 50, 360, 119, 101, 51, 358, 117, false};
    int32_t OffsetX = 0, OffsetY = 0, ExtraWidth = 0, ExtraHeight = 0;
    int32_t Caption = 19, SmallCaption = 15;
    std::vector<External> Externals;
    std::vector<std::string> Messages;
    // Called before each geometry read, so a test can change the form between reads.
    std::function<void(RegionGeometry&)> BeforeGeometryRead;

    RegionGeometry Geometry() const override {
        if (BeforeGeometryRead) BeforeGeometryRead(Window);
        return Window;
    }
    int32_t DesignOffsetX() const override { return OffsetX; }
    int32_t DesignOffsetY() const override { return OffsetY; }
    int32_t DesignExtraWidth() const override { return ExtraWidth; }
    int32_t DesignExtraHeight() const override { return ExtraHeight; }
    int32_t CaptionHeight() const override { return Caption; }
    int32_t SmallCaptionHeight() const override { return SmallCaption; }

    bool FindExternalRegion(const std::string& upperName, HRGN& region, int32_t& width,
                            int32_t& height) override {
        for (External& external : Externals) {
            if (UpperCaseAscii(external.Name) != upperName) continue;
            ++external.Requests;
            region = external.Make ? external.Make() : nullptr;
            width = external.Width;
            height = external.Height;
            return true;
        }
        return false;
    }

    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
};
