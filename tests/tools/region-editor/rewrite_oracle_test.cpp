// Rewriting checked against the language itself: whatever the editor writes into a line
// must evaluate to what the mouse asked for, whatever the window and the anchors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "description_line.h"
#include "edit_commands.h"
#include "evaluation.h"
#include "gdi/owned_region.h"
#include "model_test_support.h"

namespace {

using RewriteOracleTest = ModelTest;

// A new seed each run; set VEXTAL_REWRITE_SEED to rerun one. The seed is printed first, so
// that even a run that crashes can be replayed.
TEST_F(RewriteOracleTest, RewrittenFieldsEvaluateToTheValuesAskedFor) {
    const char* fixed = std::getenv("VEXTAL_REWRITE_SEED");
    const unsigned seed =
        fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device()();
    std::printf("seed %u (rerun with VEXTAL_REWRITE_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with VEXTAL_REWRITE_SEED=" + std::to_string(seed) +
                 ")");
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::vector<LineCommand> commands = {LineCommand::Rectangle, LineCommand::Ellipse,
                                               LineCommand::RoundRect, LineCommand::Polygon,
                                               LineCommand::WindingPolygon};
    for (int round = 0; round < 300; ++round) {
        SimulatedWindow window;
        window.width = between(1, 2000);
        window.height = between(1, 2000);
        window.borderStyle = static_cast<TFormBorderStyle>(between(0, 5));
        const LineCommand command = commands[static_cast<size_t>(between(0, 4))];
        const size_t count = command == LineCommand::RoundRect ? 6
                             : command == LineCommand::Polygon || command == LineCommand::WindingPolygon
                                 ? 2 * between(3, 6)
                                 : 4;
        std::vector<int32_t> values;
        std::vector<Anchor> anchors;
        for (size_t i = 0; i < count; ++i) {
            values.push_back(between(-3000, 3000));
            // Any anchor the coordinate's axis has (corner sizes ignore theirs).
            const std::vector<Anchor> offered = anchorsFor(i % 2 == 0 ? FieldAxis::X : FieldAxis::Y);
            anchors.push_back(offered[static_cast<size_t>(between(0, int(offered.size()) - 1))]);
        }
        const DescriptionLine line(shapeLineText(command, values, window, anchors));
        SCOPED_TRACE(line.text());
        ASSERT_TRUE(line.editable());
        std::vector<std::optional<int32_t>> asked(values.begin(), values.end());
        EXPECT_EQ(line.fieldValues(window), asked);

        // New values for some fields, written for another window size.
        SimulatedWindow other = window;
        other.width = between(1, 2000);
        other.height = between(1, 2000);
        std::vector<std::optional<int32_t>> changed(count);
        for (size_t i = 0; i < count; ++i)
            if (between(0, 1)) changed[i] = between(-3000, 3000);
        const DescriptionLine rewritten(line.withValues(changed, other));
        SCOPED_TRACE(rewritten.text());
        std::vector<std::optional<int32_t>> expected(count);
        const std::vector<std::optional<int32_t>> before = line.fieldValues(other);
        for (size_t i = 0; i < count; ++i) {
            expected[i] = changed[i] ? changed[i] : before[i];
            // Corner sizes have no anchor; every other field keeps its own.
            EXPECT_EQ(rewritten.fields()[i].anchor, line.fields()[i].anchor) << "field " << i;
        }
        EXPECT_EQ(rewritten.fieldValues(other), expected);
    }
}

TEST_F(RewriteOracleTest, MovingAShapeMovesItsRegionByTheSameAmount) {
    SimulatedWindow window;
    window.width = 300;
    window.height = 200;
    Document named;
    const std::vector<std::string> lines = {
        "R10,20,W-30,H-40",         "E5,5,60,H-100",  "U20,30,W-20,H-10,15,9", "L10,10,W-10,40,50,H",
        "W10,10,90,90,10,90,90,10", "TCBW/2,H-5,Dot",
    };
    for (const std::string& text : lines) {
        SCOPED_TRACE(text);
        Document document = Document::fromDescription(text);
        document.namedRegions().items.push_back(
            NamedRegion{"Dot", NamedRegion::Source::Description, "E0,0,9,7"});
        if (!DescriptionLine(text).editable()) {
            // The external region line holds an expression (W/2): moving it is refused.
            EXPECT_THROW(moveShape(document, 0, 1, 1, window), std::logic_error);
            document.replaceLine(0, "TCB150,H-5,Dot");
        }
        Evaluation before;
        before.evaluate(document, window);
        moveShape(document, 0, 17, -6, window).apply(document);
        Evaluation after;
        after.evaluate(document, window);
        ASSERT_FALSE(after.error());
        const OwnedRegion expected(before.lineRegion(0));
        ASSERT_TRUE(expected);
        OffsetRgn(expected.Get(), 17, -6);
        const OwnedRegion moved(after.lineRegion(0));
        EXPECT_TRUE(EqualRgn(moved.Get(), expected.Get())) << document.line(0);
        EXPECT_TRUE(EqualRgn(after.region(), expected.Get()));
    }
}

} // namespace
