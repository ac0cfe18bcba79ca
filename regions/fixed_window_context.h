#pragma once
// FixedWindowContext: what the description language reads for a window given outright
// rather than a form's — a fixed geometry and caption heights, no design corrections (the
// window as it runs). Tools and tests that evaluate a description for a window of their
// own derive from it; it finds no external region and shows no message unless the
// subclass does.
#include <cstdint>
#include <string>

#include "region_language_context.h"

class FixedWindowContext : public RegionLanguageContext {
public:
    FixedWindowContext(const RegionGeometry& geometry, int32_t captionHeight, int32_t smallCaptionHeight)
        : FGeometry(geometry), FCaptionHeight(captionHeight), FSmallCaptionHeight(smallCaptionHeight) {}

    RegionGeometry Geometry() const override { return FGeometry; }
    int32_t DesignOffsetX() const override { return 0; }
    int32_t DesignOffsetY() const override { return 0; }
    int32_t DesignExtraWidth() const override { return 0; }
    int32_t DesignExtraHeight() const override { return 0; }
    int32_t CaptionHeight() const override { return FCaptionHeight; }
    int32_t SmallCaptionHeight() const override { return FSmallCaptionHeight; }
    bool FindExternalRegion(const std::string&, HRGN&, int32_t&, int32_t&) override { return false; }
    void ShowMessage(const std::string&) override {}

private:
    RegionGeometry FGeometry;
    int32_t FCaptionHeight;
    int32_t FSmallCaptionHeight;
};
