#pragma once
// Drives a real modal box or dialog from a test: a timer looks for the active modal
// widget every 10 ms, so the handler runs inside the box's own nested loop. The timer
// stands still while the handler runs (a handler may wait in a loop of its own).
#include <QTimer>

#include <functional>

class QWidget;

// What to do with the active modal widget: true when done, false to keep looking (for a
// box of another kind, or to handle every box that opens).
using ModalHandler = std::function<bool(QWidget&)>;

// Looks while it lives, until the handler is done.
class ModalWatch {
public:
    explicit ModalWatch(ModalHandler handler);
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;
    void Stop() { FTimer.stop(); }

private:
    QTimer FTimer;
};

// Looks until the handler is done, with no owner to outlive: for a dialog that opens
// after the caller has returned.
void WhenModalOpens(ModalHandler handler);
