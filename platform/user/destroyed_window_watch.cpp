#include "user/destroyed_window_watch.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <cstring>

#include "user/message_queue.h"
#include "user/messages.h"
#include "user/qt_host.h"

namespace {

// What the watch reads of an X11 DestroyNotify event, in the X protocol's layout (the
// event as Qt's xcb platform hands it over).
struct TXDestroyNotify {
    uint8_t ResponseType; // the event's code; the top bit marks one sent by a client
    uint8_t Pad;
    uint16_t Sequence;
    uint32_t Event;
    uint32_t Window;
};
constexpr uint8_t kXDestroyNotify = 17;

const char* const kWatchName = "DestroyedWindowWatch";

class TDestroyedWindowFilter : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TDestroyedWindowFilter(QObject* parent) : QObject(parent) { setObjectName(kWatchName); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        TXDestroyNotify event{};
        std::memcpy(&event, message, sizeof event);
        if ((event.ResponseType & 0x7f) != kXDestroyNotify) return false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->internalWinId() != event.Window) continue;
            // Posted: the close runs from the loop, never inside Qt's event reading.
            if (HWND hwnd = WindowFromWidget(widget)) PostMessage(hwnd, WM_CLOSE, 0, 0);
        }
        return false;
    }
};

} // namespace

void WatchForDestroyedWindows() {
    QCoreApplication* app = QCoreApplication::instance();
    // By name: the filter has no meta-object of its own for a typed look-up.
    if (!app || app->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly)) return;
    // A Qt child of the application: it goes, and leaves the dispatcher, with it.
    app->installNativeEventFilter(new TDestroyedWindowFilter(app));
}
