#pragma once
// LineContribution: what one line of a description does to the final outline — the pixels
// that are in the result only because of the line, and those the line takes out of it —
// for the canvas to show when the user selects the line.
//
// It compares the description as it is with the same description whose line is made
// empty. An empty line is skipped by the language but keeps the line numbering, so error
// lines and every other line mean what they meant. Any line may be asked about, not only a
// shape: taking an operation out (the "D" before a shape) changes the result as well.
//
// What "without the line" means follows the language, not the line's own shape:
// - A shape combines with the level's operation, so a shape after "D" removes pixels,
//   after "X" both adds and removes, after "A" only removes, and a shape inside a block
//   contributes through the block's own combination with what is outside it.
// - A level's first shape is taken as it is. Without it the next shape of the level becomes
//   the first and is taken whole, whatever operation stands before it: for "R0,0,20,20",
//   "D", "R10,0,30,20" the first line adds (0,0)-(10,20) and removes (10,0)-(30,20), the
//   second shape's pixels that the document no longer cuts away.
// - A brace whose removal leaves the braces unbalanced makes the description fail without
//   the line: no contribution (valid false).
#include <cstddef>
#include <filesystem>
#include <vector>

#include "document.h"
#include "gdi/gdi.h"
#include "simulated_window.h"

struct LineContribution {
    // Pixels in the result only because of the line, in band order.
    std::vector<RECT> added;
    // Pixels the line takes out of the result, in band order.
    std::vector<RECT> removed;
    // False when the description fails with the line or without it; added and removed
    // are empty then.
    bool valid = false;
};

// The contribution of line (0-based) of document, evaluated for window; baseFolder resolves
// the named regions' relative picture paths, as for Evaluation::evaluate. Two evaluations
// of the description. Throws std::out_of_range when line >= document.lineCount().
LineContribution lineContribution(const Document& document, size_t line, const SimulatedWindow& window,
                                  const std::filesystem::path& baseFolder = {});
