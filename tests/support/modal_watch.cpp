/*
 * Polls for the active modal widget and hands it to a handler, starting the timer again while the
 * handler answers false. ModalWatch just leaves its member timer stopped when done; WhenModalOpens
 * has its timer deleted.
 */
#include "modal_watch.h"

#include <QApplication>

namespace {

void Look(QTimer& timer, const ModalHandler& handler, const std::function<void()>& done) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    timer.stop();
    if (handler(*modal))
        done();
    else
        timer.start();
}

} // namespace

ModalWatch::ModalWatch(ModalHandler handler) {
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer,
                     [this, handler = std::move(handler)] { Look(FTimer, handler, [] {}); });
    FTimer.start();
}

void WhenModalOpens(ModalHandler handler) {
    auto* timer = new QTimer; // deletes itself once the handler is done
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handler = std::move(handler)] {
        // Deletion is deferred because this runs inside the timer's own timeout signal.
        Look(*timer, handler, [timer] { timer->deleteLater(); });
    });
    timer->start();
}
