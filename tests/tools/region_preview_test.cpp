#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

Outcome RunPreview(const std::vector<std::string>& args) {
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    QProcess process;
    process.start(QStringLiteral(REGION_PREVIEW), arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << "region-preview did not finish";
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

struct Case {
    const char* What;
    std::vector<std::string> Args;
    int ExitCode;
    std::string Out;
    std::string Err;
};

void ExpectOutcomes(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Outcome outcome = RunPreview(c.Args);
        EXPECT_EQ(outcome.ExitCode, c.ExitCode);
        EXPECT_EQ(outcome.Out, c.Out);
        EXPECT_EQ(outcome.Err, c.Err);
    }
}

TEST(RegionPreview, PrintsRectanglesAndErrors) {
    const std::vector<Case> cases = {
        {"the main window", {"U0,0,W,H,5,5"}, 0, "1 0 359 1\n0 1 360 118\n1 118 359 119\n", ""},
        {"lines separated by \\n",
         {"--window", "100,50", "R0,0,W,H\\nD\\nR10,10,90,40"},
         0,
         "0 0 100 10\n0 10 10 40\n90 10 100 40\n0 40 100 50\n",
         ""},
        {"client area and tool-window caption",
         {"--window", "200,100", "--client", "4,27,192,69", "--border-style", "bsToolWindow",
          "--small-caption-height", "15", "RX,Y,R,B"},
         0,
         "4 12 196 96\n",
         ""},
        {"the caption height given", {"--caption-height", "30", "R0,Y+40,1,Y+41"}, 0, "0 11 1 12\n", ""},
        {"an external region with an extent",
         {"--ext", "logo=R0,0,40,20:60,-1", "TCC100,50,Logo"},
         0,
         "70 40 110 60\n",
         ""},
        {"a missing external region goes on",
         {"TLT1,2,nosuch\\nR0,0,2,2"},
         0,
         "0 0 2 2\n",
         "External region NOSUCH not found\n"},
        {"an external region sees only earlier ones",
         {"--ext", "a=TLT0,0,a", "TLT5,5,A"},
         0,
         "NULL\n",
         "External region A not found\n"},
        {"no region", {"A\\n{\\n}"}, 0, "NULL\n", ""},
        {"an empty region prints nothing", {"R5,5,5,9"}, 0, "", ""},
        {"translation error",
         {"R0,0,W,H\\nR 1,2,3,4"},
         1,
         "",
         "ECannotTranslate: Syntax error in position 1 in line 2\n"},
        {"division by zero", {"E0,0,W/0,H"}, 1, "", "EDivByZero: Division by zero\n"},
        {"missing file",
         {"@/nonexistent/region.txt"},
         1,
         "",
         "EFOpenError: Cannot open file \"/nonexistent/region.txt\". No such file or directory\n"},
    };
    ExpectOutcomes(cases);
}

// The client area a border style leaves, as a form with that style has it: frame and
// caption from the border style and the caption heights; a client area given outright
// wins; with no border style given, a one-pixel border.
TEST(RegionPreview, TheClientAreaFollowsTheBorderStyle) {
    const std::vector<Case> cases = {
        {"single", {"--window", "200,100", "--border-style", "bsSingle", "RX,C,R,B"}, 0, "3 22 197 97\n", ""},
        {"none", {"--window", "200,100", "--border-style", "bsNone", "RX,C,R,B"}, 0, "0 0 200 100\n", ""},
        {"sizeable tool window",
         {"--window", "200,100", "--border-style", "bsSizeToolWin", "RX,C,R,B"},
         0,
         "4 19 196 96\n",
         ""},
        {"the caption height given",
         {"--window", "200,100", "--caption-height", "30", "--border-style", "bsDialog", "RX,Y,R,B"},
         0,
         "3 3 197 97\n",
         ""},
        {"the client area given wins",
         {"--window", "200,100", "--border-style", "bsSizeable", "--client", "1,1,10,10", "RX,C,R,B"},
         0,
         "1 1 11 11\n",
         ""},
        {"no border style given", {"--window", "200,100", "RX,C,R,B"}, 0, "1 1 199 99\n", ""},
    };
    ExpectOutcomes(cases);
}

TEST(RegionPreview, APictureThatCannotBeWrittenSaysWhy) {
    ExpectOutcomes(
        {{"no such folder",
          {"--png", "/nonexistent/region.png", "R0,0,5,5"},
          1,
          "",
          "EInOutError: I/O error 2: Cannot write /nonexistent/region.png (No such file or directory)\n"}});
}

TEST(RegionPreview, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"--window", "10"},
                                                 {"--border-style", "bsRound", "R0,0,1,1"},
                                                 {"--frobnicate", "R0,0,1,1"},
                                                 {"R0,0,1,1", "R0,0,2,2"},
                                                 {"--scale", "0", "R0,0,1,1"},
                                                 {"--scale", "33", "R0,0,1,1"},
                                                 {"--window", "600,10", "--scale", "28", "R0,0,1,1"}}) {
        const Outcome outcome = RunPreview(args);
        EXPECT_EQ(outcome.ExitCode, 2);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_NE(outcome.Err.find("usage: region-preview"), std::string::npos);
    }
}

TEST(RegionPreview, ReadsFilesWithEitherLineEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("region.txt").toStdString();
    std::ofstream(path, std::ios::binary) << "r0,0,20,20\r\nd\n{\r\nR5,5,15,15\n}\n";
    const Outcome outcome = RunPreview({"@" + path});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Out, "0 0 20 5\n0 5 5 15\n15 5 20 15\n0 15 20 20\n");
    EXPECT_EQ(outcome.Err, "");
}

