#include "preview_context.h"

#include <algorithm>
#include <iostream>

#include "region_language.h"

PreviewContext::PreviewContext(const PreviewOptions& options, KeptRegions& kept, size_t visibleExternals)
    : FOptions(options), FKept(kept),
      FVisible(std::min({visibleExternals, options.Externals.size(), kept.size()})) {}

// The window sits at the screen origin, so window and screen coordinates agree.
RegionGeometry PreviewContext::Geometry() const {
    RegionGeometry g;
    g.Width = FOptions.WindowWidth;
    g.Height = FOptions.WindowHeight;
    g.ClientOriginX = FOptions.ClientLeft;
    g.ClientOriginY = FOptions.ClientTop;
    g.ClientWidth = FOptions.ClientWidth;
    g.ClientHeight = FOptions.ClientHeight;
    g.SmallCaption = FOptions.BorderStyle == "bsToolWindow" || FOptions.BorderStyle == "bsSizeToolWin";
    return g;
}

bool PreviewContext::FindExternalRegion(const std::string& upperName, HRGN& region, int32_t& width,
                                        int32_t& height) {
    for (size_t i = 0; i < FVisible; ++i) {
        const PreviewExternal& external = FOptions.Externals[i];
        if (external.Name != upperName) continue;
        // Sized in advance, so the nested builds that fill earlier entries move none.
        std::optional<OwnedRegion>& kept = FKept[i];
        if (!kept) {
            PreviewContext earlier(FOptions, FKept, i);
            kept.emplace(RegionLanguage(earlier).Translate(external.Description));
        }
        region = CopyRegion(kept->Get());
        width = external.Width;
        height = external.Height;
        return true;
    }
    return false;
}

void PreviewContext::ShowMessage(const std::string& text) { std::cerr << text << "\n"; }
