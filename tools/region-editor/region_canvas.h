#pragma once
// The canvas: the simulated window's frame, caption and client area as guides, the
// translated region over them (dimmed while it is the last good one of a failing
// description), the selected line's shape and its handles, at a zoom from "fit" up to
// 3200 % with a pixel grid from 800 %. It also takes the mouse input that adds shapes
// and moves handles, and reports it in window coordinates; it never edits text itself.
//
// Colours: the window and the region are a document, drawn in fixed colours that read
// the same in light and dark themes; only the surround follows the palette.
#include <QImage>
#include <QLine>
#include <QPainterPath>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QVector>
#include <QWidget>
#include <limits>

#include "shape_handles.h" // kWholeShape

#include <functional>

class QScrollArea;

enum class CanvasTool { Select, Rectangle, Ellipse, RoundRectangle, Polygon, External };

// The simulated window's guides, in window coordinates.
struct CanvasGuides {
    QSize window;
    QRect frameInner; // the window less its border
    QRect caption;    // empty without a caption
    QRect client;
};

// The handles of the selected shape, in the model's layout (ShapeHandles): box shapes
// (R, E, U) four corners clockwise from the top-left; polygons one per point; external
// regions one.
struct CanvasHandles {
    enum Kind { None, Box, Points };
    Kind kind = None;
    QVector<QPoint> points;
    // Per point: the window x (xTie) and y (yTie) its coordinate is measured from, when
    // that is not the left/top edge (kNoTie): the handle shows its tie to that line.
    static constexpr int kNoTie = std::numeric_limits<int>::min();
    QVector<int> xTie, yTie;
    bool editable = false;
};

// A line a drag or a drawn point snapped to, shown while the mouse button is down.
struct SnapGuide {
    Qt::Orientation orientation = Qt::Vertical; // vertical: a line at x = position
    int position = 0;
    QString label; // "W", "W/2", "line 3", "grid"
    bool operator==(const SnapGuide&) const = default;
};

// What the selected line does, drawn over the region: the pixels it adds and those it
// takes out; for a polygon on request, its edges' direction, where they cross, and the
// pixels ALTERNATE and WINDING fill differently. Window coordinates.
struct CanvasOverlay {
    QVector<QRect> added, removed;
    QVector<QLine> edges; // in the polygon's order
    QVector<QPointF> crossings;
    QVector<QRect> fillDifference;
    bool isEmpty() const {
        return added.isEmpty() && removed.isEmpty() && edges.isEmpty() && crossings.isEmpty() &&
               fillDifference.isEmpty();
    }
};

class RegionCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 1.0, kMaxZoom = 32.0, kGridZoom = 8.0;

    explicit RegionCanvas(QWidget* parent = nullptr);

    void setGuides(const CanvasGuides& guides);
    // The region's boxes (half-open, window coordinates); stale dims them.
    void setRegion(const QVector<QRect>& boxes, bool stale);
    // The selected line's shape (window coordinates): filled, outlined, and where a press
    // grabs the whole shape.
    void setHighlight(const QRegion& shape);
    void setHandles(const CanvasHandles& handles);
    void setOverlay(const CanvasOverlay& overlay);
    // A picture to trace, drawn over the window at position (window coordinates, one
    // picture pixel to a window pixel) with opacity 0..1; a null image removes it.
    void setTracingPicture(const QImage& picture, QPoint position, double opacity);
    const QImage& tracingPicture() const { return tracing_; }
    const CanvasOverlay& overlay() const { return overlay_; }
    const CanvasHandles& handles() const { return handles_; }

    // Pulls the points of shapes being drawn to snapping targets: given the point under the
    // mouse (window coordinates), whether snapping is wanted (not while Ctrl is held) and
    // whether the point becomes part of the shape (a press, a polygon's click, a release),
    // it returns the point to use. None: points are used as they are.
    using PointSnapper = std::function<QPoint(QPoint point, bool snap, bool keep)>;
    void setPointSnapper(PointSnapper snapper) { snapper_ = std::move(snapper); }
    void setSnapGuides(const QVector<SnapGuide>& guides);
    const QVector<SnapGuide>& snapGuides() const { return snapGuides_; }
    // Ctrl held at the last mouse event: this drag does not snap.
    bool snapSuppressed() const { return snapSuppressed_; }

    void setTool(CanvasTool tool);
    CanvasTool tool() const { return tool_; }

    double zoom() const { return zoom_; }
    bool fitting() const { return fit_; }
    // Zoom in/out to the next step of 100, 200, 300, 400, 600, 800, 1200, 1600, 2400, 3200 %.
    void zoomIn();
    void zoomOut();
    void setZoom(double zoom);
    // Scales the window to the visible area (and keeps doing so as the area changes).
    void zoomToFit();

    // Window coordinates of a widget point (not rounded).
    QPointF toWindow(QPointF widgetPoint) const;
    QPointF toWidget(QPointF windowPoint) const;

    QSize sizeHint() const override;

