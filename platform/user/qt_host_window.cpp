#include "user/qt_host_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include "base/scope_exit.h"
#include "user/qt_plain_text.h"
#include "user/qt_region.h"
#include "user/system_colors.h"
#include "user/window_table.h"

using user_detail::FindWindow;

namespace {

// A plain or system colour (resolved now, from the current theme) as Qt's.
QColor ToQColor(COLORREF color) {
    const COLORREF c = ColorToRGB(color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

Qt::BrushStyle HatchPattern(int hatch) {
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// The non-client layer: paints the fills recorded through the window's DCs, above the
// client area and its controls; the pointer passes through it.
class NonClientLayer final : public QWidget {
public:
    NonClientLayer(HWND hwnd, QWidget* parent) : QWidget(parent), FHandle(hwnd) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        auto window = FindWindow(FHandle);
        if (!window || window->Fills.empty()) return;
        QPainter painter(this);
        for (const auto& fill : window->Fills) {
            painter.setClipRegion(fill.Region);
            if (fill.Hatch >= 0 && fill.BkMode == OPAQUE) painter.fillRect(rect(), Qt::white);
            painter.fillRect(rect(), QBrush(ToQColor(fill.Color), HatchPattern(fill.Hatch)));
        }
    }

private:
    HWND FHandle;
};

} // namespace

HostWindow::HostWindow(HWND hwnd)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FHandle(hwnd), FClientArea(new QWidget(this)),
      FOverlay(new NonClientLayer(hwnd, this)) {
    setMouseTracking(true);
    FClientArea->setMouseTracking(true);
    // The client area stays a plain widget with no background of its own: the host paints
    // the whole background, so every repaint reaches the host's paintEvent (which sends the
    // paint messages); an opaque child covering it would let Qt skip the host. Pointer
    // events over the client area are hit-tested first, as the frame's are (eventFilter):
    // a window procedure may answer HTCAPTION there, and the press then moves the window.
    FClientArea->installEventFilter(this);
    FOverlay->raise();
    if (auto window = FindWindow(hwnd)) setWindowTitle(PlainWindowTitle(window->Text));
    ApplyColor();
}

void HostWindow::LayoutFrame() {
    auto window = FindWindow(FHandle);
    if (!window) return;
    const FrameMetrics m = GetFrameMetrics(window->Style, window->ExStyle);
    RECT client{};
    GetClientRect(FHandle, &client);
    FClientArea->setGeometry(m.FrameX, m.FrameY + m.Caption, client.right, client.bottom);
    FOverlay->setGeometry(0, 0, window->Bounds.right - window->Bounds.left,
                          window->Bounds.bottom - window->Bounds.top);
    FOverlay->raise();
}

void HostWindow::ApplyColor() {
    auto window = FindWindow(FHandle);
    if (!window) return;
    // Controls that fill their background take the form's colour.
    QPalette palette = FClientArea->palette();
    palette.setColor(QPalette::Window, ToQColor(window->Color));
    FClientArea->setPalette(palette);
    update();
}

void HostWindow::UpdateOverlay() { FOverlay->update(); }

void HostWindow::changeEvent(QEvent* event) {
    // A new theme: system colours resolve anew (the client area's palette holds the
    // form's colour resolved; the frame and the layer are painted from the theme).
    if (event->type() == QEvent::PaletteChange) {
        ApplyColor();
        FOverlay->update();
    }
    QWidget::changeEvent(event);
}

bool HostWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ActivationChange: {
        const bool active = isActiveWindow();
        QPointer<HostWindow> self(this);
        user_detail::SendFromHost(FHandle, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
        if (self) user_detail::SendFromHost(FHandle, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (PointerPressed(mouse->globalPosition().toPoint(), mouse->button())) return true;
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (PointerMoved(mouse->globalPosition().toPoint(), mouse->buttons())) return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (PointerReleased(static_cast<QMouseEvent*>(event)->button())) return true;
        break;
    default: break;
    }
    return QWidget::event(event);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FClientArea) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return PointerPressed(mouse->globalPosition().toPoint(), mouse->button());
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return PointerMoved(mouse->globalPosition().toPoint(), mouse->buttons());
    }
    case QEvent::MouseButtonRelease: return PointerReleased(static_cast<QMouseEvent*>(event)->button());
    default: return false;
    }
}

