#include "image.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

void TImage::LoadPicture(std::span<const unsigned char> jpeg) {
    FPicture.LoadFromJpeg(jpeg);
    ShowPicture();
}

QWidget* TImage::CreateWidget(QWidget* area) {
    auto* label = new QLabel(area); // owned by the area (Qt parent), released by TControl
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setScaledContents(false);
    return label;
}

void TImage::WidgetCreated() { ShowPicture(); }

void TImage::ShowPicture() {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (!label) return;
    if (FPicture.Empty()) {
        label->clear();
        return;
    }
    const JpegImage& image = FPicture.Image();
    // QImage over the decoded rows (no copy), then one copy into the pixmap.
    const QImage view(image.Rgb.data(), image.Width, image.Height, qsizetype{image.Width} * 3,
                      QImage::Format_RGB888);
    label->setPixmap(QPixmap::fromImage(view));
}
