/*
 * Draws a region into a 1-bit image rectangle by rectangle, and writes that image as a PNG through
 * one chain of steps whose first failure becomes a single exception.
 */
#include "region_mask.h"

#include <algorithm>
#include <cerrno>

#include <QSaveFile>
#include <QString>

#include "vcl/exception.h"

QImage regionMask(HRGN region, int32_t width, int32_t height) {
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (const RECT& r : GetRegionRects(region)) {
        // Clipped to the image because setPixel needs coordinates inside it. A rectangle wholly
        // outside ends with left >= right or top >= bottom, and the loops draw nothing.
        const int32_t left = std::max(r.left, 0), right = std::min(r.right, width);
        const int32_t top = std::max(r.top, 0), bottom = std::min(r.bottom, height);
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) image.setPixel(x, y, 1);
    }
    return image;
}

void exportRegionMask(HRGN region, int32_t width, int32_t height, const std::filesystem::path& file) {
    const QImage image = regionMask(region, width, height);
    // Through a QSaveFile: a picture that cannot be written whole leaves the old one.
    QSaveFile out(QString::fromStdString(file.string()));
    // Cleared so that a code left by an earlier call is not reported; a failure that sets no errno
    // is reported as EIO.
    errno = 0;
    if (image.isNull() || !out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
        const int code = errno ? errno : EIO;
        throw MakeInOutError(code,
                             "Cannot write " + file.string() + " (" + out.errorString().toStdString() + ")");
    }
}
