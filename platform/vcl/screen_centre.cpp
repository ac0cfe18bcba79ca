#include "screen_centre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

namespace {

void MoveToCentre(QWidget& widget) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = widget.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    widget.move(frame.topLeft());
}

// Lives as the widget's child, so it goes with the widget.
class CentreOnShow : public QObject {
public:
    explicit CentreOnShow(QWidget& widget) : QObject(&widget) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Filters run before the widget's own show handling, in which a message box
        // still works out its size (and a dialog places itself over its parent): centre
        // now, and once more when that handling is done.
        if (event->type() == QEvent::Show)
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                MoveToCentre(*widget);
                QMetaObject::invokeMethod(
                    widget, [widget] { MoveToCentre(*widget); }, Qt::QueuedConnection);
            }
        return false;
    }
};

} // namespace

void CentreOnScreen(QWidget& widget) {
    MoveToCentre(widget);
    widget.installEventFilter(new CentreOnShow(widget)); // owned by widget (Qt parent)
}
