// TFormPlacement on a real form read from a form file: restore before OnShow, save on
// close and destroy, and every way a stored position is not used.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "rx/form_placement.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/form_reader.h"
#include "vcl/standard_classes.h"

namespace {

// The main window's shape: bsSingle, layout position 201, 198.
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner) : TForm(owner) {
        Published.Field("FormPlacement1", FormPlacement1);
        Published.Method("FormShow", [this](TComponent*) { ShownAt.push_back({Left(), Top()}); });
    }
    const char* ClassName() const noexcept override { return "TForm1"; }
    TPublished Published;
    TFormPlacement* FormPlacement1 = nullptr;
    std::vector<std::pair<int, int>> ShownAt;
};

const char* const kLayout = R"(object Form1: TForm1
  Left = 201
  Top = 198
  BorderStyle = bsSingle
  ClientHeight = 117
  ClientWidth = 358
  OnShow = FormShow
  object FormPlacement1: TFormPlacement
    Options = [fpPosition]
    UseRegistry = True
  end
end
)";

struct Placement : testing::Test {
    // Reads a new form whose placement uses fileName; closeQuery is the form's own
    // close-query handler, there before the placement takes the events over.
    ComponentPtr<TForm1> MakeForm(const QString& fileName, TCloseQueryEvent closeQuery = {},
                                  const std::string& layout = kLayout) {
        ComponentPtr<TForm1> form(Create<TForm1>(nullptr));
        form->OnCloseQuery = std::move(closeQuery);
        TClassRegistry registry = StandardClassRegistry();
        RegisterFormPlacement(registry);
        // Restoring happens at show, so the file name may follow the reading.
        ReadForm(*form, layout, registry, form->Published);
        form->FormPlacement1->SetIniFileName(fileName.toStdString());
        return form;
    }
    void Store(const QString& text) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    Placement() {
        Application().OnException = [this](TComponent*, const std::exception& e) {
            handled.push_back(e.what());
        };
    }
    ~Placement() override { Application().OnException = nullptr; }

    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("vextal.ini"));
    std::vector<std::string> handled;
};

TEST_F(Placement, RestoresBeforeTheFormsOwnOnShowKeepingTheSize) {
    Store("[TForm1]\nLeft=300\nTop=250\nWidth=999\nHeight=999\nPixelsPerInch=96\n");
    auto form = MakeForm(ini);
    const int width = form->Width(), height = form->Height();
    form->Show();
    EXPECT_EQ(form->ShownAt, (std::vector<std::pair<int, int>>{{300, 250}}));
    EXPECT_EQ(form->Left(), 300);
    EXPECT_EQ(form->Top(), 250);
    EXPECT_EQ(form->Width(), width); // bsSingle: the size stays the layout's
    EXPECT_EQ(form->Height(), height);
    EXPECT_TRUE(handled.empty());
}

// Runs with QT_SCALE_FACTOR=1.25 as its own ctest entry (the scale is fixed per
// process): a 120 PPI desktop, on which Qt scales the layout by 1.25.
TEST_F(Placement, AtAnotherScaleAPositionStoredAt96IsIgnoredAndTheSettingIsRecorded) {
    if (qgetenv("QT_SCALE_FACTOR") != "1.25") GTEST_SKIP() << "runs with QT_SCALE_FACTOR=1.25";
    Store("[TForm1]\nLeft=300\nTop=250\nPixelsPerInch=96\n");
    {
        auto form = MakeForm(ini);
        form->Show();
        EXPECT_NE(form->ShownAt, (std::vector<std::pair<int, int>>{{300, 250}}));
        form->Close();
    }
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value("TForm1/PixelsPerInch").toInt(), 120);
}

TEST_F(Placement, SavesOnCloseAndTheNextRunFindsIt) {
    {
        auto form = MakeForm(ini);
        form->Show();
        form->SetBounds(123, 77, form->Width(), form->Height());
        form->Close();
    }
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value("TForm1/Left").toInt(), 123);
    EXPECT_EQ(settings.value("TForm1/Top").toInt(), 77);
    EXPECT_EQ(settings.value("TForm1/PixelsPerInch").toInt(), 96);
    auto next = MakeForm(ini);
    next->Show();
    EXPECT_EQ(next->ShownAt, (std::vector<std::pair<int, int>>{{123, 77}}));
}

