#pragma once
// Evaluation: a document translated for a simulated window by the region language — the
// region a form with this description gets — or the language's exact error. A failed
// evaluation keeps the last good region and marks it stale, so a canvas can show it
// dimmed while the user finishes typing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "gdi/gdi.h"
#include "gdi/owned_region.h"
#include "simulated_window.h"

struct EvaluationError {
    std::string message; // exactly as the language raised it ("... in line 3", "Division by zero")
    // 1-based line the error belongs to: the translation's line, or for an error raised
    // without one (division by zero) the first line that raises it on its own; 0 if none
    // can be named.
    size_t line = 0;
    bool operator==(const EvaluationError&) const = default;
};

class Evaluation {
public:
    // Translates document for window. baseFolder resolves the named regions' relative
    // picture paths (the document file's folder). Never throws for a faulty description:
    // the error is kept (error()), the previous region stays, now stale.
    void evaluate(const Document& document, const SimulatedWindow& window,
                  const std::filesystem::path& baseFolder = {});

    // The region of the last successful evaluation (0: none, or no command made one).
    HRGN region() const { return region_.Get(); }
    // Its rectangles in band order.
    std::vector<RECT> boxes() const { return GetRegionRects(region_.Get()); }
    // True when the last evaluation failed and region() is from an earlier one.
    bool stale() const { return error_.has_value(); }
    const std::optional<EvaluationError>& error() const { return error_; }
    // Messages of the last evaluation that are no errors ("External region NAME not found").
    const std::vector<std::string>& messages() const { return messages_; }

    // The region of line index (0-based) of the last evaluated document alone, as if the
    // description were that line: the shape to highlight for the line. The caller owns
    // it; 0 for a line that makes no region or fails.
    HRGN lineRegion(size_t index) const;
    // The 0-based index of the last shape line whose own region contains the pixel (x, y);
    // nullopt if none. The last line is the one drawn on top.
    std::optional<size_t> lineAt(int32_t x, int32_t y) const;

private:
    // The region of line index alone, made on first use and kept (0: none).
    HRGN keptLineRegion(size_t index) const;

    OwnedRegion region_;
    std::optional<EvaluationError> error_;
    std::vector<std::string> messages_;
    // What lineRegion evaluates against: the last document and window given.
    Document document_;
    SimulatedWindow window_;
    std::filesystem::path baseFolder_;
    // The regions of single lines, made when first asked for (nullopt: not made yet).
    mutable std::vector<std::optional<OwnedRegion>> lineRegions_;
};
