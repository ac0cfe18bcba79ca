#include "line_contribution.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "evaluation.h"
#include "gdi/owned_region.h"

namespace {

// The rectangles of from less what: the pixels of from that what does not have; nullopt
// when the region calls fail.
std::optional<std::vector<RECT>> Difference(HRGN from, HRGN what) {
    const OwnedRegion difference(CreateRectRgn(0, 0, 0, 0));
    if (CombineRgn(difference.Get(), from, what, RGN_DIFF) == ERROR) return std::nullopt;
    return GetRegionRects(difference.Get());
}

} // namespace

LineContribution lineContribution(const Document& document, size_t line, const SimulatedWindow& window,
                                  const std::filesystem::path& baseFolder) {
    if (line >= document.lineCount()) {
        throw std::out_of_range("line " + std::to_string(line) + " of a description of " +
                                std::to_string(document.lineCount()) + " lines");
    }
    LineContribution result;
    Evaluation with;
    with.evaluate(document, window, baseFolder);
    if (with.error()) return result;

    Document emptied = document;
    emptied.replaceLine(line, std::string());
    Evaluation without;
    without.evaluate(emptied, window, baseFolder);
    if (without.error()) return result;

    // A description that makes no region (0) has no pixels: compared as an empty region,
    // since the region calls take no 0 handle.
    const OwnedRegion none(CreateRectRgn(0, 0, 0, 0));
    HRGN withLine = with.region() ? with.region() : none.Get();
    HRGN withoutLine = without.region() ? without.region() : none.Get();
    std::optional<std::vector<RECT>> added = Difference(withLine, withoutLine);
    std::optional<std::vector<RECT>> removed = Difference(withoutLine, withLine);
    if (!added || !removed) return result;
    result.added = std::move(*added);
    result.removed = std::move(*removed);
    result.valid = true;
    return result;
}
