#include "user/message_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include "user/window.h"
#include "user/window_exceptions.h"

namespace {

class PostedMessageEvent final : public QEvent {
public:
    static QEvent::Type EventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    PostedMessageEvent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), Hwnd(hwnd), Msg(msg), WParam(wParam), LParam(lParam) {}

    HWND Hwnd;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

// Receives the posted messages; lives as long as the Qt application.
class MessageQueue final : public QObject {
public:
    using QObject::QObject;

    bool event(QEvent* event) override {
        if (event->type() != PostedMessageEvent::EventType()) return QObject::event(event);
        auto* posted = static_cast<PostedMessageEvent*>(event);
        // A window destroyed since the post finds no record: the message is dropped.
        if (IsWindow(posted->Hwnd))
            user_detail::SendFromHost(posted->Hwnd, posted->Msg, posted->WParam, posted->LParam);
        return true;
    }
};

MessageQueue* Queue() {
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    // A child of the application object, so it goes with it (and is made anew for a
    // later one).
    static QPointer<MessageQueue> queue;
    if (!queue) queue = new MessageQueue(app);
    return queue;
}

} // namespace

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return FALSE;
    MessageQueue* queue = Queue();
    if (!queue) return FALSE;
    QCoreApplication::postEvent(queue, new PostedMessageEvent(hwnd, msg, wParam, lParam));
    return TRUE;
}