// LF and CR LF end a line, also mixed and with a CR before them; a lone CR does not
// (it stays part of its line), and empty lines still count for the line number.
TEST(RegionPreview, LineEndsInFiles) {
    const std::string square = "0 0 20 5\n0 5 5 15\n15 5 20 15\n0 15 20 20\n";
    const std::vector<Case> cases = {
        {"LF", {"R0,0,20,20\nD\nR5,5,15,15\n"}, 0, square, ""},
        {"CR LF", {"R0,0,20,20\r\nD\r\nR5,5,15,15\r\n"}, 0, square, ""},
        {"no line end at the end", {"R0,0,20,20\r\nD\nR5,5,15,15"}, 0, square, ""},
        {"CR CR LF", {"R0,0,20,20\r\r\nD\r\r\nR5,5,15,15\r\r\n"}, 0, square, ""},
        {"lone CR",
         {"R0,0,20,20\rD\rR5,5,15,15"},
         1,
         "",
         "ECannotTranslate: Invalid number of parameters in line 1\n"},
        {"LF CR", {"R0,0,20,20\n\rD"}, 1, "", "ECannotTranslate: Unknown command in line 2\n"},
        {"empty lines", {"R0,0,20,20\n\n\r\nQ"}, 1, "", "ECannotTranslate: Unknown command in line 4\n"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("region.txt").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.Args[0];
        const Outcome outcome = RunPreview({"@" + path});
        EXPECT_EQ(outcome.ExitCode, c.ExitCode);
        EXPECT_EQ(outcome.Out, c.Out);
        EXPECT_EQ(outcome.Err, c.Err);
    }
}

// Named regions naming earlier ones, each used twice. Every use gets its own copy of the
// region (placed on its own); each named region is built once, at its first use, as a
// kept external region is, so a message of building it shows once. Exit status 0 also
// says that no region was leaked.
TEST(RegionPreview, ChainedNamedRegionsAreBuiltOnceAndCopiedForEachUse) {
    const Outcome outcome = RunPreview({"--ext", "base=R0,0,10,10",                 //
                                        "--ext", "pair=TLT0,0,BASE\\nTLT20,0,base", //
                                        "--ext", "quad=TLT0,0,PAIR\\nTLT0,20,Pair", //
                                        "--ext", "ghost=TLT0,0,nosuch\\nR0,0,1,1",  //
                                        "TLT100,0,QUAD\\nTLT0,0,GHOST\\nTLT0,50,ghost"});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Out, "0 0 1 1\n"
                           "100 0 110 1\n120 0 130 1\n100 1 110 10\n120 1 130 10\n"
                           "100 20 110 30\n120 20 130 30\n"
                           "0 50 1 51\n");
    EXPECT_EQ(outcome.Err, "External region NOSUCH not found\n");
}

TEST(RegionPreview, DrawsTheRegionGreyOnAHatchedWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("window.png");
    const Outcome outcome = RunPreview({"--png", png.toStdString(), "U0,0,W,H,5,5"});
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(360, 119));
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(image.pixel(180, 60), grey);
    EXPECT_EQ(image.pixel(1, 0), grey);
    EXPECT_EQ(image.pixel(359, 1), grey);
    // The cut corners show the hatching: black on its lines, white between them.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(359, 118), qRgb(255, 255, 255));
}

// Enlarged, each window pixel is a square of picture pixels, while the hatch outside stays
// one picture pixel fine; the guides outline the client area and the caption bar above it
// on the picture pixels just inside their edges.
TEST(RegionPreview, EnlargesThePictureAndOutlinesClientAndCaption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("window.png");
    const Outcome outcome =
        RunPreview({"--png", png.toStdString(), "--window", "12,10", "--client", "2,5,8,4",
                    "--caption-height", "3", "--scale", "4", "--guides", "R0,0,1,1\\nR5,0,6,1"});
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Err;
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(48, 40));
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0), blue = qRgb(0x00, 0x50, 0xD0), orange = qRgb(0xE0, 0x70, 0x00);
    // Window pixel (0, 0) fills picture pixels 0..3 both ways; (1, 0) is outside.
    for (const QPoint p : {QPoint(0, 0), QPoint(3, 3), QPoint(0, 3)})
        EXPECT_EQ(image.pixel(p), grey) << p.x() << "," << p.y();
    EXPECT_NE(image.pixel(4, 1), grey);
    // The hatch: black on the diagonals of picture pixels, white between them.
    EXPECT_EQ(image.pixel(44, 4), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(45, 4), qRgb(255, 255, 255));
    // The caption bar (2, 2)-(10, 5): its top edge on picture row 8, from column 8 to 39.
    EXPECT_EQ(image.pixel(8, 8), orange);
    EXPECT_EQ(image.pixel(39, 8), orange);
    EXPECT_NE(image.pixel(40, 8), orange);
    EXPECT_NE(image.pixel(20, 7), orange);
    // The client area (2, 5)-(10, 9): left edge on column 8, bottom edge on row 35.
    EXPECT_EQ(image.pixel(8, 30), blue);
    EXPECT_EQ(image.pixel(20, 35), blue);
    EXPECT_NE(image.pixel(20, 36), blue);
    // The second line's pixel (5, 0) is the square from column 20.
    EXPECT_EQ(image.pixel(21, 1), grey);
}

} // namespace
