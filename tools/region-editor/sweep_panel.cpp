#include "sweep_panel.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "user/qt_plain_text.h"

namespace {

// The document's colours, as the canvas draws them (region_canvas.cpp keeps the originals;
// the two must stay the same).
const QColor kWindowOutside(0xf2, 0xf4, 0xf7);
const QColor kRegion(0x2f, 0x6f, 0xc8);
// The marks over a thumbnail, fixed like the document they mark.
const QColor kFlagged(0xe0, 0x90, 0x00);
const QColor kFailed(0xd0, 0x30, 0x30);
constexpr int kFrame = 3; // the flag's width, kept free around every thumbnail
constexpr int kThumbnailHeight = 64;
constexpr int kThumbnailMaxWidth = 160;

// Where an item keeps what a click on it means.
constexpr int kLineRole = Qt::UserRole;     // a finding's 0-based line, -1 for none
constexpr int kSizeRole = Qt::UserRole + 1; // the size a finding or thumbnail is about

QString sizeText(int width, int height) { return QStringLiteral("%1 \u00d7 %2").arg(width).arg(height); }
QString sizeText(SweepSize size) { return sizeText(size.width, size.height); }

QSpinBox* makeSpin(int min, int max, const QString& suffix, const QString& name) {
    auto* spin = new QSpinBox;
    spin->setRange(min, max);
    spin->setSuffix(suffix);
    spin->setAccelerated(true);
    spin->setObjectName(name);
    return spin;
}

// The finding is about a size of the sweep (an open block holds at every size).
bool atASize(const SweepFinding& finding) { return finding.kind != SweepFinding::Kind::OpenBlock; }

QSize thumbnailTileSize() { return QSize(kThumbnailMaxWidth + 2 * kFrame, kThumbnailHeight + 2 * kFrame); }

// The thumbnail of snapshot: the window in the canvas's colours with the region over it,
// kThumbnailHeight high (less for a very wide window), centred in a transparent tile;
// framed where flagged, crossed out where the description fails.
QImage thumbnail(const SweepSnapshot& snapshot, bool flagged, qreal devicePixelRatio) {
    const QSize tile = thumbnailTileSize();
    QImage image(tile * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    // The window's height scaled to the thumbnail's, unless that makes it too wide. A window
    // without width or height still shows as a line (or a dot).
    const int width = std::max(snapshot.size.width, 0), height = std::max(snapshot.size.height, 0);
    double scale = height > 0  ? double(kThumbnailHeight) / height
                   : width > 0 ? double(kThumbnailMaxWidth) / width
                               : 0;
    if (width * scale > kThumbnailMaxWidth) scale = double(kThumbnailMaxWidth) / width;
    const QSize shown(std::max(1, qRound(width * scale)), std::max(1, qRound(height * scale)));
    const QRect window(QPoint((tile.width() - shown.width()) / 2, (tile.height() - shown.height()) / 2),
                       shown);

    QPainter painter(&image);
    if (flagged) painter.fillRect(window.adjusted(-kFrame, -kFrame, kFrame, kFrame), kFlagged);
    painter.fillRect(window, kWindowOutside);
    if (!snapshot.boxes.empty() && scale > 0) {
        // One path for all boxes: filled at once, smoothed edges of neighbouring boxes leave
        // no seam between them.
        QPainterPath region;
        for (const RECT& box : snapshot.boxes)
            region.addRect(
                QRectF(box.left, box.top, double(box.right) - box.left, double(box.bottom) - box.top));
        painter.save();
        painter.setClipRect(window);
        painter.translate(window.topLeft());
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(region, kRegion);
        painter.restore();
    }
    if (snapshot.error) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kFailed, 2));
        const QRectF r = QRectF(window).adjusted(1, 1, -1, -1);
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
    }
    return image;
}

} // namespace

