#include "vcl/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "user/destroyed_window_watch.h"
#include "user/display_platform.h"
#include "user/message_queue.h"
#include "user/messages.h"
#include "user/qt_host.h"
#include "user/qt_plain_text.h"
#include "user/window.h"
#include "vcl/exception.h"
#include "vcl/form.h"
#include "vcl/message_box.h"

struct TApplication::QtState {
    // Qt keeps argc by reference: it must outlive the application object.
    int DefaultArgc = 1;
    char DefaultName[8] = "vextal";
    char* DefaultArgv[2] = {DefaultName, nullptr};
    std::unique_ptr<QApplication> App; // only when we made it
    QEventLoop* Loop = nullptr;        // the loop Run is in, if any
    bool Finalized = false;
    std::unique_ptr<QSocketNotifier> Signals; // the read end of the signal pipe
};

namespace {

// The pipe a signal handler writes its signal's number into: a handler may do no more
// than that (write is async-signal-safe), and the GUI thread reads it in its loop. A
// process has one set of handlers, so this is the process's one pipe.
int gSignalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &number, 1);
    errno = saved;
}

} // namespace

TApplication::TApplication() : TComponent(nullptr), FQt(std::make_unique<QtState>()) {
    SetWindowExceptionHandler([this](std::exception_ptr error) { HandleException(std::move(error)); });
}

TApplication::~TApplication() = default;

void TApplication::Initialize(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    // Qt reads its platform as the application is made, so it is chosen just before.
    const DisplayPlatformChoice display = ChooseDisplayPlatform(CurrentDisplayEnvironment(argc, argv));
    if (!display.Platform.empty()) qputenv("QT_QPA_PLATFORM", display.Platform.c_str());
    if (!display.Warning.empty()) std::fprintf(stderr, "%s\n", display.Warning.c_str());
    FQt->App = std::make_unique<QApplication>(argc, argv);
    WatchForDestroyedWindows();
}

void TApplication::Initialize() { Initialize(FQt->DefaultArgc, FQt->DefaultArgv); }

void TApplication::Finalize() {
    // Last first, as an owner frees its components; each leaves this owner as it goes.
    while (ComponentCount() > 0) Components(ComponentCount() - 1)->Free();
    FMainForm = nullptr;
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FQt->App.reset();
    FQt->Finalized = true;
}

bool TApplication::Finalized() const { return FQt->Finalized; }

void TApplication::Destroy() {
    SetWindowExceptionHandler(nullptr);
    TComponent::Destroy();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
    if (!FMainForm || !QCoreApplication::instance()) return;
    FTerminated = false;
    try {
        FMainForm->HandleNeeded();
        ApplyTitle();
        FMainForm->Show();
    } catch (const std::exception& e) {
        HandleException(e);
    }
    if (FTerminated) return;
    QEventLoop loop;
    FQt->Loop = &loop;
    loop.exec();
    FQt->Loop = nullptr;
}

void TApplication::HandleTerminationSignals() {
    if (FQt->Signals || !QCoreApplication::instance()) return;
    if (gSignalPipe[0] < 0 && pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    FQt->Signals = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(FQt->Signals.get(), &QSocketNotifier::activated, FQt->Signals.get(), [this] {
        unsigned char number = 0;
        while (read(gSignalPipe[0], &number, 1) == 1) CloseForSignal(number);
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND; // the second one ends the process
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void TApplication::CloseForSignal(int signal) {
    if (FTerminationSignal == 0) FTerminationSignal = signal;
    // Each modal box runs a loop of its own above the main form's handlers: they go first,
    // as the user would answer them (a box whose close is refused stays, so a bounded try).
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        modal->close();
        if (QApplication::activeModalWidget() == modal) break;
    }
    if (FMainForm && FMainForm->HandleAllocated())
        PostMessage(FMainForm->Handle(), WM_CLOSE, 0, 0);
    else
        Terminate();
}

void TApplication::SetTitle(const std::string& value) {
    FTitle = value;
    ApplyTitle();
}

void TApplication::ApplyTitle() {
    if (!FMainForm || !FMainForm->HandleAllocated() || FTitle.empty()) return;
    if (QWidget* window = WindowWidget(FMainForm->Handle())) window->setWindowTitle(PlainWindowTitle(FTitle));
}

void TApplication::Terminate() {
    FTerminated = true;
    if (FQt->Loop) FQt->Loop->quit();
}

void TApplication::ProcessMessages() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Widgets and windows whose deletion was deferred go now, as they would between
    // two turns of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::HandleException(const std::exception& error) {
    try {
        if (OnException) {
            try {
                OnException(this, error);
                return;
            } catch (const std::exception& inner) {
                ShowException(inner);
                return;
            }
        }
        ShowException(error);
    } catch (...) {
        // Nothing may leave: we are where exceptions end.
    }
}

void TApplication::HandleException(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        HandleException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& error) {
    // The message itself, not what(): a message may hold a NUL, where what() would end.
    ShowMessageBox(MessageOf(error), FTitle, TMsgBoxIcon::Error);
}

namespace {

// Frees the application object at exit only when it was finalized: otherwise its forms
// and Qt application would be destroyed after Qt's own globals, which crashes; the end of
// the process reclaims them instead.
struct ApplicationHolder {
    ComponentPtr<TApplication> Instance{new TApplication()};
    ~ApplicationHolder() {
        if (!Instance->Finalized()) static_cast<void>(Instance.release());
    }
};

} // namespace

TApplication& Application() {
    static ApplicationHolder holder;
    return *holder.Instance;
}
