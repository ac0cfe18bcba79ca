#pragma once
// The size sweep: a description evaluated for a run of window sizes, from the smallest the
// user allows to twice the current one, and what goes wrong on the way — a shape that
// collapses, turns inside out or leaves the window, a value that wraps around 32 bits, a
// result that is empty or falls apart — together with the blocks that are never closed.
// Headless, so that the editor only shows it: the findings beside their lines, the
// snapshots as a strip of thumbnails.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "evaluation.h"
#include "gdi/gdi.h"
#include "simulated_window.h"

struct SweepFinding {
    // Where the line field is no line: a finding about the whole result.
    static constexpr size_t kNoLine = std::numeric_limits<size_t>::max();

    enum class Kind {
        Collapses,    // a box reaches zero width or height, a polygon zero area (all points on a line)
        InsideOut,    // a box's right edge passes its left one or its bottom its top; a polygon's
                      // points run the other way round than at the current size
        LeavesWindow, // the shape's bounding box lies wholly outside (0, 0, W, H)
        Wraps,        // a field's value differs from what exact arithmetic gives
        EmptyResult,  // the region is empty (line kNoLine)
        BreaksApart,  // the region falls into several 4-connected pieces where the current size
                      // gives one (line kNoLine)
        OpenBlock,    // a "{" whose block is still open at the end; its lines never reach the result
    };

    size_t line = kNoLine; // 0-based
    Kind kind = Kind::Collapses;
    // The first size of the sweep at which it happens; 0, 0 for OpenBlock, which holds at
    // every size.
    int32_t width = 0, height = 0;
    // One sentence for the user, with the 1-based line number: "Line 3: the shape collapses
    // (zero width) at 120 × 80".
    std::string message{};

    bool operator==(const SweepFinding&) const = default;
};

struct SweepSize {
    int32_t width = 0, height = 0;
    bool operator==(const SweepSize&) const = default;
};

// The region at one size of the sweep, for a thumbnail.
struct SweepSnapshot {
    SweepSize size;
    // The region's rectangles in band order, as Evaluation::boxes() gives them; none when
    // the description fails at this size.
    std::vector<RECT> boxes;
    // The language's error at this size (a division by zero may hold at one size only).
    std::optional<EvaluationError> error;
};

struct SweepResult {
    // At most one per line and kind, at the first size it happens; ordered by line (kNoLine
    // last), then kind.
    std::vector<SweepFinding> findings;
    // One per size, in the order of the sizes.
    std::vector<SweepSnapshot> snapshots;
};

// steps sizes from (minWidth, minHeight) to twice window's size, width and height growing
// together, both ends included and the steps between rounded to whole pixels. A minimum
// below 0 counts as 0. Sizes that rounding makes equal to the one before are left out, so a
// narrow range gives fewer; steps 1 gives the minimum alone, steps 0 or less none.
std::vector<SweepSize> sweepSizes(const SimulatedWindow& window, int32_t minWidth, int32_t minHeight,
                                  int steps);

// document evaluated for window at each of sizes (its border style and caption heights
// kept), and checked line by line. window is the size the description is designed at: a
// polygon's turning direction and the number of the result's pieces are compared with
// it. baseFolder resolves the named regions' pictures, as for Evaluation.
SweepResult sweep(const Document& document, const SimulatedWindow& window,
                  const std::vector<SweepSize>& sizes, const std::filesystem::path& baseFolder = {});

// The number of 4-connected pieces of a region given by its boxes in band order (boxes that
// touch only at a corner are apart).
size_t regionPieces(const std::vector<RECT>& boxes);
