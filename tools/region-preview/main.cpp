// region-preview: evaluates a region description for a window and prints the region's
// rectangles or draws it (see kPreviewUsage).
#include <iostream>
#include <string>
#include <vector>

#include "gdi/owned_region.h"
#include "preview_context.h"
#include "preview_options.h"
#include "region_image.h"
#include "region_language.h"
#include "vcl/exception.h"

namespace {

constexpr uint32_t kClientGuide = 0xFF0050D0;
constexpr uint32_t kCaptionGuide = 0xFFE07000;

// The window, enlarged by the scale, with the guides of the areas the variables read:
// the client area (X, C, R, B) and the caption bar above it (Y to C).
RegionImageLayout ImageLayout(const PreviewOptions& options) {
    RegionImageLayout layout;
    layout.Width = options.WindowWidth;
    layout.Height = options.WindowHeight;
    layout.Scale = options.Scale;
    if (!options.Guides) return layout;
    const RECT client{options.ClientLeft, options.ClientTop, options.ClientLeft + options.ClientWidth,
                      options.ClientTop + options.ClientHeight};
    if (options.BorderStyle != bsNone) {
        const int32_t caption =
            HasSmallCaption(options.BorderStyle) ? options.SmallCaptionHeight : options.CaptionHeight;
        layout.Guides.push_back(
            {{client.left, client.top - caption, client.right, client.top}, kCaptionGuide});
    }
    layout.Guides.push_back({client, kClientGuide});
    return layout;
}

int Preview(const PreviewOptions& options) {
    // The external regions, kept once built; they go with this function, before main
    // counts the live regions.
    KeptRegions kept(options.Externals.size());
    PreviewContext context(options, kept, options.Externals.size());
    OwnedRegion region(RegionLanguage(context).Translate(options.Description));
    if (options.PrintRects) {
        if (!region.Get()) std::cout << "NULL\n";
        for (const RECT& r : GetRegionRects(region.Get()))
            std::cout << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
    }
    if (!options.PngFile.empty()) SaveRegionImage(region.Get(), ImageLayout(options), options.PngFile);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int status = 0;
    try {
        const PreviewOptions options = ParsePreviewOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.Help) {
            std::cout << kPreviewUsage;
            return 0;
        }
        status = Preview(options);
    } catch (const UsageError& e) {
        std::cerr << "region-preview: " << e.what() << "\n" << kPreviewUsage;
        return 2;
    } catch (const Exception& e) {
        std::cerr << e.ClassName() << ": " << e.Message() << "\n";
        status = 1;
    }
    if (const int leaked = LiveRegionCount(); leaked != 0) {
        std::cerr << "leaked " << leaked << " region(s)\n";
        return 3;
    }
    return status;
}
