#include "vcl/background_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <malloc.h>

#include <atomic>
#include <exception>
#include <thread>

#include "vcl/application.h"

namespace {

// Every thread allocates from the arena the GUI thread uses. A thread's own arena grows its
// heap a page at a time, an mprotect call each (the main arena's brk grows with padding):
// SQLite parsing a 20 MB script on the worker made some 38,000 such calls (the main arena
// some 1,200 brk calls). Set before main, so before any thread has an arena of
// its own (an arena left by an ended thread would be handed to the next one).
[[maybe_unused]] const bool kOneArena = mallopt(M_ARENA_MAX, 1) != 0;

} // namespace

void RunInBackground(const std::function<void()>& work, const std::function<void()>& onTick,
                     std::chrono::milliseconds interval) {
    std::exception_ptr failure;
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (!QCoreApplication::instance()) {
        std::thread(guarded).join();
    } else {
        QEventLoop loop;
        std::atomic<bool> done = false;
        QTimer ticker;
        ticker.setInterval(interval);
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&onTick] {
            if (!onTick) return;
            try {
                onTick();
            } catch (const std::exception& e) {
                Application().HandleException(e);
            }
        });
        ticker.start();
        std::thread worker([&] {
            guarded();
            done = true;
            // Queued to the loop's thread: quits the loop even when it has not started yet.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // A quit of every loop (the application ending) must not end the wait early: the
        // work's objects live on this stack.
        while (!done) loop.exec();
        worker.join();
    }
    if (failure) std::rethrow_exception(failure);
}

void RunOnGuiThread(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        call();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}
