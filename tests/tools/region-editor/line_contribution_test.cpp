#include "line_contribution.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "document.h"
#include "model_test_support.h"
#include "named_regions.h"

namespace {

class LineContributionTest : public ModelTest {
protected:
    // 40 x 30 with no border: every variable is a plain edge.
    LineContributionTest() {
        Window.width = 40;
        Window.height = 30;
        Window.borderStyle = bsNone;
    }
    SimulatedWindow Window;
};

struct ContributionCase {
    const char* what;
    std::vector<std::string> lines;
    size_t line;
    std::vector<RECT> added;
    std::vector<RECT> removed;
    bool valid = true;
};

Document DocumentOf(const std::vector<std::string>& lines) {
    Document document;
    document.setLines(lines);
    return document;
}

TEST_F(LineContributionTest, WhatALineAddsAndRemoves) {
    const std::vector<ContributionCase> cases = {
        {"a shape ORed onto another adds what only it covers",
         {"R0,0,20,20", "R10,0,30,20"},
         1,
         {{20, 0, 30, 20}},
         {}},
        {"a shape after D takes its overlap out",
         {"R0,0,20,20", "D", "R10,0,30,20"},
         2,
         {},
         {{10, 0, 20, 20}}},
        {"a shape after X adds where it is alone and removes where it overlaps",
         {"R0,0,20,20", "X", "R10,0,30,20"},
         2,
         {{20, 0, 30, 20}},
         {{10, 0, 20, 20}}},
        {"a shape after A removes everything outside it",
         {"R0,0,20,20", "A", "R10,5,30,15"},
         2,
         {},
         {{0, 0, 20, 5}, {0, 5, 10, 15}, {0, 15, 20, 20}}},
        // The shape is ORed into the block, but the block is cut from the window: the
        // shape removes pixels from the outline.
        {"a shape inside a block acts through the block's operation",
         {"R0,0,40,30", "D", "{", "R0,0,20,20", "R10,0,30,20", "}"},
         4,
         {},
         {{20, 0, 30, 20}}},
        // Without "D" the second shape is ORed: the operation line removes what it cut.
        {"an operation line", {"R0,0,20,20", "D", "R10,0,30,20"}, 1, {}, {{10, 0, 30, 20}}},
        // Without the first shape the second one is the level's first and is taken whole,
        // the "D" before it notwithstanding.
        {"the first shape of the description",
         {"R0,0,20,20", "D", "R10,0,30,20"},
         0,
         {{0, 0, 10, 20}},
         {{10, 0, 30, 20}}},
        {"the only shape, after an operation: without it there is no region",
         {"X", "R0,0,10,10"},
         1,
         {{0, 0, 10, 10}},
         {}},
        {"no region with or without the line", {"O", "{", "}"}, 0, {}, {}},
        {"a shape hidden under an earlier one changes nothing", {"R0,0,20,20", "R5,5,10,10"}, 1, {}, {}},
        {"an empty line", {"R0,0,10,10", ""}, 1, {}, {}},
        // A block left open at the end is dropped with what it holds.
        {"a closing brace", {"R0,0,40,30", "D", "{", "R0,0,20,20", "}"}, 4, {}, {{0, 0, 20, 20}}},
        {"an opening brace: without it the closing one fails",
         {"R0,0,40,30", "D", "{", "R0,0,20,20", "}"},
         2,
         {},
         {},
         false},
        {"a description that fails elsewhere", {"R0,0,20,20", "R 5,5,20,20"}, 0, {}, {}, false},
        {"the failing line itself: the description fails with it",
         {"R0,0,20,20", "R 5,5,20,20"},
         1,
         {},
         {},
         false},
        {"a division by zero", {"R0,0,W,H", "R0,0,W/(H-H),H"}, 0, {}, {}, false},
    };
    for (const ContributionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LineContribution contribution = lineContribution(DocumentOf(c.lines), c.line, Window);
        EXPECT_EQ(contribution.valid, c.valid);
        EXPECT_EQ(contribution.added, c.added);
        EXPECT_EQ(contribution.removed, c.removed);
    }
}

TEST_F(LineContributionTest, ReadsTheWindowAndTheNamedRegions) {
    // The window's variables: the same line contributes differently at another size.
    const Document document = DocumentOf({"R0,0,W,H", "D", "R0,0,W,10"});
    EXPECT_EQ(lineContribution(document, 2, Window).removed, (std::vector<RECT>{{0, 0, 40, 10}}));
    Window.width = 50;
    EXPECT_EQ(lineContribution(document, 2, Window).removed, (std::vector<RECT>{{0, 0, 50, 10}}));

    // A named region from a picture given by a relative path, found in the base folder:
    // a 2 x 2 black mask cut out at (5, 5).
    QImage mask(2, 2, QImage::Format_Mono);
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.fill(1);
    ASSERT_TRUE(mask.save(QString::fromStdString((Folder() / "dot.png").string())));
    Document named = DocumentOf({"R0,0,20,20", "D", "TLT5,5,Dot"});
    named.namedRegions().items.push_back(NamedRegion{"Dot", NamedRegion::Source::Picture, "", "dot.png"});
    // The dot cut out by its own line, and by the "D" (both evaluations use the picture).
    for (size_t line : {1u, 2u}) {
        SCOPED_TRACE(line);
        const LineContribution contribution = lineContribution(named, line, Window, Folder());
        EXPECT_TRUE(contribution.valid);
        EXPECT_TRUE(contribution.added.empty());
        EXPECT_EQ(contribution.removed, (std::vector<RECT>{{5, 5, 7, 7}}));
        // Elsewhere the picture cannot be read: the description fails.
        EXPECT_FALSE(lineContribution(named, line, Window, Folder() / "elsewhere").valid);
    }
}

TEST_F(LineContributionTest, ALineOutsideTheDocumentThrows) {
    const Document document = DocumentOf({"R0,0,20,20", "R10,0,30,20"});
    EXPECT_THROW(lineContribution(document, 2, Window), std::out_of_range);
    EXPECT_THROW(lineContribution(document, SIZE_MAX, Window), std::out_of_range);
    EXPECT_THROW(lineContribution(Document(), 1, Window), std::out_of_range);
}

} // namespace
