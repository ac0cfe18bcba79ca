/*
 * Resolves names for a description by building regions through NamedRegions::build, which makes
 * another context with a smaller visible count, so nested lookups end.
 */
#include "editor_context.h"

#include <algorithm>

#include "gdi/owned_region.h"

EditorContext::EditorContext(const SimulatedWindow& window, const NamedRegions& named,
                             std::filesystem::path baseFolder, size_t visibleNamed)
    : FixedWindowContext(window.geometry(), window.captionHeight, window.smallCaptionHeight), window_(window),
      named_(named), baseFolder_(std::move(baseFolder)), visible_(std::min(visibleNamed, named.items.size())),
      kept_(visible_) {}

bool EditorContext::FindExternalRegion(const std::string& upperName, HRGN& region, int32_t& width,
                                       int32_t& height) {
    const int index = named_.indexOf(upperName);
    // While items[2] is built, visible_ is 2: indexes 0 and 1 are found, 2 itself is not.
    if (index < 0 || static_cast<size_t>(index) >= visible_) return false;
    std::optional<OwnedRegion>& kept = kept_[static_cast<size_t>(index)];
    // A null result still fills the slot, so it is not rebuilt; if build throws, the slot stays
    // empty and the next use tries again.
    if (!kept) kept.emplace(named_.build(static_cast<size_t>(index), window_, baseFolder_, &messages_));
    OwnedRegion built(CopyRegion(kept->Get()));
    width = named_.items[static_cast<size_t>(index)].width;
    height = named_.items[static_cast<size_t>(index)].height;
    region = built.Release();
    return true;
}
