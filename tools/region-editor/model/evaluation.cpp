#include "evaluation.h"

#include "editor_context.h"
#include "region_errors.h"
#include "region_language.h"
#include "vcl/exception.h"

void Evaluation::evaluate(const Document& document, const SimulatedWindow& window,
                          const std::filesystem::path& baseFolder) {
    document_ = document;
    window_ = window;
    baseFolder_ = baseFolder;
    lineRegions_.clear();
    lineRegions_.resize(document.lineCount());
    EditorContext context(window, document.namedRegions(), baseFolder, document.namedRegions().items.size());
    try {
        OwnedRegion region(RegionLanguage(context).Translate(document.description()));
        region_ = std::move(region);
        error_.reset();
    } catch (const ECannotTranslate& error) {
        error_ = EvaluationError{error.Message(), static_cast<size_t>(error.Line)};
    } catch (const Exception& error) {
        // Raised without a line (division by zero, a named region that cannot be built):
        // the first line that raises it alone is the one to mark. Lines alone lose the
        // operations and blocks around them, which do not change whether a line divides
        // by zero or names a faulty region.
        error_ = EvaluationError{error.Message(), 0};
        for (size_t i = 0; i < document.lineCount() && error_->line == 0; ++i) {
            if (!document.parsedLine(i).isShape()) continue;
            EditorContext alone(window, document.namedRegions(), baseFolder,
                                document.namedRegions().items.size());
            try {
                const OwnedRegion shape(RegionLanguage(alone).Translate(document.line(i)));
            } catch (const Exception&) {
                error_->line = i + 1;
            }
        }
    }
    messages_ = context.messages();
}

HRGN Evaluation::keptLineRegion(size_t index) const {
    if (index >= lineRegions_.size()) return nullptr;
    std::optional<OwnedRegion>& kept = lineRegions_[index];
    if (!kept) {
        kept.emplace();
        if (document_.parsedLine(index).isShape()) {
            EditorContext context(window_, document_.namedRegions(), baseFolder_,
                                  document_.namedRegions().items.size());
            try {
                kept->Reset(RegionLanguage(context).Translate(document_.line(index)));
            } catch (const Exception&) {
                // A line that fails alone has no shape to show.
            }
        }
    }
    return kept->Get();
}

HRGN Evaluation::lineRegion(size_t index) const { return CopyRegion(keptLineRegion(index)); }

std::optional<size_t> Evaluation::lineAt(int32_t x, int32_t y) const {
    for (size_t i = lineRegions_.size(); i-- > 0;) {
        if (PtInRegion(keptLineRegion(i), x, y)) return i;
    }
    return std::nullopt;
}
