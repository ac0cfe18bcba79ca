// Text that comes from a file, a name, a server or a message is shown as it is: no box,
// dialog, label, tool tip or window title of the program reads it as markup. Each case
// shows the real widget (headless) and reads back what a user would see.
#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTextDocument>
#include <QWindow>

#include <cctype>
#include <filesystem>
#include <functional>

#include "db/login_dialog.h"
#include "db_test_setup.h"
#include "main_window_fixture.h"
#include "modal_watch.h"
#include "user/qt_host.h"
#include "user/window.h"
#include "vcl/application.h"
#include "vcl/bit_btn.h"
#include "vcl/combo_box.h"
#include "vcl/exception.h"
#include "vcl/label.h"
#include "vcl/message_dlg.h"

namespace {

// A name or message that reads as markup: bold, italics, an entity, a line break tag.
const std::string kMarkup = "<b>old</b>.sql &amp; <i>new</i><br>";

// What a label shows, as a user reads it: text Qt takes for markup is rendered first.
QString Shown(const QLabel& label) {
    const Qt::TextFormat format = label.textFormat();
    const bool rich = format == Qt::RichText || format == Qt::MarkdownText ||
                      (format == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!rich) return label.text();
    QTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(label.text());
    else
        document.setHtml(label.text());
    return document.toPlainText();
}

// One modal box or dialog as it was on screen.
struct SeenModal {
    QStringList Shown;             // each text label, as a user reads it
    QList<Qt::TextFormat> Formats; // each text label's format
};

// Records and closes every modal box or dialog that opens while it lives.
class ModalWatcher {
public:
    ModalWatcher() : FWatch([this](QWidget& modal) { return Look(modal); }) {}
    std::vector<SeenModal> Seen;

private:
    bool Look(QWidget& modal) {
        // The file dialog belongs to the case's own driver.
        if (&modal == FLast || qobject_cast<QFileDialog*>(&modal)) return false;
        FLast = &modal;
        SeenModal seen;
        for (const QLabel* label : modal.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue; // the icon
            seen.Shown << Shown(*label);
            seen.Formats << label->textFormat();
        }
        Seen.push_back(seen);
        QMetaObject::invokeMethod(&modal, "reject", Qt::QueuedConnection);
        return false;
    }
    QPointer<QWidget> FLast;
    ModalWatch FWatch; // last: it calls Look, which uses FLast
};

std::string Text(const QStringList& shown) { return shown.join(" | ").toStdString(); }

class PlainTextModal;

// A box or dialog that shows data, and the data it must show literally.
struct ModalCase {
    const char* What;
    std::function<std::string(PlainTextModal&)> Show; // shows it; returns the expected text
    friend void PrintTo(const ModalCase& c, std::ostream* out) { *out << c.What; }
};

class PlainTextModal : public MainWindow, public testing::WithParamInterface<ModalCase> {
public:
    using MainWindow::ChooseFiles;
    using MainWindow::Dir;
    using MainWindow::Form;
    using MainWindow::Path;
    using MainWindow::Run;

protected:
    QtMessageBoxPresenter Real;
    MessageBoxPresenterGuard RealBoxes{Real}; // over the fixture's recorder
};

// A start directory whose path reads as markup (a slash may end a tag: "<b>old</b>"
// is the directory "<b>old<" and in it "b>").
std::string MarkupStartDir(PlainTextModal& w) {
    const std::string dir = w.Dir + "/<b>old</b>";
    std::filesystem::create_directories(dir);
    return dir;
}

const ModalCase kModalCases[] = {
    {"the run's warning quoting the start directory",
     [](PlainTextModal& w) {
         StartDir = MarkupStartDir(w);
         WriteFile(w.Path("bad.sql"), "insert into no_such_table values (1)");
         w.Form->DatabaseCombo->SetText(DbTestSetup().SqliteDsn);
         w.ChooseFiles({"bad.sql"});
         w.Run();
         StartDir = w.Dir;
         return "Please check " + w.Dir + "/<b>old</b>/vextalerrors.log for details.";
     }},
    {"the exception box naming a script that has gone",
     [](PlainTextModal& w) {
         WriteFile(w.Path("<i>gone.sql"), "select 1");
         w.Form->DatabaseCombo->SetText(DbTestSetup().SqliteDsn);
         w.ChooseFiles({"<i>gone.sql"});
         std::filesystem::remove(w.Path("<i>gone.sql"));
         w.Run();
         return w.Path("<i>gone.sql");
     }},
    {"the exception handler's box",
     [](PlainTextModal& w) {
         w.Form->VextalException(nullptr, Exception(kMarkup));
         return kMarkup;
     }},
    {"the exception box of the application object",
     [](PlainTextModal&) {
         Application().ShowException(Exception(kMarkup));
         return kMarkup;
     }},
    {"the about box",
     [](PlainTextModal& w) {
         SendMessage(w.Form->Handle(), WM_NCHITTEST, 0, MakeLParam(w.Form->Left() + 3, w.Form->Top() + 3));
         return std::string("Vextal 0.1beta");
     }},
    {"a warning",
     [](PlainTextModal&) {
         MessageDlg(kMarkup, mtWarning, mbOK, 0);
         return kMarkup;
     }},
    {"an error",
     [](PlainTextModal&) {
         MessageDlg(kMarkup, mtError, mbOK, 0);
         return kMarkup;
     }},
    {"an information",
     [](PlainTextModal&) {
         MessageDlg(kMarkup, mtInformation, mbOK, 0);
         return kMarkup;
     }},
    {"a confirmation",
     [](PlainTextModal&) {
         MessageDlg(kMarkup, mtConfirmation, mbOK, 0);
         return kMarkup;
     }},
    {"a plain message box",
     [](PlainTextModal&) {
         ShowMessageBox(kMarkup);
         return kMarkup;
     }},
    {"the login dialog naming the database",
     [](PlainTextModal&) {
         std::string user = "<u>me</u>";
         TSecret password;
         TLoginDialog().Login(kMarkup, user, password);
         return "Database: " + kMarkup;
     }},
};

TEST_P(PlainTextModal, ShowsTheTextAsItIs) {
    ModalWatcher watcher;
    const std::string expected = GetParam().Show(*this);
    ASSERT_FALSE(watcher.Seen.empty()) << "nothing was shown";
    bool found = false;
    for (const SeenModal& seen : watcher.Seen) {
        for (qsizetype i = 0; i < seen.Shown.size(); ++i) {
            if (!seen.Shown[i].contains(QString::fromStdString(expected))) continue;
            found = true;
            EXPECT_EQ(seen.Formats[i], Qt::PlainText) << seen.Shown[i].toStdString();
        }
    }
    std::string shown;
    for (const SeenModal& seen : watcher.Seen) shown += "[" + Text(seen.Shown) + "] ";
    EXPECT_TRUE(found) << "expected to read: " << expected << "\nshown: " << shown;
}

INSTANTIATE_TEST_SUITE_P(EveryBox, PlainTextModal, testing::ValuesIn(kModalCases),
                         [](const testing::TestParamInfo<ModalCase>& info) {
                             std::string name;
                             for (const char* c = info.param.What; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The form's own labels and buttons show what the stored form gives them.
TEST_F(MainWindow, LabelCaptionIsShownAsItIs) {
    Form->Label1->SetCaption(kMarkup);
    auto* label = qobject_cast<QLabel*>(Form->Label1->Widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(Shown(*label).toStdString(), kMarkup);
}

TEST_F(MainWindow, ToolTipShowsTheHintAsItIs) {
    for (const std::string& hint : {kMarkup, std::string("Browse files"), std::string("a < b > c")}) {
        Form->SpeedBtn1->SetHint(hint);
        QWidget* button = Form->SpeedBtn1->Widget();
        ASSERT_NE(button, nullptr);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        QLabel* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = qobject_cast<QLabel*>(w);
        ASSERT_NE(tip, nullptr) << "no tool tip for " << hint;
        EXPECT_EQ(Shown(*tip).toStdString(), hint);
        tip->hide();
    }
}

// Qt reads "[*]" in a window title as a place for a "modified" mark and drops it.
TEST_F(MainWindow, WindowTitleIsShownAsItIs) {
    const std::string caption = "Scripts [*] " + kMarkup;
    Form->SetCaption(caption);
    QWidget* window = WindowWidget(Form->Handle());
    ASSERT_NE(window, nullptr);
    window->winId(); // the window system's window, which carries the title
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->title().toStdString(), caption);
}

} // namespace