signals:
    void zoomChanged(double zoom, bool fit);
    // A click with the select tool on a point that no handle takes.
    void clickedAt(QPoint windowPoint);
    // A box drawn with the rectangle, ellipse or rounded-rectangle tool (pixel edges).
    void boxDrawn(CanvasTool tool, QRect box);
    void polygonDrawn(QPolygon points);
    void externalPlaced(QPoint point);
    // A handle (index into handles().points, or kWholeShape) dragged by delta window
    // pixels; finished on release.
    void handleDragged(int handle, QPoint delta, bool finished);
    // The mouse over the window, in window pixels (or outside: invalid point).
    void hovered(QPoint windowPixel);
    // A press on a read-only shape's handle.
    void readOnlyTouched();
    // A right click (after selecting the shape under it).
    void contextMenuRequested(QPoint globalPos);
    // Keys on the canvas for the selected shape: an arrow (delta 1 px, with Shift 10 px),
    // Delete or Backspace, Escape when nothing is being drawn or dragged.
    void nudged(QPoint delta);
    void deleteRequested();
    void deselectRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Puts the canvas into area and follows the size of its viewport (fit, centring).
    void attachTo(QScrollArea* area);

private:
    QPoint snap(QPointF widgetPoint) const; // nearest pixel edge, window coordinates
    // zoom made a whole number of device pixels per window pixel when it is at least one
    // (rounded, or down for a fit).
    double deviceExact(double zoom, bool down) const;
    // snap(), then pulled by the snapper while drawing.
    QPoint drawingPoint(QMouseEvent* event, bool keep);
    void paintSnapGuides(QPainter& painter);
    void paintOverlay(QPainter& painter);
    int handleAt(QPointF widgetPoint) const;
    bool insideSelection(QPoint windowPoint) const;
    void updateSize();
    void finishPolygon();
    void paintHandles(QPainter& painter);
    void paintGrid(QPainter& painter, const QRectF& visible);

    CanvasGuides guides_;
    QVector<QRect> boxes_;
    QRegion highlight_;
    QPainterPath highlightOutline_; // highlight_'s outline, made once per shape, not per paint
    bool stale_ = false;
    CanvasHandles handles_;
    CanvasTool tool_ = CanvasTool::Select;

    double zoom_ = 1.0;
    bool fit_ = true;
    QScrollArea* area_ = nullptr;
    QSize viewport_{800, 600};
    int margin_ = 24;
    QPointF origin_{24, 24}; // widget position of the window's (0, 0)
    QImage gridTile_;        // one grid cell at the current zoom

    // Mouse state.
    bool dragging_ = false;
    static constexpr int kNoHandle = -2; // no drag of the shape (kWholeShape: its body)
    int dragHandle_ = kNoHandle;         // or an index into handles_.points
    QPoint pressPoint_;                  // window coordinates (snapped)
    QPoint currentPoint_;
    QPolygon polygon_; // points of the polygon being drawn
    PointSnapper snapper_;
    QVector<SnapGuide> snapGuides_;
    CanvasOverlay overlay_;
    QImage tracing_;
    QPoint tracingAt_;
    double tracingOpacity_ = 0.5;
    bool snapSuppressed_ = false;
};
