// A run of 5,000 scripts that all fail, on SQLite: every failure is logged once, in the
// order the files were chosen, and one warning follows. (How the run time grows with
// the number of scripts is shown by app_run_bench's scaling mode.)
#include <QFileDialog>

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
    for (int i = 0; i < kScripts; ++i) {
        // Chosen in an order that is not the names' sorted order.
        names.push_back("f" + std::to_string((i * 7919) % kScripts) + ".sql");
        WriteFile(Path(names.back()), "insert into no_such_table values (" + std::to_string(i) + ")");
    }
    WhenFileDialogOpens([names](QFileDialog& dialog) { AcceptTypedNames(dialog, names); });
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
