// The editor's model against the real thing: a form of the same size and border style
// with a TFormRegion gets the region the editor shows, and a copied form property reads
// back, through the form reader, as the description.
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document.h"
#include "evaluation.h"
#include "form1_classes.h"
#include "form_region.h"
#include "model_test_support.h"
#include "simulated_window.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/form_reader.h"
#include "vcl/published.h"

namespace {

// Adds an initialized application to the model fixture, because the tests here create real forms
// as well as evaluating descriptions.
class FormAgreementTest : public ModelTest {
protected:
    void SetUp() override {
        Application().Initialize();
        ModelTest::SetUp();
    }
};

// Each border style runs the description twice, through a TFormRegion on a form and through
// Evaluation. Size, client area and frame are compared before the regions, so a mismatch in the
// variables shows up by itself and not only as differing rectangles.
TEST_F(FormAgreementTest, EveryBorderStyleGivesTheRegionAFormGets) {
    // Every variable of the language, each in a shape of its own.
    const Document document = Document::fromDescription(
        Lines({"RX,C,X+3,C+3", "RR-3,B-3,R,B", "E0,Y,W/2,C", "L0,H,W,H-4,W/3,H/2", "U2,2,W-2,H-2,7,5", "X"}));
    for (TFormBorderStyle style : kBorderStyles) {
        SCOPED_TRACE(std::string(BorderStyleName(style)));
        SimulatedWindow window;
        // 173 and 91 leave remainders in W/2, W/3 and H/2 (86.5, 57.67 and 45.5), so both sides
        // must also agree on rounding.
        window.width = 173;
        window.height = 91;
        window.borderStyle = style;

        ComponentPtr<TForm> form(Create<TForm>(nullptr));
        form->SetBorderStyle(style);
        form->SetBounds(30, 20, window.width, window.height);
        form->HandleNeeded();
        // The form owns the region component, so it needs no release of its own.
        TFormRegion* region = Create<TFormRegion>(form.get());
        region->SetRegion(document.description());

        // Fatal, since W and H would differ between the two sides and the comparisons below would
        // mean nothing.
        ASSERT_EQ(form->Width(), window.width);
        ASSERT_EQ(form->Height(), window.height);
        const RECT client = window.clientRect();
        // ClientOrigin is in screen coordinates and clientRect counts from the window's corner,
        // hence the subtraction. With a frame of 4 and a caption of 19, a form at (30, 20) has its
        // client origin at (34, 43), which gives (4, 23).
        EXPECT_EQ(form->ClientOrigin().x - form->Left(), client.left);
        EXPECT_EQ(form->ClientOrigin().y - form->Top(), client.top);
        EXPECT_EQ(form->ClientWidth(), client.right - client.left);
        EXPECT_EQ(form->ClientHeight(), client.bottom - client.top);
        const FrameMetrics frame = form->Frame();
        EXPECT_EQ(frame.FrameX, window.frameX());
        EXPECT_EQ(frame.FrameY, window.frameY());
        EXPECT_EQ(frame.Caption, window.captionBarHeight());

        Evaluation evaluation;
        evaluation.evaluate(document, window);
        ASSERT_FALSE(evaluation.error());
        // The vectors must match in order as well as content; GDI lists a region's rectangles from
        // top to bottom, then left to right.
        EXPECT_EQ(evaluation.boxes(), GetRegionRects(region->Rgn()));
    }
}

// region-preview, told only the window's size and border style, reads the description as
// the editor does (and so as the form does, above).
TEST_F(FormAgreementTest, RegionPreviewGivesTheRegionTheEditorShowsForEveryBorderStyle) {
    // Keep these lines and the window size equal to those of the test above, or the preview is no
    // longer tied to what a form gets.
    const std::vector<std::string> lines = {"RX,C,X+3,C+3",       "RR-3,B-3,R,B",     "E0,Y,W/2,C",
                                            "L0,H,W,H-4,W/3,H/2", "U2,2,W-2,H-2,7,5", "X"};
    Document document;
    document.setLines(lines);
    // Its lines separated by a literal \n, as region-preview reads an argument.
    QStringList argumentLines;
    for (const std::string& line : lines) argumentLines << QString::fromStdString(line);
    const QString argument = argumentLines.join(QStringLiteral("\\n"));
    for (TFormBorderStyle style : kBorderStyles) {
        SCOPED_TRACE(std::string(BorderStyleName(style)));
        SimulatedWindow window;
        window.width = 173;
        window.height = 91;
        window.borderStyle = style;
        Evaluation evaluation;
        evaluation.evaluate(document, window);
        ASSERT_FALSE(evaluation.error());

        QProcess preview;
        // The size is written out here and must follow window.width and window.height. Passing a
        // list keeps the description one argument without any shell quoting.
        preview.start(
            QStringLiteral(REGION_PREVIEW),
            {QStringLiteral("--window"), QStringLiteral("173,91"), QStringLiteral("--border-style"),
             QString::fromLatin1(BorderStyleName(style).data(), qsizetype(BorderStyleName(style).size())),
             argument});
        // Also false when the program could not be started, not only after 30 seconds.
        ASSERT_TRUE(preview.waitForFinished(30000));
        ASSERT_EQ(preview.exitCode(), 0) << preview.readAllStandardError().toStdString();
        std::vector<RECT> printed;
        // A rectangle is a row of four numbers. The empty piece after the last line break splits
        // into a single value and is skipped.
        for (const QByteArray& row : preview.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> values = row.split(' ');
            if (values.size() == 4)
                printed.push_back(
                    RECT{values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt()});
        }
        EXPECT_EQ(printed, evaluation.boxes());
    }
}

TEST_F(FormAgreementTest, ACopiedFormPropertyReadsBackAsTheDescription) {
    // Covers quotes, a backslash, a tab, a two-byte UTF-8 letter and empty lines, the last one at
    // the very end where it is easily lost.
    const std::vector<std::vector<std::string>> descriptions = {
        {"U0,0,W,H,5,5"},
        {"R0,0,W,H", "D", "{", "E10,10,50,50", "X", "E30,10,70,50", "}"},
        {"R0,0,W,H 'quoted' \\ back\tslash", "E0,0,W,H \xC3\xA4rger"},
        {"R0,0,W,H", "", "X", ""},
    };
    for (const std::vector<std::string>& lines : descriptions) {
        Document document;
        document.setLines(lines);
        SCOPED_TRACE(document.description());
        const std::string stored = "object Form1: TForm\n"
                                   "  object FormRegion1: TFormRegion\n"
                                   "    " +
                                   document.copyAsFormProperty() +
                                   "\n"
                                   "  end\n"
                                   "end\n";
        // A fresh form for each description, so that FormRegion1 is found only if this text
        // created it.
        ComponentPtr<TForm> form(Create<TForm>(nullptr));
        TPublished published;
        try {
            ReadForm(*form, stored, Form1ClassRegistry(), published);
        } catch (const Exception& e) {
            // A description that fails to translate still was read; only its region is missing.
            ADD_FAILURE() << e.ClassName() << ": " << e.Message();
        }
        const auto* region = dynamic_cast<TFormRegion*>(form->FindComponent("FormRegion1"));
        // Null if the component is missing or has another class; the dereference below depends on
        // this check.
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->Region(), document.description());
    }
}

} // namespace
