#pragma once
// A drag on the canvas pulled to the snapping targets, and what a snap writes: a
// coordinate that lands on the window's edge or centre line, the client area's edge or the
// caption's top is measured from that line from then on (W-n, W/2+n, R-n, ...), so the
// shape keeps its place there when the window changes size. A snap to another shape or to
// the grid only sets the value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "description_line.h"
#include "document.h"
#include "edit_commands.h"
#include "simulated_window.h"
#include "snapping.h"

// The anchor a target of kind stands for; nullopt for shapes and the grid.
std::optional<Anchor> anchorForSnap(SnapKind kind);

struct SnappedDrag {
    std::optional<EditCommand> command; // as dragEdit: nullopt where the line cannot be rewritten
    PointSnap snap;                     // what each axis snapped to (for the guides)
    int32_t dx = 0, dy = 0;             // the drag after snapping
};

// Dragging handle (kWholeShape: the body) of line index by (dx, dy), with the dragged
// coordinates pulled to targets within tolerance window pixels: a handle's point, or the
// whole shape's bounding box (left, centre, right; top, centre, bottom). A box corner, a
// polygon point or an external region's point that snaps to a window line takes its anchor;
// a whole box whose side snaps takes it on that side, and one whose centre snaps to the
// window's centre line is measured from the centre on both sides.
SnappedDrag snappedDragEdit(const Document& document, size_t index, int handle, int32_t dx, int32_t dy,
                            const SimulatedWindow& window, const SnapTargets& targets, int32_t gridPitch,
                            double tolerance);

// The anchors of a new shape's values (in the order shapeLineText takes them) whose
// coordinates were snapped to window lines while it was drawn: snappedX and snappedY hold
// the targets the drawn points snapped to. A value that equals such a target's position is
// measured from it; every other value from the left/top edge.
std::vector<Anchor> anchorsOfDrawnShape(LineCommand command, const std::vector<int32_t>& values,
                                        const std::vector<SnapTarget>& snappedX,
                                        const std::vector<SnapTarget>& snappedY);
