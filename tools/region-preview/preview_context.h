#pragma once
// The window that region-preview evaluates a description for: its geometry from the
// command line, its external regions built from their own descriptions, and messages
// written to standard error.
#include <cstddef>
#include <optional>
#include <vector>

#include "gdi/owned_region.h"
#include "preview_options.h"
#include "region_language_context.h"

// One entry per external region of the command line: empty until the region is built,
// then the built region (0 when its description gives none).
using KeptRegions = std::vector<std::optional<OwnedRegion>>;

class PreviewContext : public RegionLanguageContext {
public:
    // Sees the external regions options.Externals[0, visibleExternals) and keeps them, once
    // built, in kept (one entry per external region, shared by the nested contexts).
    PreviewContext(const PreviewOptions& options, KeptRegions& kept, size_t visibleExternals);

    RegionGeometry Geometry() const override;
    int32_t DesignOffsetX() const override { return 0; }
    int32_t DesignOffsetY() const override { return 0; }
    int32_t DesignExtraWidth() const override { return 0; }
    int32_t DesignExtraHeight() const override { return 0; }
    int32_t CaptionHeight() const override { return FOptions.CaptionHeight; }
    int32_t SmallCaptionHeight() const override { return FOptions.SmallCaptionHeight; }
    // An external region is built from its description at its first use, seeing only the
    // external regions given before it, so that no chain of names can loop; it is kept,
    // as the program's external regions keep theirs, and every use gets a copy. Building
    // each one once keeps a chain of names that use each other several times linear.
    bool FindExternalRegion(const std::string& upperName, HRGN& region, int32_t& width,
                            int32_t& height) override;
    void ShowMessage(const std::string& text) override;

private:
    const PreviewOptions& FOptions;
    KeptRegions& FKept;
    size_t FVisible;
};
