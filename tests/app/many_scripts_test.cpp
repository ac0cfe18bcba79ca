// A run of 5,000 scripts that all fail, on SQLite: every failure is logged once, in the
// order the files were chosen, and one warning follows. (How the run time grows with
// the number of scripts is shown by app_run_bench's scaling mode.)
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalBlocker>

#include "db_test_setup.h"
#include "file_dialog_driver.h"
#include "main_window_fixture.h"
#include "vcl/bit_btn.h"
#include "vcl/combo_box.h"

namespace {

TEST_F(MainWindow, FiveThousandFailingScriptsAreEachLoggedOnceInOrder) {
    constexpr int kScripts = 5000;
    Form->DatabaseCombo->SetText(DbTestSetup().SqliteDsn);
    std::vector<std::string> names;
    QString typed;
    for (int i = 0; i < kScripts; ++i) {
        // Chosen in an order that is not the names' sorted order.
        names.push_back("f" + std::to_string((i * 7919) % kScripts) + ".sql");
        WriteFile(Path(names.back()), "insert into no_such_table values (" + std::to_string(i) + ")");
        typed += QStringLiteral("\"%1\" ").arg(QString::fromStdString(names.back()));
    }
    WhenFileDialogOpens([typed](QFileDialog& dialog) {
        // Blocked: the dialog's completion would look up every typed name as it changes.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QSignalBlocker blocker(edit);
        edit->setMaxLength(typed.size()); // a line edit holds 32767 characters by default
        edit->setText(typed.trimmed());
        static_cast<QDialog&>(dialog).accept();
    });
    Form->SpeedBtn1->Click();
    Run();

    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Warning");
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_EQ(log.size(), static_cast<size_t>(kScripts));
    for (int i = 0; i < kScripts; ++i) {
        const std::string expected = ":" + Path(names[i]) + ":0\\EC:";
        ASSERT_NE(log[i].find(expected), std::string::npos) << "line " << i << ": " << log[i];
        ASSERT_NE(log[i].find("no such table: no_such_table"), std::string::npos) << log[i];
    }
}

} // namespace
