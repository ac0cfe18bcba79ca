#include "main_form.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <unistd.h>

#include "base/scope_exit.h"
#include "db/query.h"
#include "elapsed_text.h"
#include "embedded_form.h"
#include "embedded_resources.h"
#include "error_log.h"
#include "form1_classes.h"
#include "form_region.h"
#include "rx/bde_items.h"
#include "rx/form_placement.h"
#include "script_run.h"
#include "vcl/application.h"
#include "vcl/background_work.h"
#include "vcl/bit_btn.h"
#include "vcl/busy_cursor.h"
#include "vcl/combo_box.h"
#include "vcl/edit.h"
#include "vcl/form_reader.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/message_dlg.h"
#include "vcl/open_dialog.h"

std::string StartDir;

namespace {

// How long a cancelled script's server has to stop it before its connection is cut.
constexpr std::chrono::seconds kCancelGrace{5};

} // namespace
TForm1* Form1 = nullptr;

namespace {

// The resources the stored layout refers to by name.
std::optional<std::vector<unsigned char>> FormResource(const std::string& name) {
    if (name == "banner.jpg") {
        const std::span<const unsigned char> bytes = EmbeddedBanner();
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    return std::nullopt;
}

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    FPublished.Field("BDEItems", BDEItems);
    FPublished.Field("OpenDialog1", OpenDialog1);
    FPublished.Field("Edit1", Edit1);
    FPublished.Field("Label1", Label1);
    FPublished.Field("Label2", Label2);
    FPublished.Field("StartBtn", StartBtn);
    FPublished.Field("CloseBtn", CloseBtn);
    FPublished.Field("FormPlacement1", FormPlacement1);
    FPublished.Field("DatabaseCombo", DatabaseCombo);
    FPublished.Field("Image1", Image1);
    FPublished.Field("SpeedBtn1", SpeedBtn1);
    FPublished.Field("SpeedBtn2", SpeedBtn2);
    FPublished.Field("FormRegion1", FormRegion1);
    FPublished.Field("ProgressLabel", ProgressLabel);

    FPublished.Method("FormShow", [this](TComponent* s) { FormShow(s); });
    FPublished.Method("SpeedButton1Click", [this](TComponent* s) { SpeedButton1Click(s); });
    FPublished.Method("SpeedButton2Click", [this](TComponent* s) { SpeedButton2Click(s); });
    FPublished.Method("CloseBtnClick", [this](TComponent* s) { CloseBtnClick(s); });
    FPublished.Method("StartBtnClick", [this](TComponent* s) { StartBtnClick(s); });
    FPublished.Method("FormCreate", [this](TComponent* s) { FormCreate(s); });
}

void TForm1::AfterConstruction() {
    TForm::AfterConstruction();
    const std::span<const unsigned char> layout = EmbeddedForm1();
    ReadForm(*this, std::string_view(reinterpret_cast<const char*>(layout.data()), layout.size()),
             Form1ClassRegistry(), FPublished, FormResource);
    // A long script name keeps its start and its extension.
    ProgressLabel->SetEllipsisPosition(TEllipsisPosition::epPathEllipsis);
}

void TForm1::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
}

void TForm1::WndProc(TMessage& message) {
    if (message.Msg == WM_NCHITTEST) {
        WMNCHitTest(message);
        return;
    }
    if (message.Msg == WM_CLOSE && FRun) {
        RequestCloseAfterRun();
        message.Result = 0;
        return;
    }
    TForm::WndProc(message);
}

void TForm1::WMNCHitTest(TMessage& message) {
    // Signed words: a window on a monitor left of or above the primary one has negative
    // coordinates and follows the same rule.
    const int32_t dx = GetXLParam(message.LParam) - Left();
    const int32_t dy = GetYLParam(message.LParam) - Top();
    if (dx > 25 || dy > 25) {
        message.Result = HTCAPTION;
        return;
    }
    MessageDlg(AboutText(), mtCustom, mbOK, 0);
    message.Result = HTNOWHERE;
}

std::string AboutText() {
    return "Vextal 0.1beta\n"
           "Copyright (c) 2001-2026 the Vextal developers\n"
           "\n"
           "\n"
           "If You have any questions, bugs, suggestions, contact us:\n"
           "\n"
           "   web: https://vextal.example.org\n"
           "   e-mail: vextal@example.org";
}

void TForm1::FormCreate(TComponent*) {
    std::vector<char> buffer(256);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) throw MakeInOutError(errno);
        buffer.resize(buffer.size() * 2);
    }
    StartDir = buffer.data();
}

void TForm1::FormShow(TComponent*) { RefreshAliasList(); }

void TForm1::RefreshAliasList() {
    BDEItems->Close();
    BDEItems->Open();
    BDEItems->First();
    DatabaseCombo->Items().Clear(); // keeps the combo's text
    while (!BDEItems->Eof()) {
        DatabaseCombo->Items().Add(BDEItems->Fields(0).AsString());
        BDEItems->Next();
    }
}

std::string QuotedFileNames(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& path : files) {
        // "/" is the only separator here; a colon is an ordinary character of a name.
        const size_t slash = path.rfind('/');
        text += " \"" + (slash == std::string::npos ? path : path.substr(slash + 1)) + "\"";
    }
    return text;
}

void TForm1::SpeedButton1Click(TComponent*) {
    if (!OpenDialog1->Execute()) return;
    Edit1->SetText(QuotedFileNames(OpenDialog1->Files()));
}

