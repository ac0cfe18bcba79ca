#include "region_canvas.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

const double kZoomSteps[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};

// The document's fixed colours (see the header).
const QColor kWindowOutside(0xf2, 0xf4, 0xf7); // window pixels the region leaves out
const QColor kHatch(0xc8, 0xc8, 0xc8);
const QColor kRegion(0x2f, 0x6f, 0xc8);
const QColor kRegionStale(0x9a, 0xa4, 0xb0);
const QColor kHighlight(0xff, 0x98, 0x00, 40);
const QColor kHighlightOutline(0xff, 0x80, 0x00);
const QColor kFrameGuide(0x30, 0x30, 0x30, 200);
const QColor kCaptionGuide(0xff, 0xff, 0xff, 60);
const QColor kClientGuide(0x00, 0xa0, 0x50, 230);
const QColor kHandle(0xff, 0xff, 0xff);
const QColor kHandleBorder(0x10, 0x10, 0x10);
const QColor kAnchorFar(0xe0, 0x20, 0x70); // handles and ties of coordinates not measured from 0
const QColor kReadOnly(0x90, 0x90, 0x90);
const QColor kRubber(0xe0, 0x20, 0x70);
const QColor kSnapGuide(0x00, 0xa8, 0xd8);
const QColor kAdded(0x10, 0xa0, 0x40);       // what the selected line adds
const QColor kRemoved(0xd0, 0x20, 0x20);     // what it takes out
const QColor kFillDiffers(0xf0, 0xc0, 0x00); // where ALTERNATE and WINDING differ
const QColor kEdge(0x60, 0x00, 0xa0);
constexpr int kHandleSize = 9;

} // namespace

RegionCanvas::RegionCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    guides_.window = QSize(360, 119);
}

void RegionCanvas::attachTo(QScrollArea* area) {
    area_ = area;
    area->setWidget(this);
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignCenter);
    area->viewport()->installEventFilter(this);
    viewport_ = area->viewport()->size();
    updateSize();
}

bool RegionCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize) {
        viewport_ = area_->viewport()->size();
        if (fit_)
            zoomToFit();
        else
            updateSize();
    }
    return QWidget::eventFilter(watched, event);
}

QSize RegionCanvas::sizeHint() const {
    return QSize(int(std::ceil(guides_.window.width() * zoom_)) + 2 * margin_,
                 int(std::ceil(guides_.window.height() * zoom_)) + 2 * margin_);
}

void RegionCanvas::updateSize() {
    const QSizeF scaled(guides_.window.width() * zoom_, guides_.window.height() * zoom_);
    QSize size;
    if (fit_ || !area_) {
        // At least the viewport, so the surround is one colour and the window sits centred.
        size = sizeHint().expandedTo(area_ ? viewport_ : QSize());
        origin_ = QPointF(qMax(double(margin_), (size.width() - scaled.width()) / 2),
                          qMax(double(margin_), (size.height() - scaled.height()) / 2));
    } else {
        // Half a viewport of surround on every side: any pixel can be scrolled under any
        // point of the view, so zooming around the pointer keeps the pixel under it.
        // From the view's size without scroll bars: their coming and going must not move
        // the window under the pointer.
        const QSize pad = (area_->maximumViewportSize() / 2).expandedTo(QSize(margin_, margin_));
        size = QSize(int(std::ceil(scaled.width())) + 2 * pad.width(),
                     int(std::ceil(scaled.height())) + 2 * pad.height());
        origin_ = QPointF(pad.width(), pad.height());
    }
    // On a device pixel, so that window pixels start on screen pixels.
    const double ratio = devicePixelRatioF();
    origin_ = QPointF(std::floor(origin_.x() * ratio) / ratio, std::floor(origin_.y() * ratio) / ratio);
    resize(size);
    update();
}

void RegionCanvas::setGuides(const CanvasGuides& guides) {
    const bool resized = guides.window != guides_.window;
    guides_ = guides;
    if (resized && fit_)
        zoomToFit();
    else if (resized)
        updateSize();
    else
        update();
}

void RegionCanvas::setRegion(const QVector<QRect>& boxes, bool stale) {
    boxes_ = boxes;
    stale_ = stale;
    update();
}

void RegionCanvas::setHighlight(const QRegion& shape) {
    highlight_ = shape;
    QPainterPath path;
    path.addRegion(shape);
    highlightOutline_ = path.simplified();
    update();
}

