#pragma once
// TApplication: the program's one application object. It owns the Qt application, the
// forms created through it, the main form reference and the exception event, and runs
// the message loop. Every exception that escapes a message handler ends in
// HandleException (the window layer hands them over), never in Qt.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "vcl/component.h"
#include "vcl/events.h"

class TForm;

using TExceptionEvent = std::function<void(TComponent* sender, const std::exception& error)>;

class TApplication : public TComponent {
public:
    TApplication();
    const char* ClassName() const noexcept override { return "TApplication"; }

    // Makes the Qt application if there is none yet (argc/argv are kept by reference as
    // Qt requires), on the display platform ChooseDisplayPlatform picks (xcb whenever an
    // X display is there and the user forced nothing; its warning goes to stderr), and
    // installs the window layer's exception handler and its watch for windows destroyed
    // by another client (they close as the user's close does). Idempotent.
    void Initialize(int& argc, char** argv);
    void Initialize();
    // Frees the forms and ends the Qt application that Initialize made. Call it before
    // main returns (and after Run): once main has returned, Qt's own globals are gone and
    // the Qt application can no longer be destroyed, so an application object that was not
    // finalized is left to the end of the process.
    void Finalize();
    bool Finalized() const;

    // Used as the caption of the application's boxes, and as the main form's title on
    // the desktop (the X11 window title: the task-bar entry) while the form's Caption
    // stays its window text. Applied when the main form's window exists (Run makes it).
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value);

    TForm* MainForm() const { return FMainForm; }
    // The first form made with CreateForm becomes the main form; SetMainForm sets it
    // directly.
    void SetMainForm(TForm* form) { FMainForm = form; }
    // Makes a form owned by the application and stores it in reference before its
    // creation completes; the first one becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        reference = ::Create<T>(this);
        if (!FMainForm) FMainForm = reference;
    }

    // Shows the main form and runs the message loop until the main form has closed
    // (Terminate). Returns at once without a main form.
    void Run();
    // Ends the message loop (after the current message).
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles every pending event, posted messages included, then returns.
    void ProcessMessages();

    // From now on SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in the terminal, a closed
    // terminal) end the program as the user's own close would: on the GUI thread, every
    // modal box is closed and the main form gets WM_CLOSE, so its handlers run and the loop
    // ends. A second signal of the same kind takes its default action at once (ends the
    // process) for when that close hangs.
    void HandleTerminationSignals();
    // The signal that ended the program that way; 0 when none did.
    int TerminationSignal() const { return FTerminationSignal; }

    // The application-wide handling of an exception that escaped a handler: OnException
    // when assigned, otherwise ShowException. Never throws: an exception from
    // OnException itself is shown with ShowException.
    void HandleException(const std::exception& error);
    void HandleException(std::exception_ptr error);
    // The standard exception box: a modal box, the exception's message as text, Title as
    // caption, the error icon and one "OK" button, centred on the screen.
    void ShowException(const std::exception& error);

    TExceptionEvent OnException;

    // Forgets the main form when it is freed.
    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TApplication() override;
    // Frees the forms, then the Qt application it made.
    void Destroy() override;

private:
    // Gives the main form's window the application's title.
    void ApplyTitle();
    // What a termination signal does, on the GUI thread.
    void CloseForSignal(int signal);
    struct QtState;
    std::unique_ptr<QtState> FQt;
    std::string FTitle;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    int FTerminationSignal = 0;
};

// The application object (made on first use, lives until the program ends).
TApplication& Application();
