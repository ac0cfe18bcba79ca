#include "region_image.h"

#include <QImage>
#include <QString>

#include <algorithm>

namespace {
constexpr QRgb kButtonFace = 0xFFC0C0C0;
constexpr QRgb kHatch = 0xFF000000;
constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr int kHatchSpacing = 8;
} // namespace

bool SaveRegionImage(HRGN region, int32_t width, int32_t height, const std::string& path) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return false;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool onHatch = (x + y) % kHatchSpacing == 0 ||
                                 ((x - y) % kHatchSpacing + kHatchSpacing) % kHatchSpacing == 0;
            line[x] = onHatch ? kHatch : kPaper;
        }
    }
    for (const RECT& r : GetRegionRects(region)) {
        const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height);
        const int left = std::max(r.left, 0), right = std::min(r.right, width);
        for (int y = top; y < bottom; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + left, line + std::max(left, right), kButtonFace);
        }
    }
    return image.save(QString::fromStdString(path), "PNG");
}
