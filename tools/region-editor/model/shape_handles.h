#pragma once
// The handles of a shape line, what dragging one does to the line, and which fields an
// edge's anchor changes: the rules the canvas and its menus show, kept headless.
//
// Handle layout. A box (R, E, U) has four corner handles, clockwise from the top-left:
// 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, each made of one x and one y
// field of the box (see kBoxCorners). A polygon (L, W) has one handle per point, an
// external region (T) one at its x, y. Handle kWholeShape stands for the shape itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "description_line.h"
#include "document.h"
#include "edit_commands.h"
#include "gdi/gdi.h"
#include "simulated_window.h"

// A drag of the shape's body rather than of one of its handles.
inline constexpr int kWholeShape = -1;

// The x and y field of each box corner handle, in handle order.
struct CornerFields {
    size_t x, y;
};
inline constexpr std::array<CornerFields, 4> kBoxCorners{{{0, 1}, {2, 1}, {2, 3}, {0, 3}}};

struct ShapeHandles {
    enum class Layout { None, Box, Points };
    Layout layout = Layout::None;
    std::vector<POINT> points;
    // Per point: what its x and its y are measured from (Start for an expression).
    std::vector<Anchor> xAnchor, yAnchor;
    // Every field is a plain number or edge offset: the handles may move.
    bool editable = false;

    bool operator==(const ShapeHandles&) const = default;
};

// The handles of line for window; Layout::None for a line that is no shape, has no
// fields, or holds a value the language cannot give.
ShapeHandles shapeHandles(const DescriptionLine& line, const SimulatedWindow& window);

// The edit that dragging handle (kWholeShape: the body) of line index by (dx, dy) makes:
// a box corner resizes the box, a polygon point moves alone, anything else moves the
// whole shape, anchors kept. nullopt where the line cannot be rewritten (read-only
// fields, a value the language cannot give, no such handle).
std::optional<EditCommand> dragEdit(const Document& document, size_t index, int handle, int32_t dx,
                                    int32_t dy, const SimulatedWindow& window);

// In the order of a box's fields: left, top, right, bottom.
enum class WindowEdge { Left, Top, Right, Bottom };

// The fields of line that the anchor of edge changes: a box's one field on that side
// (Left/Right: x, Top/Bottom: y); every x (Left, Right) or every y (Top, Bottom) of a
// polygon or an external region, whose points follow the far edge all together. Empty
// for other lines.
std::vector<size_t> anchorFields(const DescriptionLine& line, WindowEdge edge);
// True when line has fields for edge and every one of them follows the far edge.
bool followsFarEdge(const DescriptionLine& line, WindowEdge edge);
// The edit that anchors edge's fields of line index to anchor, keeping their values for
// window ("Anchor"); nullopt when the line already reads so. Throws std::logic_error for a
// line that is not an editable shape.
std::optional<EditCommand> anchorEdge(const Document& document, size_t index, WindowEdge edge, Anchor anchor,
                                      const SimulatedWindow& window);
