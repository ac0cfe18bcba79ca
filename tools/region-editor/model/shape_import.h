#pragma once
// Importing shapes drawn elsewhere as polygon lines: the straight-edged shapes of an SVG
// drawing, scaled into the simulated window, and a pasted list of points taken as given.
// Every line is an L (even-odd fill) or W (nonzero fill) line of plain numbers anchored to
// the left and top edges, as shapeLineText writes it.
#include <string>
#include <string_view>
#include <vector>

#include "description_line.h"

class SimulatedWindow;

struct ShapeImport {
    // The description lines, in the drawing's order.
    std::vector<std::string> lines;
    // One sentence per element or subpath that was not imported, naming it and saying why
    // (e.g. "circle 1: only polygons, polylines, rectangles and straight-segment paths are
    // imported"), in the drawing's order.
    std::vector<std::string> skipped;
};

// The largest SVG text importSvg reads.
inline constexpr size_t kMaxSvgImportBytes = size_t(1024) * 1024;

// The polygons, polylines (closed), rectangles without rounded corners and paths made only
// of M, L, H, V and Z commands of an SVG drawing, one line per polygon or subpath. The
// fill-rule of the element or of its nearest ancestor that sets one decides the command:
// evenodd gives L, nonzero (the default) gives W. Transforms of elements and groups apply.
// The drawing's viewBox (else its width and height, else the bounding box of what is
// imported) is scaled uniformly to fit window's client area and centred in it, and every
// coordinate rounded to the nearest integer.
// Throws std::runtime_error for text over kMaxSvgImportBytes, text that is not well-formed
// XML, XML whose root is not an svg element, and any DOCTYPE (its entities are never
// expanded).
ShapeImport importSvg(std::string_view svg, const SimulatedWindow& window);

// A pasted list of points, "x,y x,y ...", "x y, x y", one pair per line or "(x, y)" pairs,
// as one line of command (Polygon or WindingPolygon), unscaled, decimals rounded to the
// nearest integer. Throws std::runtime_error saying what was wrong and where (line and
// column) for anything but numbers and separators, a number without its partner, a
// parenthesis not holding one pair, a value out of range and fewer than 3 points;
// std::invalid_argument for another command.
ShapeImport importPoints(std::string_view text, LineCommand command);