void TForm1::SpeedButton2Click(TComponent*) { RefreshAliasList(); }

void TForm1::CloseBtnClick(TComponent*) {
    if (FRun)
        RequestCloseAfterRun();
    else
        Close();
}

void TForm1::RequestCloseAfterRun() {
    FCloseAfterRun = true;
    CancelRun();
}

void TForm1::CancelRun() {
    if (!FRun) return;
    if (!FRun->Cancelled()) FCancelledAt = std::chrono::steady_clock::now();
    FRun->Cancel();
    ShowProgress();
}

void TForm1::StartBtnClick(TComponent*) {
    if (FRun) {
        CancelRun(); // the button reads "Cancel" while a run is in progress
        return;
    }
    if (Edit1->Text().empty()) return;
    TQuery* query = Create<TQuery>(this);
    query->SetDatabaseName(DatabaseCombo->Text());
    TScriptRun run(*query, OpenDialog1->Files(), [this](const std::string& path, const std::exception& e) {
        WriteErrorLog(ErrorLogPath(StartDir), path, e);
    });
    auto finish = [&] {
        // What the user did during the run and is still queued is handled as during the
        // run: a late click on "Cancel" must not start the run again.
        Application().ProcessMessages();
        FRun = nullptr;
        ShowRunning(false);
        query->Free();
        // Closing (the user's close or a signal) is not held up by a box: the log has it all.
        if (run.Failed() && !FCloseAfterRun)
            MessageDlg("There were exceptions while executing scripts. Please check " + StartDir +
                           "/vextalerrors.log for details.",
                       mtWarning, mbOK, 0);
    };
    try {
        const TBusyCursor busy(TBusyCursor::TKind::Background);
        FRun = &run;
        FRunStarted = std::chrono::steady_clock::now();
        ShowRunning(true);
        // Ticks a few times a second: the elapsed time, and a cancel repeated until the
        // request has taken it.
        // Should the program end meanwhile (its X server went away), the run is cancelled
        // and logged first.
        RunInBackground([&run] { run.Execute(); }, [this] { ShowProgress(); }, std::chrono::milliseconds(250),
                        [&run] { run.Cancel(); });
    } catch (const std::exception& error) {
        finish();
        if (!FCloseAfterRun) throw;
        // Closing: logged as the application's handler would, but not shown.
        try {
            WriteErrorLog(ErrorLogPath(StartDir), "", error);
        } catch (const std::exception&) {
            // The log refused it too; there is no one left to tell.
        }
        FCloseAfterRun = false;
        Close();
        return;
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        Close();
    }
}

void TForm1::ShowRunning(bool running) {
    // Locking a control takes its focus away: the one that had it gets it back.
    if (running) {
        FFocusBeforeRun = nullptr;
        for (TControl* control :
             std::initializer_list<TControl*>{Edit1, DatabaseCombo, StartBtn, CloseBtn, SpeedBtn1, SpeedBtn2})
            if (control->Focused()) FFocusBeforeRun = control;
    }
    StartBtn->SetCaption(running ? "Cancel" : "Run");
    StartBtn->SetCancel(running);
    // The choices of a run are fixed while it runs; the alias list is the database layer's,
    // which the run is using.
    SpeedBtn1->SetEnabled(!running);
    SpeedBtn2->SetEnabled(!running);
    DatabaseCombo->SetEnabled(!running);
    ProgressLabel->SetVisible(running);
    if (running) ShowProgress();
    if (!running && FFocusBeforeRun) FFocusBeforeRun->SetFocus();
}

void TForm1::ShowProgress() {
    if (!FRun) return;
    if (FRun->Cancelled()) {
        FRun->Cancel(); // again: the request may have started after the last one
        // A server that has not stopped the script by now is not going to.
        if (std::chrono::steady_clock::now() - FCancelledAt >= kCancelGrace) FRun->Abort();
    }
    if (FRun->Files().empty()) return; // nothing to run: the run ends at once
    const int current = std::max(FRun->Current(), 0);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - FRunStarted);
    ProgressLabel->SetCaption(ProgressText(current, static_cast<int>(FRun->Files().size()),
                                           FRun->Files().at(static_cast<size_t>(current)), elapsed,
                                           FRun->Cancelled()));
}

std::string ProgressText(int current, int count, const std::string& path, std::chrono::seconds elapsed,
                         bool cancelling) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string state =
        cancelling ? "Cancelling" : "Script " + std::to_string(current + 1) + " of " + std::to_string(count);
    return state + " \xC2\xB7 " + ElapsedText(elapsed) + "\n" + name;
}

void TForm1::WriteErrorLog(const std::string& logPath, const std::string& scriptName,
                           const std::exception& error) {
    WriteErrorLogFile(logPath, scriptName, error, SystemClock());
}

void TForm1::VextalException(TComponent*, const std::exception& error) {
    const std::string logPath = ErrorLogPath(StartDir);
    try {
        WriteErrorLog(logPath, "", error);
    } catch (const EUnloggedError& logError) {
        // Its text carries the error and why it went unrecorded. An error that is itself
        // a report the log refused (a failed run's) already says both and is shown as it is.
        Application().ShowException(dynamic_cast<const EUnloggedError*>(&error) ? error : logError);
        return;
    } catch (const std::exception& logError) {
        Application().ShowException(Exception(UnloggedErrorText("", MessageOf(error), logPath, logError)));
        return;
    }
    Application().ShowException(error);
}
