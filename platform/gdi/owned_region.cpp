/*
 * Overwrites a placeholder region, since CombineRgn needs a live destination; its owner deletes it
 * on failure.
 */
#include "gdi/owned_region.h"

HRGN CopyRegion(HRGN source) {
    if (!source) return nullptr;
    OwnedRegion copy(CreateRectRgn(0, 0, 1, 1));
    if (CombineRgn(copy.Get(), source, source, RGN_COPY) == ERROR) return nullptr;
    return copy.Release();
}
