#pragma once
// What the region description language reads from the component that evaluates a
// description: the owner form's geometry, the design corrections, the caption heights,
// the external regions by name, and the message box for a missing one. Production
// passes the region component; tests and tools pass their own.
#include <cstdint>
#include <string>

#include "gdi/gdi.h"

// The owner form's geometry. Left, Top and the client origin are screen positions;
// Width, Height and the client size are sizes in pixels.
struct RegionGeometry {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t ClientOriginX = 0;
    int32_t ClientOriginY = 0;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    // BorderStyle is bsToolWindow or bsSizeToolWin: the caption is the small one.
    bool SmallCaption = false;
};

class RegionLanguageContext {
public:
    virtual ~RegionLanguageContext() = default;

    // Read afresh for every variable occurrence, so a description sees the current form.
    virtual RegionGeometry Geometry() const = 0;
    virtual int32_t DesignOffsetX() const = 0;
    virtual int32_t DesignOffsetY() const = 0;
    virtual int32_t DesignExtraWidth() const = 0;
    virtual int32_t DesignExtraHeight() const = 0;
    virtual int32_t CaptionHeight() const = 0;
    virtual int32_t SmallCaptionHeight() const = 0;

    // Walks the external regions of the owner form for the first whose name equals
    // upperName ignoring ASCII case. False: no match. True: region is that external
    // region's GetRegion (the caller owns it; 0 means no region) and width, height its
    // GetRegionExtent (-1: not given). If it throws, it must not leave a region behind.
    virtual bool FindExternalRegion(const std::string& upperName, HRGN& region, int32_t& width,
                                    int32_t& height) = 0;

    // A modal message box with an OK button; returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
};
