#pragma once
// The system metrics that the region components read once, when first needed, and keep
// for the life of the program: a later change of the system's metrics is not seen, so
// every translation of a description sees the same frame and caption sizes.
#include <cstdint>

struct RegionMetrics {
    int32_t DlgFrameX = 0;          // SM_CXDLGFRAME (= SM_CXFIXEDFRAME)
    int32_t DlgFrameY = 0;          // SM_CYDLGFRAME (= SM_CYFIXEDFRAME)
    int32_t FrameX = 0;             // SM_CXFRAME
    int32_t FrameY = 0;             // SM_CYFRAME
    int32_t CaptionHeight = 0;      // SM_CYCAPTION
    int32_t SmallCaptionHeight = 0; // SM_CYSMCAPTION
};

// The cached values (read with GetSystemMetrics on the first call).
const RegionMetrics& CachedRegionMetrics();