void RegionCanvas::setHandles(const CanvasHandles& handles) {
    handles_ = handles;
    update();
}

void RegionCanvas::setTracingPicture(const QImage& picture, QPoint position, double opacity) {
    tracing_ = picture;
    tracingAt_ = position;
    tracingOpacity_ = qBound(0.0, opacity, 1.0);
    update();
}

void RegionCanvas::setOverlay(const CanvasOverlay& overlay) {
    overlay_ = overlay;
    update();
}

void RegionCanvas::setSnapGuides(const QVector<SnapGuide>& guides) {
    if (guides == snapGuides_) return;
    snapGuides_ = guides;
    update();
}

QPoint RegionCanvas::drawingPoint(QMouseEvent* event, bool keep) {
    snapSuppressed_ = event->modifiers() & Qt::ControlModifier;
    const QPoint p = snap(event->position());
    return snapper_ ? snapper_(p, !snapSuppressed_, keep) : p;
}

void RegionCanvas::setTool(CanvasTool tool) {
    tool_ = tool;
    polygon_.clear();
    dragging_ = false;
    setSnapGuides({});
    setCursor(tool == CanvasTool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
    update();
}

double RegionCanvas::deviceExact(double zoom, bool down) const {
    // A window pixel as a whole number of screen (device) pixels keeps every pixel the same
    // size and every edge sharp; on a HiDPI screen (device pixel ratio 2) that is 50 %, 100 %,
    // 150 % ... of the logical size.
    const double ratio = devicePixelRatioF();
    const double device = zoom * ratio;
    if (device < 1) return zoom;
    return (down ? std::floor(device + 1e-9) : std::round(device)) / ratio;
}

void RegionCanvas::setZoom(double zoom) {
    zoom = qBound(0.01, zoom, kMaxZoom);
    // Whole screen pixels per window pixel (and the grid on their edges).
    zoom = deviceExact(zoom, false);
    fit_ = false;
    if (zoom == zoom_) {
        emit zoomChanged(zoom_, fit_);
        return;
    }
    // Keep the window point under the middle of the view where it was.
    QPointF centre;
    if (area_) centre = toWindow(mapFrom(area_->viewport(), area_->viewport()->rect().center()));
    zoom_ = zoom;
    updateSize();
    if (area_) {
        const QPointF w = toWidget(centre);
        area_->horizontalScrollBar()->setValue(int(w.x() - viewport_.width() / 2.0));
        area_->verticalScrollBar()->setValue(int(w.y() - viewport_.height() / 2.0));
    }
    emit zoomChanged(zoom_, fit_);
}

void RegionCanvas::zoomIn() {
    for (double step : kZoomSteps)
        if (step > zoom_ + 1e-9) return setZoom(step);
}

void RegionCanvas::zoomOut() {
    double previous = 0;
    for (double step : kZoomSteps) {
        if (step >= zoom_ - 1e-9) break;
        previous = step;
    }
    // Below 100 %, out goes to fit.
    if (previous == 0)
        zoomToFit();
    else
        setZoom(previous);
}

void RegionCanvas::zoomToFit() {
    fit_ = true;
    const QSize w = guides_.window.expandedTo(QSize(1, 1));
    const double zx = double(viewport_.width() - 2 * margin_) / w.width();
    const double zy = double(viewport_.height() - 2 * margin_) / w.height();
    double z = qMin(zx, zy);
    // Whole screen pixels per window pixel wherever the window is shown that large.
    z = deviceExact(qMin(z, kMaxZoom), true);
    zoom_ = qMax(z, 0.01);
    updateSize();
    emit zoomChanged(zoom_, fit_);
}

QPointF RegionCanvas::toWindow(QPointF p) const {
    return QPointF((p.x() - origin_.x()) / zoom_, (p.y() - origin_.y()) / zoom_);
}

QPointF RegionCanvas::toWidget(QPointF p) const {
    return QPointF(origin_.x() + p.x() * zoom_, origin_.y() + p.y() * zoom_);
}

QPoint RegionCanvas::snap(QPointF widgetPoint) const {
    const QPointF w = toWindow(widgetPoint);
    return QPoint(int(std::lround(w.x())), int(std::lround(w.y())));
}

void RegionCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Mid));
    // Only what the scroll area shows: a repaint asks for the whole (huge) canvas.
    QRect exposed = event->rect();
    if (area_) exposed &= QRect(mapFrom(area_->viewport(), QPoint(0, 0)), area_->viewport()->size());
    const QRectF visible = QRectF(toWindow(exposed.topLeft()), toWindow(exposed.bottomRight() + QPoint(1, 1)))
                               .intersected(QRectF(QPointF(0, 0), QSizeF(guides_.window)));
    painter.save();
    painter.translate(origin_);
    painter.scale(zoom_, zoom_);
    // The window: pixels the region leaves out are light and hatched.
    const QRectF window(QPointF(0, 0), QSizeF(guides_.window));
    painter.fillRect(window, kWindowOutside);
    if (zoom_ >= 2) {
        QBrush hatch(kHatch, Qt::BDiagPattern);
        hatch.setTransform(QTransform::fromScale(1 / zoom_, 1 / zoom_));
        painter.fillRect(window, hatch);
    }
    // The region: only boxes that meet the exposed area are drawn.
    const QColor fill = stale_ ? kRegionStale : kRegion;
    for (const QRect& box : boxes_) {
        if (box.bottom() + 1 < visible.top() || box.top() > visible.bottom()) continue;
        if (box.right() + 1 < visible.left() || box.left() > visible.right()) continue;
        painter.fillRect(box, fill);
    }
    // The picture being traced: over the region, see-through, clipped to the window.
    if (!tracing_.isNull()) {
        painter.save();
        painter.setClipRect(window);
        painter.setOpacity(tracingOpacity_);
        painter.drawImage(QRectF(tracingAt_, QSizeF(tracing_.size())), tracing_);
        painter.restore();
    }
    for (const QRect& box : highlight_) painter.fillRect(box, kHighlight);
    painter.restore();
    // The selected shape's outline, so the region under it stays readable.
    if (!highlight_.isEmpty()) {
        const QPainterPath path =
            QTransform(zoom_, 0, 0, zoom_, origin_.x(), origin_.y()).map(highlightOutline_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.strokePath(path, QPen(kHighlightOutline, 2));
    }

    // Guides, in widget pixels so that lines stay one pixel wide at every zoom.
    auto widgetRect = [&](const QRect& r) {
        return QRectF(toWidget(r.topLeft()), toWidget(r.bottomRight() + QPoint(1, 1)));
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!guides_.caption.isEmpty()) {
        painter.fillRect(widgetRect(guides_.caption), kCaptionGuide);
        painter.setPen(QPen(kFrameGuide, 1, Qt::DotLine));
        painter.drawRect(widgetRect(guides_.caption));
    }
    painter.setPen(QPen(kFrameGuide, 1, Qt::DashLine));
    if (guides_.frameInner != QRect(QPoint(0, 0), guides_.window))
        painter.drawRect(widgetRect(guides_.frameInner));
    painter.setPen(QPen(kClientGuide, 1, Qt::DashLine));
    painter.drawRect(widgetRect(guides_.client));
    painter.setPen(QPen(kFrameGuide, 1));
    painter.drawRect(widgetRect(QRect(QPoint(0, 0), guides_.window)).adjusted(-1, -1, 0, 0));

    if (zoom_ >= kGridZoom) paintGrid(painter, visible);
    paintOverlay(painter);
    paintSnapGuides(painter);
    paintHandles(painter);

    // The shape being drawn.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kRubber, 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    if (dragging_ && dragHandle_ == kNoHandle && tool_ != CanvasTool::Select &&
        tool_ != CanvasTool::Polygon && tool_ != CanvasTool::External) {
        const QRectF r = QRectF(toWidget(pressPoint_), toWidget(currentPoint_)).normalized();
        if (tool_ == CanvasTool::Ellipse)
            painter.drawEllipse(r);
        else
            painter.drawRect(r);
    }
    if (!polygon_.isEmpty()) {
        QPolygonF p;
        for (const QPoint& q : polygon_) p << toWidget(q);
        p << toWidget(currentPoint_);
        painter.drawPolyline(p);
        for (const QPointF& q : p) painter.drawEllipse(q, 3, 3);
    }
}

