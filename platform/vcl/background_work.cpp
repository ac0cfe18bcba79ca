#include "vcl/background_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <malloc.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "base/never_destroyed.h"
#include "vcl/application.h"

namespace {

// Every thread allocates from the arena the GUI thread uses. A thread's own arena grows its
// heap a page at a time, an mprotect call each (the main arena's brk grows with padding):
// SQLite parsing a 20 MB script on the worker made some 38,000 such calls (the main arena
// some 1,200 brk calls). Set before main, so before any thread has an arena of
// its own (an arena left by an ended thread would be handed to the next one).
[[maybe_unused]] const bool kOneArena = mallopt(M_ARENA_MAX, 1) != 0;

// The work in progress, for an exit that comes while it runs: Qt's X11 platform calls
// exit() when the X server goes away, and the exit handlers would then free what the work
// is using (the database session), or wait for it for ever. The GUI thread has one wait
// at a time; the record is never destroyed, so an exit handler can always read it.
struct TRunningWork {
    std::mutex Mutex;
    const std::function<void()>* Cancel = nullptr; // null while no work runs
    std::atomic<bool>* Finished = nullptr;
};

TRunningWork& RunningWork() {
    static NeverDestroyed<TRunningWork> work;
    return work.Get();
}

// How long an exit waits for cancelled work to write what it must and return.
constexpr std::chrono::seconds kExitGrace{8};

// Registered on the first wait, so it runs before the exit handlers of what the program
// made earlier (the session): the work is cancelled and waited for, or, when it will
// not end, the process ends without running them.
void CancelWorkAtExit() {
    const std::lock_guard lock(RunningWork().Mutex);
    if (!RunningWork().Cancel) return;
    (*RunningWork().Cancel)();
    const auto until = std::chrono::steady_clock::now() + kExitGrace;
    while (!*RunningWork().Finished && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!*RunningWork().Finished) _exit(EXIT_FAILURE);
}

// Makes work the running one for an exit meanwhile, and forgets it when it ends.
class TRunningWorkScope {
public:
    TRunningWorkScope(const std::function<void()>& cancel, std::atomic<bool>& finished) {
        static std::once_flag registered;
        std::call_once(registered, [] { std::atexit(CancelWorkAtExit); });
        const std::lock_guard lock(RunningWork().Mutex);
        RunningWork().Cancel = &cancel;
        RunningWork().Finished = &finished;
    }
    ~TRunningWorkScope() {
        const std::lock_guard lock(RunningWork().Mutex);
        RunningWork().Cancel = nullptr;
        RunningWork().Finished = nullptr;
    }
    TRunningWorkScope(const TRunningWorkScope&) = delete;
    TRunningWorkScope& operator=(const TRunningWorkScope&) = delete;
};

} // namespace

void RunInBackground(const std::function<void()>& work, const std::function<void()>& onTick,
                     std::chrono::milliseconds interval, const std::function<void()>& cancel) {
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
        std::atomic<bool> finished = false; // done, and the loop told
        const TRunningWorkScope running(cancel, finished);
        std::thread worker([&] {
            guarded();
            done = true;
            // Queued to the loop's thread: quits the loop even when it has not started yet.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            finished = true;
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