struct IgnoredCase {
    const char* name;
    const char* text;
};

class IgnoredPositions : public Placement, public testing::WithParamInterface<IgnoredCase> {};

// The layout's position is used, and closing saves it without any error box, whatever
// the file held before.
TEST_P(IgnoredPositions, LeaveTheLayoutsPosition) {
    Store(GetParam().text);
    {
        auto form = MakeForm(ini);
        form->Show();
        EXPECT_EQ(form->ShownAt, (std::vector<std::pair<int, int>>{{201, 198}}));
        form->Close();
    }
    EXPECT_EQ(handled, std::vector<std::string>{});
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value("TForm1/Left").toString().toStdString(), "201");
    EXPECT_EQ(settings.value("TForm1/Top").toString().toStdString(), "198");
}

INSTANTIATE_TEST_SUITE_P(
    Table, IgnoredPositions,
    testing::Values(
        IgnoredCase{"OtherPixelsPerInch", "[TForm1]\nLeft=300\nTop=250\nPixelsPerInch=120\n"},
        IgnoredCase{"NoPixelsPerInch", "[TForm1]\nLeft=300\nTop=250\n"},
        IgnoredCase{"OtherFormClass", "[TForm2]\nLeft=300\nTop=250\nPixelsPerInch=96\n"},
        IgnoredCase{"NotANumber", "[TForm1]\nLeft=three hundred\nTop=250\nPixelsPerInch=96\n"},
        IgnoredCase{"Garbage", "\x01\x02[[[\xff\xfe=\n=\n[TForm1\nLeft"}, IgnoredCase{"EmptyFile", ""},
        IgnoredCase{"OnNoScreen", "[TForm1]\nLeft=10000\nTop=10000\nPixelsPerInch=96\n"},
        IgnoredCase{"LeftOfEveryScreen", "[TForm1]\nLeft=-5000\nTop=100\nPixelsPerInch=96\n"},
        IgnoredCase{"OnlyAStripOnScreen", "[TForm1]\nLeft=-355\nTop=100\nPixelsPerInch=96\n"},
        IgnoredCase{"NearTheIntegerLimit", "[TForm1]\nLeft=2147483600\nTop=2147483600\nPixelsPerInch=96\n"},
        IgnoredCase{"MostNegative", "[TForm1]\nLeft=-2147483648\nTop=-2147483648\nPixelsPerInch=96\n"},
        IgnoredCase{"BeyondTheIntegersWrapping", "[TForm1]\nLeft=4294967496\nTop=250\nPixelsPerInch=96\n"}),
    [](const testing::TestParamInfo<IgnoredCase>& info) { return std::string(info.param.name); });

// Enough of the window to grab it (32 pixels each way) is on the screen.
TEST_F(Placement, PartlyVisiblePositionIsRestored) {
    const int width = MakeForm(ini)->Width();
    for (const std::pair<int, int>& at : {std::pair{-100, -20}, std::pair{32 - width, 100}}) {
        Store(QStringLiteral("[TForm1]\nLeft=%1\nTop=%2\nPixelsPerInch=96\n").arg(at.first).arg(at.second));
        auto form = MakeForm(ini);
        form->Show();
        EXPECT_EQ(form->ShownAt, (std::vector<std::pair<int, int>>{at}));
    }
}

TEST_F(Placement, MissingFileMeansNoStoredPosition) {
    auto form = MakeForm(dir.filePath(QStringLiteral("never-written.ini")));
    form->Show();
    EXPECT_EQ(form->ShownAt, (std::vector<std::pair<int, int>>{{201, 198}}));
}

TEST_F(Placement, FileIsNamedAfterTheExecutable) {
    const std::string config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    EXPECT_EQ(DefaultIniFileName("/usr/bin/vextal"), config + "/vextal.ini");
    EXPECT_EQ(DefaultIniFileName("/opt/Vextal.exe"), config + "/Vextal.ini");
    EXPECT_EQ(DefaultIniFileName(), config + "/form_placement_tests.ini");
}