void RegionCanvas::paintGrid(QPainter& painter, const QRectF& visible) {
    // One cell-sized tile laid over the visible cells in a single fill: a fill per grid
    // line was hundreds of separate fills at 800 %, each handed to Qt's fill threads.
    // In device pixels: one-pixel lines on a HiDPI screen too.
    const double ratio = devicePixelRatioF();
    const int cell = int(std::lround(zoom_ * ratio));
    if (gridTile_.width() != cell) {
        gridTile_ = QImage(cell, cell, QImage::Format_ARGB32_Premultiplied);
        gridTile_.fill(Qt::transparent);
        QPainter tile(&gridTile_);
        const QColor colour(0x80, 0x80, 0x80, 110);
        tile.fillRect(0, 0, cell, 1, colour);
        tile.fillRect(0, 1, 1, cell - 1, colour);
    }
    const QPoint topLeft = toWidget(QPointF(std::floor(visible.left()), std::floor(visible.top()))).toPoint();
    const QPoint bottomRight =
        toWidget(QPointF(std::ceil(visible.right()), std::ceil(visible.bottom()))).toPoint();
    QBrush brush(gridTile_);
    // The tile is in device pixels: scaled to logical ones, then placed at the origin.
    brush.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio) *
                       QTransform::fromTranslate(origin_.x(), origin_.y()));
    // The rectangle includes its far corner: that pixel column and row close the last cells.
    painter.fillRect(QRect(topLeft, bottomRight), brush);
}

