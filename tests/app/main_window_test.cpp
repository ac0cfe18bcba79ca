// The main window as its stored layout makes it: controls, window style and outline,
// the corner's about box, choosing files, the alias list, the remembered position.
#include <QTimer>

#include <algorithm>

#include "broken_engine.h"
#include "db_test_setup.h"
#include "form_region.h"
#include "gdi/gdi.h"
#include "main_window_fixture.h"
#include "rx/bde_items.h"
#include "rx/form_placement.h"
#include "user/window.h"
#include "vcl/application.h"
#include "vcl/ascii_text.h"
#include "vcl/bit_btn.h"
#include "vcl/combo_box.h"
#include "vcl/edit.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/open_dialog.h"

namespace {

// One row of expected properties. Name is both the key for FindComponent and the trace text that
// tells which row failed.
struct StoredControl {
    const char* Name;
    int Left, Top, Width, Height;
    const char* Caption; // a label's or button's caption; nullptr for the others
    int TabOrder;        // -1 for non-windowed controls
    const char* Hint;
};

// The nine controls whose bounds are checked. ProgressLabel and the four components after it
// appear only in the name list of the test below. A label or button row needs a real caption,
// because the loop compares it with the control's text, and Hint must never be null, because its
// first character is read.
const StoredControl kControls[] = {
    {"Label1", 8, 36, 51, 13, "SQL file(s):", -1, ""},
    {"Label2", 8, 60, 25, 13, "Alias:", -1, ""},
    {"Image1", 0, 0, 361, 25, nullptr, -1, ""},
    {"Edit1", 64, 32, 257, 21, nullptr, 0, ""},
    {"StartBtn", 200, 88, 75, 25, "Run", 1, ""},
    {"CloseBtn", 280, 88, 75, 25, "Close", 2, ""},
    {"DatabaseCombo", 64, 56, 257, 21, nullptr, 3, ""},
    {"SpeedBtn1", 328, 30, 25, 25, "...", 4, "Browse files"},
    {"SpeedBtn2", 328, 54, 25, 25, "", 5, "Refresh alias list"},
};

TEST_F(MainWindow, StoredLayoutMakesEveryComponentInOrder) {
    std::vector<std::string> names;
    for (int i = 0; i < Form->ComponentCount(); ++i) names.push_back(Form->Components(i)->Name());
    // Comparing the whole vector makes a missing, extra, renamed or reordered component fail.
    EXPECT_EQ(names, (std::vector<std::string>{"Label1", "Label2", "Image1", "Edit1", "StartBtn", "CloseBtn",
                                               "DatabaseCombo", "SpeedBtn1", "SpeedBtn2", "ProgressLabel",
                                               "BDEItems", "OpenDialog1", "FormPlacement1", "FormRegion1"}));

    for (const StoredControl& expected : kControls) {
        SCOPED_TRACE(expected.Name);
        auto* control = dynamic_cast<TControl*>(Form->FindComponent(expected.Name));
        // dynamic_cast also gives null for a component of another kind, so this guards every use
        // of control below. As a fatal assertion it ends the whole test, not just this row.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Parent(), Form.get());
        if (auto* label = dynamic_cast<TLabel*>(control)) {
            EXPECT_EQ(label->Caption(), expected.Caption);
            // Labels size themselves to their text; it must still end before the edit
            // and combo box, which start at x = 64.
            EXPECT_EQ(control->Left(), expected.Left);
            EXPECT_EQ(control->Top(), expected.Top);
            // For Label1, at x = 8, this allows a width of up to 56 where the layout stores 51,
            // which leaves room for fonts that measure a little differently.
            EXPECT_LE(control->Left() + control->Width(), 64);
        } else {
            // RECT serves here only as four integers to compare at once: its right and bottom
            // members hold the width and height, not edges.
            EXPECT_EQ((RECT{control->Left(), control->Top(), control->Width(), control->Height()}),
                      (RECT{expected.Left, expected.Top, expected.Width, expected.Height}));
        }
        if (auto* button = dynamic_cast<TBitBtn*>(control)) {
            EXPECT_EQ(button->Caption(), expected.Caption);
            EXPECT_TRUE(button->OnClick);
        }
        if (auto* windowed = dynamic_cast<TStdControl*>(control)) {
            EXPECT_EQ(windowed->TabOrder(), expected.TabOrder);
            EXPECT_EQ(windowed->Hint(), expected.Hint);
            // Hints must be switched on exactly where there is a text: true for "Browse files",
            // false for the empty hint of Edit1.
            EXPECT_EQ(windowed->ShowHint(), *expected.Hint != '\0');
        }
    }
    // Every published field was filled with the component of its name.
    EXPECT_EQ(Form->Edit1, Form->FindComponent("Edit1"));
    EXPECT_EQ(Form->FormRegion1, Form->FindComponent("FormRegion1"));
    EXPECT_EQ(Form->BDEItems, Form->FindComponent("BDEItems"));

    EXPECT_TRUE(Form->Edit1->ReadOnly());
    EXPECT_EQ(Form->Edit1->Text(), "");
    EXPECT_TRUE(Form->DatabaseCombo->Sorted());
    EXPECT_EQ(Form->DatabaseCombo->ItemHeight(), 13);
    EXPECT_EQ(Form->DatabaseCombo->Text(), "");
    EXPECT_EQ(Form->Image1->Picture().Width(), 361);
    EXPECT_EQ(Form->Image1->Picture().Height(), 25);
    EXPECT_EQ(Form->OpenDialog1->Filter, "SQL files (*.sql)|*.SQL|All files (*.*)|*.*");
    // Equality rather than a test of single bits, so an option too many fails as well as one that
    // is missing.
    EXPECT_EQ(Form->OpenDialog1->Options, unsigned(ofAllowMultiSelect | ofFileMustExist | ofEnableSizing));
    EXPECT_EQ(Form->FormPlacement1->Options, unsigned(fpPosition));
    EXPECT_TRUE(Form->FormPlacement1->UseRegistry);
    EXPECT_EQ(Form->FormRegion1->Region(), "U0,0,W,H,5,5");
    EXPECT_FALSE(Form->FormRegion1->ClientDrag());
    EXPECT_EQ(Form->Caption(), "Vextal v0.1b");
    EXPECT_EQ(Form->BorderStyle(), bsSingle);
    EXPECT_EQ(Form->Font.Name, "MS Sans Serif");
    EXPECT_EQ(Form->Font.Height, -11);
}

TEST_F(MainWindow, FormCreateCapturesTheStartDirectoryOnce) {
    EXPECT_EQ(StartDir, Dir);
    Form->FormCreate(nullptr); // the start directory follows no later change
    EXPECT_EQ(StartDir, Dir);
}

TEST_F(MainWindow, WindowIsABorderedPopupWithRoundedCorners) {
    HWND window = Form->Handle();
    // The value is WS_POPUP (0x80000000) with WS_BORDER (0x00800000) and nothing else, so there is
    // no caption bar, system menu or sizing frame. The cast keeps the low 32 bits; otherwise a
    // style with its top bit set could arrive sign-extended and compare unequal.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongPtr(window, GWL_STYLE)), 0x80800000u);
    EXPECT_EQ((RECT{Form->Left(), Form->Top(), Form->Width(), Form->Height()}), (RECT{201, 198, 360, 119}));
    // The border takes one pixel on each side: 360 - 2 = 358 across and 119 - 2 = 117 down.
    EXPECT_EQ(Form->ClientWidth(), 358);
    EXPECT_EQ(Form->ClientHeight(), 117);

    // GetWindowRgn copies the outline into a region that already exists, so a one-pixel region is
    // made to receive it. The copy belongs to the test, which deletes it at the end.
    HRGN shape = CreateRectRgn(0, 0, 1, 1);
    ASSERT_NE(GetWindowRgn(window, shape), ERROR);
    RECT box{};
    GetRgnBox(shape, &box);
    // The right and bottom edges are exclusive: the last column is 359 and the last row 118, the
    // numbers used for the points below.
    EXPECT_EQ(box, (RECT{0, 0, 360, 119}));
    // The first entry names std::pair because the element type is deduced from it; bare braces
    // alone would give the compiler nothing to deduce from.
    for (auto [x, y] : {std::pair{0, 0}, {359, 0}, {0, 118}, {359, 118}})
        EXPECT_FALSE(PtInRegion(shape, x, y)) << x << "," << y; // corners cut
    // Four points lie midway along the edges, which must not be trimmed. The fifth, (3,3), limits
    // the rounding: the cut has to end before it.
    for (auto [x, y] : {std::pair{180, 0}, {0, 60}, {359, 60}, {180, 118}, {3, 3}})
        EXPECT_TRUE(PtInRegion(shape, x, y)) << x << "," << y;
    DeleteObject(shape);
}

// A window position and a pointer offset from it. The message carries their sum: the case 201,
// 198, 25, 25 sends the screen point (226, 223).
struct HitCase {
    int Left, Top; // where the window is
    int Dx, Dy;    // the pointer, from the window's outer top-left corner
    bool AboutBox;
};

class CornerHitTest : public MainWindow, public testing::WithParamInterface<HitCase> {};

TEST_P(CornerHitTest, CornerOpensTheAboutBoxElsewhereDrags) {
    const HitCase c = GetParam();
    Form->SetLeft(c.Left);
    Form->SetTop(c.Top);
    ASSERT_EQ(Form->Left(), c.Left);
    // WM_NCHITTEST packs screen coordinates into two 16-bit halves. The handler has to read them
    // as signed: -500 travels as 65036, and taken as unsigned it would lie far to the right of the
    // corner.
    const LRESULT hit = SendMessage(Form->Handle(), WM_NCHITTEST, 0, MakeLParam(c.Left + c.Dx, c.Top + c.Dy));
    if (!c.AboutBox) {
        // HTCAPTION makes the system treat the point as a title bar, which is how a window without
        // one can be dragged.
        EXPECT_EQ(hit, HTCAPTION);
        EXPECT_TRUE(Recorder.Boxes.empty());
        return;
    }
    EXPECT_EQ(hit, HTNOWHERE);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Vextal");
    EXPECT_EQ(Recorder.Boxes[0].Icon, TMsgBoxIcon::None);
    EXPECT_EQ(Recorder.Boxes[0].Text, AboutText());
}

INSTANTIATE_TEST_SUITE_P(
    Corner, CornerHitTest,
    testing::Values(HitCase{201, 198, 25, 25, true}, HitCase{201, 198, 0, 0, true},
                    HitCase{201, 198, 25, 0, true}, HitCase{201, 198, 26, 0, false},
                    HitCase{201, 198, 0, 26, false}, HitCase{201, 198, 300, 100, false},
                    // left of and above the primary screen: signed coordinates
                    HitCase{-500, -300, 0, 0, true}, HitCase{-500, -300, 25, 25, true},
                    HitCase{-500, -300, 26, 5, false}, HitCase{-500, -300, 5, 26, false},
                    // the pointer beyond the window's left or top edge counts as the corner
                    HitCase{201, 198, -3, 10, true}));

// The system sends a hit test for each pointer movement, not only for clicks. The count of two
// pins that the form keeps no "already shown" state.
TEST_F(MainWindow, AboutBoxOpensAgainAtEveryHitTestInTheCorner) {
    const LPARAM corner = MakeLParam(Form->Left() + 3, Form->Top() + 3);
    SendMessage(Form->Handle(), WM_NCHITTEST, 0, corner);
    SendMessage(Form->Handle(), WM_NCHITTEST, 0, corner);
    EXPECT_EQ(Recorder.Boxes.size(), 2u);
}

TEST(AboutText, HasItsEightLines) {
    std::vector<std::string> lines;
    const std::string text = AboutText();
    size_t start = 0;
    // Splits at each newline. The last line has none after it and is added behind the loop, so a
    // text ending in a newline would give a ninth, empty line and fail the count.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    // Fatal, because the checks below index up to lines[7].
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Vextal 0.1beta");
    EXPECT_NE(lines[1].find("Copyright"), std::string::npos);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "If You have any questions, bugs, suggestions, contact us:");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "   web: https://vextal.example.org");
    EXPECT_EQ(lines[7], "   e-mail: vextal@example.org");
}

