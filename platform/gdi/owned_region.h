#pragma once
// A region handle with one owner: deleted when the owner lets go of it, unless handed on
// with Release. The one owning handle of every layer above (region components, tools,
// tests).
#include <utility>

#include "gdi/gdi.h"

class OwnedRegion {
public:
    OwnedRegion() = default;
    explicit OwnedRegion(HRGN region) : FRegion(region) {}
    OwnedRegion(OwnedRegion&& other) noexcept : FRegion(other.Release()) {}
    OwnedRegion& operator=(OwnedRegion&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    OwnedRegion(const OwnedRegion&) = delete;
    OwnedRegion& operator=(const OwnedRegion&) = delete;
    ~OwnedRegion() { Reset(); }

    HRGN Get() const { return FRegion; }
    explicit operator bool() const { return FRegion != nullptr; }
    // Deletes the held region (if any) and takes region.
    void Reset(HRGN region = nullptr) {
        if (FRegion) DeleteObject(FRegion);
        FRegion = region;
    }
    // Hands the region to the caller, who owns it from then on.
    HRGN Release() { return std::exchange(FRegion, nullptr); }

private:
    HRGN FRegion = nullptr;
};

// A new region with the same pixels as source (the caller owns it); 0 when source is 0 or
// cannot be copied. Made with the calls every caller could make: CreateRectRgn(0, 0, 1, 1),
// then CombineRgn with RGN_COPY.
HRGN CopyRegion(HRGN source);