SweepPanel::SweepPanel(QWidget* parent)
    : QWidget(parent), minWidth_(makeSpin(0, 16384, QStringLiteral(" px"), QStringLiteral("sweepMinWidth"))),
      minHeight_(makeSpin(0, 16384, QStringLiteral(" px"), QStringLiteral("sweepMinHeight"))),
      steps_(makeSpin(2, 64, QString(), QStringLiteral("sweepSizes"))), sweep_(new QPushButton(tr("Sweep"))),
      status_(new QLabel), thumbnails_(new QListWidget), findings_(new QListWidget) {
    steps_->setValue(12);
    minWidth_->setToolTip(tr("The narrowest window of the sweep; the widest is twice the current one"));
    minHeight_->setToolTip(tr("The lowest window of the sweep; the highest is twice the current one"));
    steps_->setToolTip(tr("How many window sizes the sweep evaluates, both ends included"));
    sweep_->setObjectName(QStringLiteral("sweepButton"));
    sweep_->setToolTip(tr("Evaluate the description at each size and report what goes wrong"));
    status_->setObjectName(QStringLiteral("sweepStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    // A strip: one row of thumbnails, scrolled sideways, that stay where they are.
    thumbnails_->setObjectName(QStringLiteral("sweepThumbnails"));
    thumbnails_->setViewMode(QListView::IconMode);
    thumbnails_->setFlow(QListView::LeftToRight);
    thumbnails_->setWrapping(false);
    thumbnails_->setMovement(QListView::Static);
    thumbnails_->setDragEnabled(false);
    thumbnails_->setUniformItemSizes(true);
    thumbnails_->setSpacing(4);
    thumbnails_->setIconSize(thumbnailTileSize());
    thumbnails_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    thumbnails_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnails_->setFixedHeight(thumbnailTileSize().height() + 2 * fontMetrics().lineSpacing() +
                                style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                2 * thumbnails_->frameWidth() + 4 * thumbnails_->spacing());
    findings_->setObjectName(QStringLiteral("sweepFindings"));
    findings_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("Smallest width"), minWidth_);
    form->addRow(tr("Smallest height"), minHeight_);
    form->addRow(tr("Sizes"), steps_);
    form->addRow(QString(), sweep_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(thumbnails_);
    layout->addWidget(findings_, 1);

    connect(minWidth_, &QSpinBox::valueChanged, this, [this] {
        if (!updating_) minWidthSet_ = true;
    });
    connect(minHeight_, &QSpinBox::valueChanged, this, [this] {
        if (!updating_) minHeightSet_ = true;
    });
    connect(sweep_, &QPushButton::clicked, this,
            [this] { emit sweepRequested(minWidth_->value(), minHeight_->value(), steps_->value()); });
    connect(findings_, &QListWidget::itemClicked, this, &SweepPanel::findingClicked);
    connect(findings_, &QListWidget::itemActivated, this, &SweepPanel::findingClicked);
    connect(thumbnails_, &QListWidget::itemClicked, this, &SweepPanel::thumbnailClicked);
    connect(thumbnails_, &QListWidget::itemActivated, this, &SweepPanel::thumbnailClicked);

    const SimulatedWindow designed;
    setWindowSize(designed.width, designed.height);
    clear();
}

void SweepPanel::setWindowSize(int width, int height) {
    updating_ = true;
    if (!minWidthSet_) minWidth_->setValue(width / 4);
    if (!minHeightSet_) minHeight_->setValue(height / 4);
    updating_ = false;
}

void SweepPanel::clear() {
    thumbnails_->clear();
    findings_->clear();
    status_->setText(tr("Press Sweep to check the description over a range of window sizes."));
}

void SweepPanel::showResult(const SweepResult& result) {
    thumbnails_->clear();
    findings_->clear();

    std::set<std::pair<int, int>> flagged;
    for (const SweepFinding& finding : result.findings) {
        auto* item = new QListWidgetItem(QString::fromStdString(finding.message), findings_);
        item->setToolTip(PlainToolTip(finding.message));
        item->setData(kLineRole, finding.line == SweepFinding::kNoLine ? -1 : static_cast<int>(finding.line));
        if (atASize(finding)) {
            item->setData(kSizeRole, QSize(finding.width, finding.height));
            flagged.emplace(finding.width, finding.height);
        }
    }

    const qreal ratio = devicePixelRatioF();
    for (const SweepSnapshot& snapshot : result.snapshots) {
        const int width = snapshot.size.width, height = snapshot.size.height;
        const bool isFlagged = flagged.count({width, height}) != 0;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail(snapshot, isFlagged, ratio))),
                                         sizeText(snapshot.size), thumbnails_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setData(kSizeRole, QSize(width, height));
        // The tip says what the marks mean: the language's error, then what first goes
        // wrong at this size.
        std::string tip = snapshot.error ? snapshot.error->message : std::string();
        for (const SweepFinding& finding : result.findings)
            if (atASize(finding) && finding.width == width && finding.height == height)
                tip += (tip.empty() ? "" : "\n") + finding.message;
        if (!tip.empty()) item->setToolTip(PlainToolTip(tip));
    }

    if (result.snapshots.empty()) {
        status_->setText(tr("No window sizes to check."));
        return;
    }
    const QString from = sizeText(result.snapshots.front().size);
    const QString to = sizeText(result.snapshots.back().size);
    const size_t count = result.findings.size();
    if (count == 0)
        status_->setText(tr("No problems found from %1 to %2.").arg(from, to));
    else if (count == 1)
        status_->setText(tr("1 problem found from %1 to %2.").arg(from, to));
    else
        status_->setText(tr("%1 problems found from %2 to %3.").arg(count).arg(from, to));
}

void SweepPanel::findingClicked(QListWidgetItem* item) {
    // The size it happens at comes into view in the strip; choosing it is the user's click.
    const QSize size = item->data(kSizeRole).toSize();
    for (int row = 0; size.isValid() && row < thumbnails_->count(); ++row) {
        QListWidgetItem* thumb = thumbnails_->item(row);
        if (thumb->data(kSizeRole).toSize() != size) continue;
        thumbnails_->setCurrentItem(thumb);
        thumbnails_->scrollToItem(thumb);
        break;
    }
    const int line = item->data(kLineRole).toInt();
    if (line >= 0) emit lineActivated(line);
}

void SweepPanel::thumbnailClicked(QListWidgetItem* item) {
    const QSize size = item->data(kSizeRole).toSize();
    emit sizeChosen(size.width(), size.height());
}
