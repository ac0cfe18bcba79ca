/*
 * Maps a shape line to draggable points and maps drags and anchor changes back to edits of that
 * line. Handle numbers follow the order in which shapeHandles adds points, and dragEdit reads them
 * by the same order, so the two must change together. The anchor functions share anchorFields,
 * which decides the fields that belong to a window edge.
 */
#include "shape_handles.h"

#include <stdexcept>

ShapeHandles shapeHandles(const DescriptionLine& line, const SimulatedWindow& window) {
    ShapeHandles handles;
    const auto& fields = line.fields();
    if (!line.isShape() || fields.empty()) return handles;
    const auto values = line.fieldValues(window);
    // One unknown value leaves the shape with no handles at all; layout is still None here because
    // it is set further down.
    for (const auto& value : values)
        if (!value) return handles;
    auto addPoint = [&](size_t fx, size_t fy) {
        handles.points.push_back(POINT{*values[fx], *values[fy]});
        handles.xAnchor.push_back(fields[fx].editable ? fields[fx].anchor : Anchor::Start);
        handles.yAnchor.push_back(fields[fy].editable ? fields[fy].anchor : Anchor::Start);
    };
    if (isBoxCommand(line.command())) {
        handles.layout = ShapeHandles::Layout::Box;
        for (const CornerFields& corner : kBoxCorners) addPoint(corner.x, corner.y);
    } else if (isPolygonCommand(line.command())) {
        handles.layout = ShapeHandles::Layout::Points;
        // Stepping while i + 1 is in range means a field without a partner makes no handle.
        for (size_t i = 0; i + 1 < fields.size(); i += 2) addPoint(i, i + 1);
    } else if (line.command() == LineCommand::External) {
        handles.layout = ShapeHandles::Layout::Points;
        addPoint(0, 1);
    }
    handles.editable = line.editable();
    return handles;
}

std::optional<EditCommand> dragEdit(const Document& document, size_t index, int handle, int32_t dx,
                                    int32_t dy, const SimulatedWindow& window) {
    try {
        if (handle == kWholeShape) return moveShape(document, index, dx, dy, window);
        if (handle < 0) return std::nullopt;
        const auto corner = static_cast<size_t>(handle);
        const DescriptionLine line = document.parsedLine(index);
        const auto values = line.fieldValues(window);
        // at and value throw for a missing field or an unknown value, and the catch below turns
        // that into nullopt.
        auto value = [&](size_t i) { return values.at(i).value(); };
        if (isBoxCommand(line.command())) {
            if (corner >= kBoxCorners.size()) return std::nullopt;
            std::array<int32_t, 4> box{value(0), value(1), value(2), value(3)};
            // A corner's x and y are indexes into box: handle 3, bottom-left, is {0, 3}, so dx
            // changes the left side and dy the bottom one, and the opposite corner stays put.
            box[kBoxCorners[corner].x] += dx;
            box[kBoxCorners[corner].y] += dy;
            return resizeShape(document, index, RECT{box[0], box[1], box[2], box[3]}, window);
        }
        if (isPolygonCommand(line.command())) {
            const POINT point{value(2 * corner) + dx, value(2 * corner + 1) + dy};
            return movePolygonPoint(document, index, corner, point, window);
        }
        // What is left here, such as an external region, has no part that can be dragged alone.
        return moveShape(document, index, dx, dy, window);
    } catch (const std::exception&) {
        // A read-only field, an unknown value or a missing point: this drag edits nothing.
        return std::nullopt;
    }
}

std::vector<size_t> anchorFields(const DescriptionLine& line, WindowEdge edge) {
    std::vector<size_t> fields;
    const bool horizontal = edge == WindowEdge::Left || edge == WindowEdge::Right;
    const FieldAxis axis = horizontal ? FieldAxis::X : FieldAxis::Y;
    // A box's field for each edge: left, top, right, bottom.
    const size_t boxField = static_cast<size_t>(edge);
    const bool box = isBoxCommand(line.command());
    for (size_t i = 0; i < line.fields().size(); ++i) {
        if (line.fields()[i].axis != axis) continue;
        // The order of WindowEdge matches that of a box's first four fields, so Bottom is 3.
        // Comparing the index also keeps the corner width and height of a rounded rectangle out.
        if (box && i != boxField) continue;
        fields.push_back(i);
    }
    return fields;
}

bool followsFarEdge(const DescriptionLine& line, WindowEdge edge) {
    const std::vector<size_t> fields = anchorFields(line, edge);
    // Without this test the loop would find nothing to object to and the answer would be true for
    // a line with no such fields.
    if (fields.empty()) return false;
    for (size_t i : fields)
        if (line.fields()[i].anchor != Anchor::End) return false;
    return true;
}

std::optional<EditCommand> anchorEdge(const Document& document, size_t index, WindowEdge edge, Anchor anchor,
                                      const SimulatedWindow& window) {
    const DescriptionLine line = document.parsedLine(index);
    if (!line.isShape() || !line.editable())
        throw std::logic_error("The line holds no shape the editor can rewrite");
    std::string text = line.text();
    for (size_t i : anchorFields(line, edge)) {
        // Parsed again for each field, because changing one anchor can change the text's length
        // and so shift where later fields start.
        const DescriptionLine current(text);
        // Fields that already have the anchor are left as written, so the comparison below can
        // tell that nothing changed.
        if (current.fields()[i].anchor != anchor) text = current.withAnchor(i, anchor, window);
    }
    if (text == line.text()) return std::nullopt;
    return replaceLine(document, index, text, "Anchor");
}
