#pragma once
// TForm1: Vextal's main window. Its stored layout (resources/Form1.vfm, built into the
// program) makes the controls and components below; the handlers choose the script
// files and the alias, run the scripts, and report every failure to the error log.
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "vcl/form.h"
#include "vcl/published.h"

class TBDEItems;
class TOpenDialog;
class TEdit;
class TLabel;
class TBitBtn;
class TFormPlacement;
class TComboBox;
class TImage;
class TFormRegion;
class TScriptRun;
class TControl;

// The process's current directory when the main window was created; the error log lives
// there. Set once by FormCreate.
extern std::string StartDir;

class TForm1 : public TForm {
public:
    // Binds the published fields and methods; Create then reads the layout.
    explicit TForm1(TComponent* owner);
    const char* ClassName() const noexcept override { return "TForm1"; }
    // Reads the stored layout: the form's properties, its components in stored order,
    // their Loaded, then FormCreate. Throws what reading throws (EFormFileError, the
    // components' errors, FormCreate's EInOutError); Create then frees the half-built
    // form, its window and components with it.
    void AfterConstruction() override;

    // Published fields, filled by the form reader, in declared order.
    TBDEItems* BDEItems = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TBitBtn* StartBtn = nullptr;
    TBitBtn* CloseBtn = nullptr;
    TFormPlacement* FormPlacement1 = nullptr;
    TComboBox* DatabaseCombo = nullptr;
    TImage* Image1 = nullptr;
    TBitBtn* SpeedBtn1 = nullptr;
    TBitBtn* SpeedBtn2 = nullptr;
    TFormRegion* FormRegion1 = nullptr;
    // Shows a run's progress (hidden while idle).
    TLabel* ProgressLabel = nullptr;

    // Published methods, in declared order.
    // Fills the alias list.
    void FormShow(TComponent* sender);
    // Lets the user choose the script files; shows their quoted names in Edit1.
    void SpeedButton1Click(TComponent* sender);
    // Fills the alias list again.
    void SpeedButton2Click(TComponent* sender);
    // Closes the window; during a run, cancels it first and closes when it has ended.
    void CloseBtnClick(TComponent* sender);
    // Runs every chosen file against the chosen database, logs each failing one and
    // ends with one warning when any failed. Errors other than a script's own (a file
    // that cannot be read, a log that cannot be written) end the run and pass on.
    // The scripts run on a thread of their own: the window stays live and shows the
    // progress, and the button reads "Cancel": a click on it (or Esc) during the run
    // cancels the run (CancelRun) and never starts another.
    void StartBtnClick(TComponent* sender);
    // Stops the run in progress: the running request is cancelled at the engine, no later
    // script starts, and the log says which did not. Nothing without a run.
    void CancelRun();
    bool Running() const { return FRun != nullptr; }
    // The application-wide exception handler: logs error with an empty script name,
    // then shows it; when the log cannot take it, shows it with why it went unrecorded.
    // Never throws.
    void VextalException(TComponent* sender, const std::exception& error);
    // StartDir := the current directory. Throws EInOutError when it cannot be read.
    void FormCreate(TComponent* sender);

    // WM_NCHITTEST: the 26 x 26 corner opens the about box, the rest drags the window.
    // WM_CLOSE during a run cancels it and closes the window once it has ended.
    void WndProc(TMessage& message) override;

protected:
    // The window is exactly WS_POPUP | WS_BORDER: a one-pixel border, no caption.
    void CreateParams(TCreateParams& params) override;

private:
    void RefreshAliasList();
    // Appends error's report to the log at logPath. Throws EUnloggedError (an
    // EInOutError that also carries error's text) when the log cannot take it.
    void WriteErrorLog(const std::string& logPath, const std::string& scriptName,
                       const std::exception& error);
    void WMNCHitTest(TMessage& message);
    // A close asked for during a run: the run is cancelled, the close follows its end.
    void RequestCloseAfterRun();
    // The window during a run (progress shown, "Cancel", the choices locked) and after it.
    void ShowRunning(bool running);
    void ShowProgress();

    TPublished FPublished;
    TScriptRun* FRun = nullptr; // the run in progress, owned by StartBtnClick
    std::chrono::steady_clock::time_point FRunStarted;
    bool FCloseAfterRun = false;
    std::chrono::steady_clock::time_point FCancelledAt; // of the run in progress
    TControl* FFocusBeforeRun = nullptr;                // gets the focus back after the run
};

// The application's main window (set by start-up).
extern TForm1* Form1;

// The progress of a run as the window shows it: "Script <n> of <count> · <elapsed>" (or
// "Cancelling · <elapsed>"), then the script's file name on a line of its own.
std::string ProgressText(int current, int count, const std::string& path, std::chrono::seconds elapsed,
                         bool cancelling);

// The about box's text, eight lines.
std::string AboutText();
// What SpeedButton1Click shows for the chosen files: for each, a space and its name
// without the directory, in quotation marks.
std::string QuotedFileNames(const std::vector<std::string>& files);