void RegionCanvas::paintOverlay(QPainter& painter) {
    if (overlay_.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Pixel areas: a hatch in widget pixels (so it reads the same at every zoom) over each
    // window pixel rectangle, and their outline.
    const auto area = [&](const QVector<QRect>& rects, const QColor& colour, Qt::BrushStyle style) {
        if (rects.isEmpty()) return;
        QPainterPath path;
        for (const QRect& r : rects)
            path.addRect(QRectF(toWidget(r.topLeft()), toWidget(r.bottomRight() + QPoint(1, 1))));
        path = path.simplified();
        QColor fill = colour;
        fill.setAlpha(60);
        painter.fillPath(path, fill);
        painter.fillPath(path, QBrush(colour, style));
        painter.strokePath(path, QPen(colour, 1));
    };
    area(overlay_.added, kAdded, Qt::BDiagPattern);
    area(overlay_.removed, kRemoved, Qt::FDiagPattern);
    area(overlay_.fillDifference, kFillDiffers, Qt::DiagCrossPattern);
    // Each edge with an arrow at its middle pointing the way the outline runs.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kEdge, 1.5));
    for (const QLine& e : overlay_.edges) {
        const QPointF a = toWidget(e.p1()), b = toWidget(e.p2());
        painter.drawLine(a, b);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length < 12) continue;
        const QPointF u = d / length, n(-u.y(), u.x()), m = (a + b) / 2 + u * 4;
        painter.setBrush(kEdge);
        painter.drawPolygon(QPolygonF{m, m - u * 8 + n * 4, m - u * 8 - n * 4});
        painter.setBrush(Qt::NoBrush);
    }
    painter.setPen(QPen(kRemoved, 2));
    for (const QPointF& c : overlay_.crossings) painter.drawEllipse(toWidget(c), 5, 5);
    painter.restore();
}

void RegionCanvas::paintSnapGuides(QPainter& painter) {
    if (snapGuides_.isEmpty()) return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF topLeft = toWidget(QPointF(0, 0));
    const QPointF bottomRight = toWidget(QPointF(guides_.window.width(), guides_.window.height()));
    const int reach = margin_ / 2; // a little beyond the window, where the label goes
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const SnapGuide& guide : snapGuides_) {
        painter.setPen(QPen(kSnapGuide, 1));
        QPointF labelAt;
        if (guide.orientation == Qt::Vertical) {
            const double x = toWidget(QPointF(guide.position, 0)).x();
            painter.drawLine(QPointF(x, topLeft.y() - reach), QPointF(x, bottomRight.y() + reach));
            labelAt = QPointF(x + 3, topLeft.y() - reach);
        } else {
            const double y = toWidget(QPointF(0, guide.position)).y();
            painter.drawLine(QPointF(topLeft.x() - reach, y), QPointF(bottomRight.x() + reach, y));
            labelAt = QPointF(topLeft.x() - reach, y - metrics.height() - 1);
        }
        if (guide.label.isEmpty()) continue;
        const QRectF box(labelAt, QSizeF(metrics.horizontalAdvance(guide.label) + 6, metrics.height() + 2));
        painter.fillRect(box, kSnapGuide);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, guide.label);
    }
}