TEST(QuotedFileNames, NameAfterTheLastSlashInQuotationMarks) {
    EXPECT_EQ(QuotedFileNames({}), "");
    EXPECT_EQ(QuotedFileNames({"/tmp/a.sql"}), " \"a.sql\"");
    EXPECT_EQ(QuotedFileNames({"/tmp/a.sql", "/tmp/b.sql"}), " \"a.sql\" \"b.sql\"");
    // Each name takes a space, two quotation marks and five characters, which is 8, so two names
    // make 16 with no separator or trailing space besides.
    EXPECT_EQ(QuotedFileNames({"/tmp/a.sql", "/tmp/b.sql"}).size(), 16u);
    // A colon is part of a name here, and a backslash too; nothing is escaped.
    EXPECT_EQ(QuotedFileNames({"/data/C:\\old/x:y.sql"}), " \"x:y.sql\"");
    EXPECT_EQ(QuotedFileNames({"/tmp/say \"hi\".sql"}), " \"say \"hi\".sql\"");
}

TEST_F(MainWindow, ChosenFilesAreShownQuotedAndKeptWithFullPaths) {
    // The dialog has ofFileMustExist set, so the files are written before they are chosen.
    for (const char* name : {"a.sql", "b.sql", "my update.sql"}) WriteFile(Path(name), "select 1");

    ChooseFiles({"a.sql"});
    EXPECT_EQ(Form->Edit1->Text(), " \"a.sql\"");
    EXPECT_EQ(Form->OpenDialog1->Files(), (std::vector<std::string>{Path("a.sql")}));

    // A second choice replaces the first: a.sql appears once, not twice.
    ChooseFiles({"a.sql", "b.sql"});
    EXPECT_EQ(Form->Edit1->Text(), " \"a.sql\" \"b.sql\"");

    // b before m in the alphabet plays no part: the names stay in the order chosen, in the edit
    // and in Files() alike.
    ChooseFiles({"my update.sql", "a.sql"});
    EXPECT_EQ(Form->Edit1->Text(), " \"my update.sql\" \"a.sql\"");
    EXPECT_EQ(Form->OpenDialog1->Files(), (std::vector<std::string>{Path("my update.sql"), Path("a.sql")}));
}

