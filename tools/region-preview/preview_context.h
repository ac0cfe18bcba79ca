#pragma once
// The window that region-preview evaluates a description for: its geometry from the
// command line, its external regions built from their own descriptions, and messages
// written to standard error.
#include <cstddef>
#include <optional>
#include <vector>

#include "fixed_window_context.h"
#include "gdi/owned_region.h"
#include "preview_options.h"

// One entry per external region of the command line: empty until the region is built,
// then the built region (0 when its description gives none).
using KeptRegions = std::vector<std::optional<OwnedRegion>>;

class PreviewContext : public FixedWindowContext {
public:
    // Sees the external regions options.Externals[0, visibleExternals) and keeps them, once
    // built, in kept (one entry per external region, shared by the nested contexts).
    PreviewContext(const PreviewOptions& options, KeptRegions& kept, size_t visibleExternals);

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
