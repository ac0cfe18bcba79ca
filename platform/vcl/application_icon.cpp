/*
 * Decodes the pictures into one QIcon and installs it only after the last has decoded, so a throw
 * midway leaves the previous icon in place. An empty list installs a null icon.
 */
#include "vcl/application_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string>

#include "vcl/jpeg_image.h"

void SetApplicationIcon(const std::vector<std::span<const unsigned char>>& pictures) {
    QIcon icon;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage image = QImage::fromData(pictures[i].data(), static_cast<int>(pictures[i].size()));
        if (image.isNull())
            throw EInvalidGraphic("Application icon: picture " + std::to_string(i + 1) + " of " +
                                  std::to_string(pictures.size()) + " cannot be decoded");
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QGuiApplication::setWindowIcon(icon);
}