void RegionCanvas::paintHandles(QPainter& painter) {
    if (handles_.kind == CanvasHandles::None) return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < handles_.points.size(); ++i) {
        const QPointF c = toWidget(handles_.points[i]);
        const int xTie = i < handles_.xTie.size() ? handles_.xTie[i] : CanvasHandles::kNoTie;
        const int yTie = i < handles_.yTie.size() ? handles_.yTie[i] : CanvasHandles::kNoTie;
        const bool right = xTie != CanvasHandles::kNoTie, bottom = yTie != CanvasHandles::kNoTie;
        // A coordinate measured from an edge, a centre line or the client area shows its
        // tie to that line.
        painter.setPen(QPen(kAnchorFar, 1, Qt::DashLine));
        if (right) painter.drawLine(c, QPointF(toWidget(QPointF(xTie, 0)).x(), c.y()));
        if (bottom) painter.drawLine(c, QPointF(c.x(), toWidget(QPointF(0, yTie)).y()));
        // A ring, dark outside and light (or the anchor's colour) inside, with the middle
        // left open: the corner being designed stays visible under its handle.
        const QRectF r(c.x() - kHandleSize / 2.0, c.y() - kHandleSize / 2.0, kHandleSize, kHandleSize);
        const QColor inner = !handles_.editable  ? QColor(0xe0, 0xe0, 0xe0)
                             : (right || bottom) ? kAnchorFar
                                                 : kHandle;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(handles_.editable ? kHandleBorder : kReadOnly, 1));
        const auto draw = [&](const QRectF& box) {
            if (handles_.kind == CanvasHandles::Points)
                painter.drawEllipse(box);
            else
                painter.drawRect(box);
        };
        draw(r);
        painter.setPen(QPen(inner, 1));
        draw(r.adjusted(1, 1, -1, -1));
    }
    painter.setBrush(Qt::NoBrush);
}

int RegionCanvas::handleAt(QPointF widgetPoint) const {
    for (int i = int(handles_.points.size()) - 1; i >= 0; --i) {
        const QPointF c = toWidget(handles_.points[i]);
        if (qAbs(c.x() - widgetPoint.x()) <= kHandleSize / 2.0 + 1 &&
            qAbs(c.y() - widgetPoint.y()) <= kHandleSize / 2.0 + 1)
            return i;
    }
    return kNoHandle;
}

bool RegionCanvas::insideSelection(QPoint windowPoint) const { return highlight_.contains(windowPoint); }

void RegionCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus();
    snapSuppressed_ = event->modifiers() & Qt::ControlModifier;
    // A drawn shape's points are pulled to the guides; a drag's snap is the owner's.
    const QPoint p = tool_ == CanvasTool::Select ? snap(event->position()) : drawingPoint(event, true);
    const QPointF exact = toWindow(event->position());
    const QPoint pixel(int(std::floor(exact.x())), int(std::floor(exact.y())));
    pressPoint_ = currentPoint_ = p;
    switch (tool_) {
    case CanvasTool::Select: {
        int handle = handleAt(event->position());
        if (handle == kNoHandle) {
            if (!insideSelection(pixel)) emit clickedAt(pixel);
            // The click may have selected a shape; a drag then moves it.
            if (insideSelection(pixel)) handle = kWholeShape;
        }
        if (handle != kNoHandle && !handles_.editable) {
            emit readOnlyTouched();
            return;
        }
        dragging_ = handle != kNoHandle;
        dragHandle_ = handle;
        break;
    }
    case CanvasTool::Polygon:
        polygon_ << p;
        update();
        break;
    case CanvasTool::External: emit externalPlaced(p); break;
    default:
        dragging_ = true;
        dragHandle_ = kNoHandle;
        break;
    }
}

void RegionCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF exact = toWindow(event->position());
    const QPoint pixel(int(std::floor(exact.x())), int(std::floor(exact.y())));
    emit hovered(QRect(QPoint(0, 0), guides_.window).contains(pixel) ? pixel : QPoint(-1, -1));
    snapSuppressed_ = event->modifiers() & Qt::ControlModifier;
    const QPoint p = tool_ == CanvasTool::Select ? snap(event->position()) : drawingPoint(event, false);
    if (p == currentPoint_) return;
    currentPoint_ = p;
    if (dragging_ && dragHandle_ != kNoHandle)
        emit handleDragged(dragHandle_, currentPoint_ - pressPoint_, false);
    if (dragging_ || !polygon_.isEmpty() || tool_ != CanvasTool::Select) update();
    if (tool_ == CanvasTool::Select && !dragging_)
        setCursor(handleAt(event->position()) != kNoHandle ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void RegionCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    snapSuppressed_ = event->modifiers() & Qt::ControlModifier;
    currentPoint_ = tool_ == CanvasTool::Select ? snap(event->position()) : drawingPoint(event, true);
    if (dragHandle_ != kNoHandle) {
        emit handleDragged(dragHandle_, currentPoint_ - pressPoint_, true);
    } else if (tool_ != CanvasTool::Select) {
        const QRect box = QRect(pressPoint_, currentPoint_).normalized();
        // QRect(p, q) is inclusive; the shape's edges are the snapped points themselves.
        const QRect edges(
            QPoint(qMin(pressPoint_.x(), currentPoint_.x()), qMin(pressPoint_.y(), currentPoint_.y())),
            QSize(qAbs(currentPoint_.x() - pressPoint_.x()), qAbs(currentPoint_.y() - pressPoint_.y())));
        Q_UNUSED(box);
        if (edges.width() > 0 && edges.height() > 0) emit boxDrawn(tool_, edges);
    }
    dragHandle_ = kNoHandle;
    if (polygon_.isEmpty()) setSnapGuides({});
    update();
}

void RegionCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (tool_ == CanvasTool::Polygon && event->button() == Qt::LeftButton) {
        // The double click's first press already added its point.
        finishPolygon();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void RegionCanvas::finishPolygon() {
    setSnapGuides({});
    QPolygon points;
    for (const QPoint& p : polygon_)
        if (points.isEmpty() || points.last() != p) points << p;
    polygon_.clear();
    update();
    if (points.size() >= 3) emit polygonDrawn(points);
}

void RegionCanvas::keyPressEvent(QKeyEvent* event) {
    if (!polygon_.isEmpty() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        finishPolygon();
        return;
    }
    if (event->key() == Qt::Key_Escape && (!polygon_.isEmpty() || dragging_)) {
        polygon_.clear();
        if (dragging_ && dragHandle_ != kNoHandle) emit handleDragged(dragHandle_, QPoint(), true);
        dragging_ = false;
        dragHandle_ = kNoHandle;
        update();
        return;
    }
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) return zoomIn();
    if (event->key() == Qt::Key_Minus) return zoomOut();
    if (polygon_.isEmpty() && !dragging_) {
        // Plain or with Shift only: Alt and Ctrl with an arrow belong to the menus.
        const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        QPoint delta;
        switch (event->key()) {
        case Qt::Key_Left: delta = QPoint(-step, 0); break;
        case Qt::Key_Right: delta = QPoint(step, 0); break;
        case Qt::Key_Up: delta = QPoint(0, -step); break;
        case Qt::Key_Down: delta = QPoint(0, step); break;
        default: break;
        }
        if (!delta.isNull() && others == Qt::NoModifier) {
            if (handles_.kind != CanvasHandles::None) emit nudged(delta);
            return;
        }
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
            return emit deleteRequested();
        if (event->key() == Qt::Key_Escape) return emit deselectRequested();
    }
    QWidget::keyPressEvent(event);
}

void RegionCanvas::wheelEvent(QWheelEvent* event) {
    // Ctrl + wheel zooms around the pointer; the plain wheel scrolls (the scroll area).
    if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
    const QPointF before = toWindow(event->position());
    const QPoint viewportPos = area_ ? mapTo(area_->viewport(), event->position().toPoint()) : QPoint();
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
    if (area_) {
        const QPointF after = toWidget(before);
        area_->horizontalScrollBar()->setValue(int(after.x() - viewportPos.x()));
        area_->verticalScrollBar()->setValue(int(after.y() - viewportPos.y()));
    }
    event->accept();
}

void RegionCanvas::leaveEvent(QEvent* event) {
    emit hovered(QPoint(-1, -1));
    if (!dragging_) setSnapGuides({});
    QWidget::leaveEvent(event);
}

void RegionCanvas::contextMenuEvent(QContextMenuEvent* event) {
    const QPointF exact = toWindow(event->pos());
    const QPoint pixel(int(std::floor(exact.x())), int(std::floor(exact.y())));
    if (tool_ == CanvasTool::Select && handleAt(event->pos()) == kNoHandle && !insideSelection(pixel))
        emit clickedAt(pixel);
    emit contextMenuRequested(event->globalPos());
}
