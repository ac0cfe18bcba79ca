/*
 * The picture is built in memory in layers, hatch first, then the grey region, then the guides,
 * each painting over the one before, and the file is opened only once it is complete. The region
 * and the guides arrive in window pixels and are clipped and multiplied by Scale here, while the
 * hatch is computed directly in picture pixels.
 */
#include "region_image.h"

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vcl/exception.h"

namespace {
constexpr QRgb kButtonFace = 0xFFC0C0C0;
constexpr QRgb kHatch = 0xFF000000;
constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr int kHatchSpacing = 8;

// right is exclusive, and right <= left paints nothing. Neither bound is checked against the
// image, so the caller must clip first.
void FillRow(QImage& image, int y, int left, int right, QRgb colour) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line + left, line + std::max(left, right), colour);
}

// The outline lies on the picture pixels just inside the guide's edges, clipped to the picture.
void DrawGuide(QImage& image, const RegionImageGuide& guide, int scale) {
    // Widened to 64 bits before multiplying, so a far-off guide cannot overflow. Right and bottom
    // are exclusive: right 10 at scale 3 gives 29, the last column inside.
    const int64_t l = int64_t{guide.Rect.left} * scale, t = int64_t{guide.Rect.top} * scale;
    const int64_t r = int64_t{guide.Rect.right} * scale - 1, b = int64_t{guide.Rect.bottom} * scale - 1;
    if (r < l || b < t) return;
    const int64_t width = image.width(), height = image.height();
    auto plot = [&](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            image.setPixel(static_cast<int>(x), static_cast<int>(y), guide.Colour);
    };
    // Clipping the loop bounds keeps a huge guide cheap; plot still drops an edge that lies
    // outside the picture.
    for (int64_t x = std::max<int64_t>(l, 0); x <= std::min(r, width - 1); ++x) {
        plot(x, t);
        plot(x, b);
    }
    for (int64_t y = std::max<int64_t>(t, 0); y <= std::min(b, height - 1); ++y) {
        plot(l, y);
        plot(r, y);
    }
}

} // namespace

void SaveRegionImage(HRGN region, const RegionImageLayout& layout, const std::string& path) {
    const int scale = layout.Scale;
    const int width = layout.Width * scale, height = layout.Height * scale;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw MakeInOutError(ENOMEM, "Cannot draw " + path + " (" + std::strerror(ENOMEM) + ")");
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Diagonals in both directions: row 3 is black at x = 3 (difference 0) and x = 5 (sum
            // 8).
            const bool onHatch = (x + y) % kHatchSpacing == 0 ||
                                 ((x - y) % kHatchSpacing + kHatchSpacing) % kHatchSpacing == 0;
            line[x] = onHatch ? kHatch : kPaper;
        }
    }
    for (const RECT& r : GetRegionRects(region)) {
        const int top = std::max(r.top, 0), bottom = std::min(r.bottom, layout.Height);
        // left is held within the width so that the row pointer stays in the line; a rectangle
        // wholly outside ends up with right <= left.
        const int left = std::min(std::max(r.left, 0), layout.Width), right = std::min(r.right, layout.Width);
        for (int y = top * scale; y < bottom * scale; ++y)
            FillRow(image, y, left * scale, right * scale, kButtonFace);
    }
    for (const RegionImageGuide& guide : layout.Guides) DrawGuide(image, guide, scale);
    // Through a QSaveFile: a picture that cannot be written whole leaves the old one.
    QSaveFile out(QString::fromStdString(path));
    // Cleared so that a stale error is not reported; a failure that sets no errno becomes EIO.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
        const int code = errno ? errno : EIO;
        throw MakeInOutError(code, "Cannot write " + path + " (" + out.errorString().toStdString() + ")");
    }
}
