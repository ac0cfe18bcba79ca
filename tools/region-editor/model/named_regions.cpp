#include "named_regions.h"

#include <QImage>
#include <QString>

#include "editor_context.h"
#include "gdi/owned_region.h"
#include "region_language.h"
#include "simulated_window.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Whether a pixel (ARGB32) belongs to the region (see NamedRegion::picturePath).
bool regionPixel(QRgb pixel, bool alpha) { return alpha ? qAlpha(pixel) >= 128 : qGray(pixel) < 128; }

// The union of rectangles that do not overlap, combined pairwise so that each pixel
// row takes part in O(log n) combines rather than in n.
HRGN unionOf(std::vector<OwnedRegion> parts) {
    if (parts.empty()) return nullptr;
    while (parts.size() > 1) {
        std::vector<OwnedRegion> next;
        next.reserve((parts.size() + 1) / 2);
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            CombineRgn(parts[i].Get(), parts[i].Get(), parts[i + 1].Get(), RGN_OR);
            next.push_back(std::move(parts[i]));
        }
        if (parts.size() % 2 == 1) next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return parts.front().Release();
}

} // namespace

int NamedRegions::indexOf(std::string_view name) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (sameName(items[i].name, name)) return static_cast<int>(i);
    return -1;
}

HRGN NamedRegions::build(size_t index, const SimulatedWindow& window, const std::filesystem::path& baseFolder,
                         std::vector<std::string>* messages) const {
    const NamedRegion& item = items.at(index);
    try {
        if (item.source == NamedRegion::Source::Picture) {
            std::filesystem::path path(item.picturePath);
            if (path.is_relative() && !baseFolder.empty()) path = baseFolder / path;
            return pictureRegion(path);
        }
        if (item.description.empty()) return nullptr;
        EditorContext context(window, *this, baseFolder, index);
        OwnedRegion region(RegionLanguage(context).Translate(item.description));
        if (messages) messages->insert(messages->end(), context.messages().begin(), context.messages().end());
        return region.Release();
    } catch (const ENamedRegionError&) {
        throw; // from a region this one names: already says which
    } catch (const Exception& error) {
        throw ENamedRegionError("Named region " + item.name + ": " + error.Message());
    }
}

HRGN pictureRegion(const std::filesystem::path& file) {
    QImage read;
    if (!read.load(QString::fromStdString(file.string())))
        throw EFOpenError("Cannot read picture " + file.string());
    const bool alpha = read.hasAlphaChannel();
    const QImage image = read.convertToFormat(QImage::Format_ARGB32);
    // Runs of region pixels row by row; rows with the same runs as the row above extend
    // its rectangles downwards, so a plain picture makes few rectangles.
    std::vector<OwnedRegion> parts;
    std::vector<std::pair<int, int>> open, runs; // [x1, x2) of the rows since openTop
    int openTop = 0;
    auto flush = [&](int bottom) {
        for (const auto& [x1, x2] : open) parts.emplace_back(CreateRectRgn(x1, openTop, x2, bottom));
    };
    for (int y = 0; y < image.height(); ++y) {
        runs.clear();
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (!regionPixel(row[x], alpha)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && regionPixel(row[x], alpha)) ++x;
            runs.emplace_back(start, x);
        }
        if (runs != open) {
            flush(y);
            open = runs;
            openTop = y;
        }
    }
    flush(image.height());
    return unionOf(std::move(parts));
}
