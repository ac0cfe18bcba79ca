#include "icon_art.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Transparent, then the classic 16-colour palette without magenta.
const QList<QRgb> kPalette = {
    qRgba(0, 0, 0, 0),      qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00),
    qRgb(0x80, 0x80, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80),
    qRgb(0xc0, 0xc0, 0xc0), qRgb(0x80, 0x80, 0x80), qRgb(0xff, 0x00, 0x00), qRgb(0x00, 0xff, 0x00),
    qRgb(0xff, 0xff, 0x00), qRgb(0x00, 0x00, 0xff), qRgb(0x00, 0xff, 0xff), qRgb(0xff, 0xff, 0xff),
};

QColor Pal(int index) { return QColor::fromRgba(kPalette[index]); }

} // namespace

QImage DrawIcon() {
    // Drawn without anti-aliasing in palette colours only, so the conversion to the
    // palette loses nothing.
    QImage art(32, 32, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);

    // A rounded navy tile, like the main window's outline.
    p.setPen(Pal(1));
    p.setBrush(Pal(5));
    p.drawRoundedRect(QRect(0, 0, 31, 31), 5, 5);

    // The database cylinder: olive body, yellow lid, dark seams.
    const QRect lid(7, 4, 18, 6);
    QPainterPath body;
    body.moveTo(7, 7);
    body.lineTo(7, 24);
    body.arcTo(QRectF(7, 21, 18, 6), 180, 180);
    body.lineTo(25, 7);
    body.closeSubpath();
    p.setPen(Pal(1));
    p.setBrush(Pal(4));
    p.drawPath(body);
    p.setPen(Pal(12));
    p.drawLine(9, 11, 9, 24); // highlight down the left side
    p.setPen(Pal(1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(7, 11, 18, 6), 180 * 16, 180 * 16);
    p.drawArc(QRect(7, 17, 18, 6), 180 * 16, 180 * 16);
    p.setBrush(Pal(12));
    p.drawEllipse(lid);

    // A white "V" on the body, outlined in black so the seams do not run into it.
    const QPoint v[] = {{10, 12}, {13, 12}, {16, 21}, {19, 12}, {22, 12}, {17, 26}, {15, 26}};
    p.setPen(Pal(1));
    p.setBrush(Pal(15));
    p.drawPolygon(v, 7);
    p.end();

    return art.convertToFormat(QImage::Format_Indexed8, kPalette,
                               Qt::ThresholdDither | Qt::AvoidDither | Qt::ThresholdAlphaDither);
}
