#include "shown_lines.h"

#include <QString>

std::string shownLine(const std::string& bytes) { return QString::fromStdString(bytes).toStdString(); }

namespace {

// Bytes equal to the pane's text are UTF-8 and show as themselves: no conversion for the
// lines of a keystroke that did not change.
bool showsAs(const std::string& bytes, const std::string& shown) {
    return bytes == shown || shownLine(bytes) == shown;
}

} // namespace

std::vector<std::string> linesAfterPaneEdit(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& shown) {
    const size_t common = std::min(lines.size(), shown.size());
    size_t head = 0;
    while (head < common && showsAs(lines[head], shown[head])) ++head;
    size_t tail = 0;
    while (tail < common - head && showsAs(lines[lines.size() - 1 - tail], shown[shown.size() - 1 - tail]))
        ++tail;
    std::vector<std::string> result(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head));
    const size_t oldSpan = lines.size() - head - tail, newSpan = shown.size() - head - tail;
    for (size_t i = 0; i < newSpan; ++i) {
        // A span of the same length is the same lines edited in place: each keeps its bytes
        // unless the user changed it.
        const bool inPlace = oldSpan == newSpan && showsAs(lines[head + i], shown[head + i]);
        result.push_back(inPlace ? lines[head + i] : shown[head + i]);
    }
    result.insert(result.end(), lines.end() - static_cast<std::ptrdiff_t>(tail), lines.end());
    return result;
}