TEST_F(Placement, RenamedExecutableFindsNoPosition) {
    {
        auto form = MakeForm(QString::fromStdString(DefaultIniFileName("/usr/bin/vextal")));
        form->Show();
        form->SetBounds(150, 160, form->Width(), form->Height());
        form->Close();
    }
    auto renamed = MakeForm(QString::fromStdString(DefaultIniFileName("/usr/bin/vextal-old")));
    renamed->Show();
    EXPECT_EQ(renamed->ShownAt, (std::vector<std::pair<int, int>>{{201, 198}}));
    auto same = MakeForm(QString::fromStdString(DefaultIniFileName("/usr/bin/vextal")));
    same->Show();
    EXPECT_EQ(same->ShownAt, (std::vector<std::pair<int, int>>{{150, 160}}));
}

TEST_F(Placement, SavesOnlyAfterARestoreWasAttempted) {
    {
        auto form = MakeForm(ini);
        form->Close(); // never shown: no restore, so nothing is saved
    }
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(Placement, SavesOnDestroyWhenNotClosed) {
    {
        auto form = MakeForm(ini);
        form->Show();
        form->SetBounds(40, 50, form->Width(), form->Height());
    } // freed without a close
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value("TForm1/Left").toInt(), 40);
    EXPECT_EQ(settings.value("TForm1/Top").toInt(), 50);
}

TEST_F(Placement, RefusedCloseSavesNothing) {
    int asked = 0;
    auto form = MakeForm(ini, [&](TComponent*, bool& canClose) {
        ++asked;
        canClose = false;
    });
    form->Show();
    form->Close();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

TEST_F(Placement, SaveErrorReachesTheApplicationAndCloseGoesOn) {
    // A directory where the file should be written cannot be made: its parent is a file.
    Store("not a directory");
    const QString unwritable = ini + QStringLiteral("/sub/vextal.ini");
    auto form = MakeForm(unwritable);
    form->Show();
    form->Close();
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(handled,
              (std::vector<std::string>{"Cannot save the window position to " + unwritable.toStdString()}));
}

// A sizeable form takes the stored size too, but only a size a window can have.
TEST_F(Placement, SizeableFormKeepsItsLayoutSizeForSizesOutOfRange) {
    std::string sizeable = kLayout;
    sizeable.replace(sizeable.find("bsSingle"), 8, "bsSizeable");
    struct {
        const char* text;
        int width, height; // 0: the layout's
    } cases[] = {
        {"Width=400\nHeight=150\n", 400, 150},
        {"Width=2147483600\nHeight=2147483600\n", 0, 0},
        {"Width=-2147483648\nHeight=150\n", 0, 0},
        {"Width=0\nHeight=0\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Store(QStringLiteral("[TForm1]\nLeft=300\nTop=250\nPixelsPerInch=96\n") +
              QString::fromLatin1(c.text));
        auto form = MakeForm(ini, {}, sizeable);
        const int width = form->Width(), height = form->Height();
        form->Show();
        EXPECT_EQ(form->ShownAt, (std::vector<std::pair<int, int>>{{300, 250}}));
        EXPECT_EQ(form->Width(), c.width ? c.width : width);
        EXPECT_EQ(form->Height(), c.height ? c.height : height);
    }
    EXPECT_TRUE(handled.empty());
}

// A file that cannot be read cannot be replaced either (a directory of that name here:
// the tests run as root, for whom permission bits stop nothing). The form opens where
// its layout puts it, and the failed save is reported once, not again on destroy.
TEST_F(Placement, UnreadableFileIsReportedOnceOnClose) {
    ASSERT_TRUE(QDir().mkdir(ini));
    {
        auto form = MakeForm(ini);
        form->Show();
        EXPECT_EQ(form->ShownAt, (std::vector<std::pair<int, int>>{{201, 198}}));
        form->Close();
        EXPECT_FALSE(IsWindowVisible(form->Handle()));
    }
    EXPECT_EQ(handled, (std::vector<std::string>{"Cannot save the window position to " + ini.toStdString()}));
}

TEST_F(Placement, GivesTheEventsBackWhenFreedFirst) {
    auto form = MakeForm(ini);
    form->FormPlacement1->Free();
    form->Show();
    EXPECT_EQ(form->ShownAt, (std::vector<std::pair<int, int>>{{201, 198}}));
    form->Close();
    EXPECT_FALSE(QFile::exists(ini));
}

} // namespace