LRESULT HostWindow::HitTest(const QPoint& global) {
    auto window = FindWindow(FHandle);
    if (!window) return HTNOWHERE;
    // A handler may show a modal box (a nested event loop): pointer events reaching us
    // meanwhile must not start a second hit test of this window.
    if (window->InHitTest) return FLastHit;
    window->InHitTest = true;
    const ScopeExit endHitTest([window] { window->InHitTest = false; });
    FLastHit =
        user_detail::SendFromHost(FHandle, WM_NCHITTEST, 0, MakeLParam(global.x(), global.y()), HTNOWHERE);
    return FLastHit;
}

bool HostWindow::PointerPressed(const QPoint& global, Qt::MouseButton button) {
    QPointer<HostWindow> self(this);
    const LRESULT hit = HitTest(global);
    if (!self || !IsWindow(FHandle)) return true;
    switch (hit) {
    case HTCLIENT: return false;
    case HTCAPTION:
        if (button == Qt::LeftButton) {
            QWindow* handle = windowHandle();
            if (!handle || !handle->startSystemMove()) {
                // No window manager move (offscreen, a bare X server): follow the pointer.
                FManualMove = true;
                FMoveStartGlobal = global;
                FMoveStartPos = pos();
            }
        }
        return true;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT: {
        if (button != Qt::LeftButton || !windowHandle()) return true;
        Qt::Edges edges;
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) edges |= Qt::TopEdge;
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
        windowHandle()->startSystemResize(edges);
        return true;
    }
    default: return true; // HTNOWHERE, HTBORDER, ...: nothing happens
    }
}

bool HostWindow::PointerMoved(const QPoint& global, Qt::MouseButtons buttons) {
    if (FManualMove) {
        if (!(buttons & Qt::LeftButton)) {
            FManualMove = false;
            return true;
        }
        move(FMoveStartPos + (global - FMoveStartGlobal));
        return true;
    }
    QPointer<HostWindow> self(this);
    const LRESULT hit = HitTest(global);
    if (!self) return true;
    return hit != HTCLIENT;
}

bool HostWindow::PointerReleased(Qt::MouseButton button) {
    if (FManualMove && button == Qt::LeftButton) {
        FManualMove = false;
        return true;
    }
    return false;
}

void HostWindow::paintEvent(QPaintEvent*) {
    auto window = FindWindow(FHandle);
    if (!window) return;
    if (window->PaintMessagesPending) {
        // A real repaint paints over the non-client layer; the procedures draw it anew.
        window->PaintMessagesPending = false;
        if (!window->Fills.empty()) {
            window->Fills.clear();
            FOverlay->update();
        }
        QPointer<HostWindow> self(this);
        user_detail::SendFromHost(FHandle, WM_NCPAINT, 1, 0);
        if (!self || !IsWindow(FHandle)) return;
        user_detail::SendFromHost(FHandle, WM_PAINT, 0, 0);
        if (!self || !IsWindow(FHandle)) return;
    }
    PaintFrame();
}

void HostWindow::PaintFrame() {
    auto window = FindWindow(FHandle);
    if (!window) return;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(window->Color));
    const FrameMetrics m = GetFrameMetrics(window->Style, window->ExStyle);
    if (m.FrameX > 0 || m.FrameY > 0) {
        painter.setPen(ToQColor(SystemColorRef(COLOR_WINDOWFRAME)));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (m.FrameX > 1) {
            painter.setPen(ToQColor(SystemColorRef(COLOR_BTNHIGHLIGHT)));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }
    if (m.Caption > 0) {
        // The caption's last pixel row is its border line, left in the face colour.
        const QRect bar(m.FrameX, m.FrameY, width() - 2 * m.FrameX, m.Caption - 1);
        const bool active = isActiveWindow();
        painter.fillRect(bar, ToQColor(SystemColorRef(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)));
        painter.setPen(ToQColor(SystemColorRef(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::max(m.Caption - 7, 8));
        painter.setFont(font);
        const QString text = QString::fromStdString(window->Text);
        const QRect textRect = bar.adjusted(3, 0, -3, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

void HostWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    user_detail::WidgetGeometryChanged(FHandle, FromQRect(geometry()));
    LayoutFrame();
}

void HostWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    user_detail::WidgetGeometryChanged(FHandle, FromQRect(geometry()));
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // The window's procedures decide (a form hides or frees itself).
    event->ignore();
    user_detail::SendFromHost(FHandle, WM_CLOSE, 0, 0);
}