// After a cancel the edit and the dialog's list disagree. Run goes by the list, so names still
// visible in the edit are not executed.
TEST_F(MainWindow, CancelledDialogKeepsTheNamesButRunsNothing) {
    WriteFile(Path("a.sql"), "select 1");
    ChooseFiles({"a.sql"});
    CancelFileDialog();
    EXPECT_EQ(Form->Edit1->Text(), " \"a.sql\"");
    EXPECT_TRUE(Form->OpenDialog1->Files().empty());

    const int components = Form->ComponentCount();
    Run();
    EXPECT_EQ(Form->ComponentCount(), components); // the run's query is gone again
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_FALSE(FileExists(LogPath()));
}

TEST_F(MainWindow, RunWithoutChosenFilesDoesNothing) {
    // With a script chosen, an unknown alias leads to a log entry and a warning. Silence here
    // shows that the alias does not matter when there is nothing to run.
    Form->DatabaseCombo->SetText("no such database");
    Run();
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_FALSE(FileExists(LogPath()));
}

std::vector<std::string> Items(const TComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.Items().Count(); ++i) items.push_back(combo.Items().Strings(i));
    return items;
}

TEST_F(MainWindow, ShowingListsEveryAliasSortedAndRefreshKeepsTheText) {
    Form->Show();
    std::vector<std::string> expected = DbTestSetup().SystemDsns;
    for (const std::string& dsn : DbTestSetup().UserDsns) expected.push_back(dsn);
    // Compares without regard to ASCII case, as the list is expected to sort: "alpha" comes before
    // "Beta", where a plain byte comparison would put the capital first.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return UpperCaseAscii(a) < UpperCaseAscii(b);
    });
    EXPECT_EQ(Items(*Form->DatabaseCombo), expected);

    // A text that matches no item shows that rebuilding the list neither clears the edit part nor
    // replaces it with an alias.
    Form->DatabaseCombo->SetText("typed, not listed");
    Form->SpeedBtn2->Click();
    EXPECT_EQ(Items(*Form->DatabaseCombo), expected); // rebuilt, not appended to
    EXPECT_EQ(Form->DatabaseCombo->Text(), "typed, not listed");
    EXPECT_TRUE(Recorder.Boxes.empty());
}

