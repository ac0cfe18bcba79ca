/*
 * Answers the translator's questions about the window from fixed options and builds named external
 * regions on demand. A lookup that finds an unbuilt region starts a nested context over the same
 * options and the same store, so results built at any depth are shared. Both are held by reference
 * and must outlive the context.
 */
#include "preview_context.h"

#include <algorithm>
#include <iostream>

#include "region_language.h"

namespace {

// The window sits at the screen origin, so window and screen coordinates agree.
RegionGeometry WindowGeometry(const PreviewOptions& options) {
    RegionGeometry g;
    g.Width = options.WindowWidth;
    g.Height = options.WindowHeight;
    g.ClientOriginX = options.ClientLeft;
    g.ClientOriginY = options.ClientTop;
    g.ClientWidth = options.ClientWidth;
    g.ClientHeight = options.ClientHeight;
    g.SmallCaption = HasSmallCaption(options.BorderStyle);
    return g;
}

} // namespace

PreviewContext::PreviewContext(const PreviewOptions& options, KeptRegions& kept, size_t visibleExternals)
    : FixedWindowContext(WindowGeometry(options), options.CaptionHeight, options.SmallCaptionHeight),
      FOptions(options), FKept(kept),
      FVisible(std::min({visibleExternals, options.Externals.size(), kept.size()})) {}

bool PreviewContext::FindExternalRegion(const std::string& upperName, HRGN& region, int32_t& width,
                                        int32_t& height) {
    // With duplicate names the first visible entry wins.
    for (size_t i = 0; i < FVisible; ++i) {
        const PreviewExternal& external = FOptions.Externals[i];
        if (external.Name != upperName) continue;
        // Sized in advance, so the nested builds that fill earlier entries move none.
        std::optional<OwnedRegion>& kept = FKept[i];
        if (!kept) {
            // The bound is this entry's own index: entry 2 sees 0 and 1, entry 0 sees none. If
            // Translate throws, the entry stays empty.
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
