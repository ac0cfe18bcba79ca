#pragma once
// TForm1: Vextal's main window. Its stored layout (resources/Form1.vfm, built into the
// program) makes the controls and components below; the handlers choose the script
// files and the alias, run the scripts, and report every failure to the error log.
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

    // Published methods, in declared order.
    // Fills the alias list.
    void FormShow(TComponent* sender);
    // Lets the user choose the script files; shows their quoted names in Edit1.
    void SpeedButton1Click(TComponent* sender);
    // Fills the alias list again.
    void SpeedButton2Click(TComponent* sender);
    void CloseBtnClick(TComponent* sender);
    // Runs every chosen file against the chosen database, logs each failing one and
    // ends with one warning when any failed. Errors other than a script's own (a file
    // that cannot be read, a log that cannot be written) end the run and pass on.
    void StartBtnClick(TComponent* sender);
    // The application-wide exception handler: logs error with an empty script name,
    // then shows it; when the log cannot take it, shows it with why it went unrecorded.
    // Never throws.
    void VextalException(TComponent* sender, const std::exception& error);
    // StartDir := the current directory. Throws EInOutError when it cannot be read.
    void FormCreate(TComponent* sender);

    // WM_NCHITTEST: the 26 x 26 corner opens the about box, the rest drags the window.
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

    TPublished FPublished;
};

// The application's main window (set by start-up).
extern TForm1* Form1;

// The about box's text, eight lines.
std::string AboutText();
// What SpeedButton1Click shows for the chosen files: for each, a space and its name
// without the directory, in quotation marks.
std::string QuotedFileNames(const std::vector<std::string>& files);