TEST_F(MainWindow, EngineFailureAtShowIsLoggedAndShownAndTheWindowStillOpens) {
    // The failing session has to be in place before the form is shown, since showing it is what
    // fills the alias list.
    Form->BDEItems->SetSession(&BrokenEngineSession());
    Application().SetMainForm(Form.get());
    bool visibleInLoop = false;
    // The zero timer fires only once the event loop is running, so it sees the window as the user
    // would after the failure. Terminate is what lets Run below return.
    QTimer::singleShot(0, [&] {
        visibleInLoop = IsWindowVisible(Form->Handle()) != 0;
        Application().Terminate();
    });
    Application().Run();
    // The application was given a plain pointer to a form the fixture owns, so it is cleared while
    // that form still exists.
    Application().SetMainForm(nullptr);

    EXPECT_TRUE(visibleInLoop);
    EXPECT_EQ(Form->DatabaseCombo->Items().Count(), 0);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Icon, TMsgBoxIcon::Error);
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Vextal");
    const std::vector<std::string> log = LogLines(LogPath());
    ASSERT_EQ(log.size(), 1u);
    // Logged with an empty script name: the timestamp is followed by two colons.
    EXPECT_NE(log[0].find("::" + Recorder.Boxes[0].Text), std::string::npos) << log[0];
}

TEST_F(MainWindow, PositionIsSavedOnCloseAndRestoredAtTheNextShow) {
    const std::string ini = Dir + "/placement.ini";
    Form->Show();
    EXPECT_EQ((POINT{Form->Left(), Form->Top()}), (POINT{201, 198})); // nothing stored yet
    Form->SetLeft(300);
    Form->SetTop(250);
    Form->CloseBtn->Click();
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));
    ASSERT_TRUE(FileExists(ini));

    // The new form is created before reset destroys the old one, so both exist for a moment.
    Form.reset(Create<TForm1>(nullptr));
    // Has to come before Show, which is when the stored position is applied.
    Form->FormPlacement1->SetIniFileName(ini);
    EXPECT_EQ((POINT{Form->Left(), Form->Top()}), (POINT{201, 198})); // the layout's until shown
    Form->Show();
    EXPECT_EQ((POINT{Form->Left(), Form->Top()}), (POINT{300, 250}));
    // FormPlacement1 has only fpPosition set, so the size is not restored along with the position.
    EXPECT_EQ(Form->Width(), 360); // the size stays the layout's
    EXPECT_EQ(Form->Height(), 119);
}

} // namespace
