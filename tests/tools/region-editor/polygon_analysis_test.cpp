#include "polygon_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "evaluation.h"
#include "model_test_support.h"

namespace {

using Edge = PolygonAnalysis::Edge;
using Crossing = PolygonAnalysis::Crossing;

class PolygonAnalysisTest : public ModelTest {
protected:
    // 100 x 100 without a border: W and H are the window's edges.
    PolygonAnalysisTest() {
        Window.width = 100;
        Window.height = 100;
        Window.borderStyle = bsNone;
    }

    // The pixels the language itself fills differently with L and W from the same point
    // text: the two polygons combined by its own X operation.
    std::vector<RECT> LanguageFillDifference(const std::string& pointText) {
        Evaluation evaluation;
        evaluation.evaluate(Document::fromDescription(Lines({"L" + pointText, "X", "W" + pointText})),
                            Window);
        EXPECT_FALSE(evaluation.error()) << evaluation.error()->message;
        return evaluation.boxes();
    }

    SimulatedWindow Window;
};

// The edges between consecutive points (closing edge included), each named by its
// point indexes.
std::vector<Edge> EdgesBetween(const std::vector<POINT>& points, const std::vector<size_t>& from) {
    std::vector<Edge> edges;
    for (size_t i : from) {
        const size_t next = (i + 1) % points.size();
        edges.push_back({points[i], points[next], i, next});
    }
    return edges;
}

void ExpectCrossings(const std::vector<Crossing>& actual, const std::vector<Crossing>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("crossing " + std::to_string(i));
        EXPECT_EQ(actual[i].firstEdge, expected[i].firstEdge);
        EXPECT_EQ(actual[i].secondEdge, expected[i].secondEdge);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
    }
}

TEST_F(PolygonAnalysisTest, EdgesCrossingsAndTurningOfEachOutline) {
    const struct {
        std::string name;
        std::string line;
        std::vector<POINT> points;
        std::vector<size_t> edgesFrom; // the point each edge starts at
        std::vector<Crossing> crossings;
        int turning;
    } cases[] = {
        {"square, clockwise on screen",
         "L10,10,30,10,30,30,10,30",
         {{10, 10}, {30, 10}, {30, 30}, {10, 30}},
         {0, 1, 2, 3},
         {},
         1},
        {"the same square reversed",
         "L10,10,10,30,30,30,30,10",
         {{10, 10}, {10, 30}, {30, 30}, {30, 10}},
         {0, 1, 2, 3},
         {},
         -1},
        // Opposite sides lie close and parallel, their boxes overlapping: they never meet.
        {"slanted parallelogram",
         "L0,0,20,20,22,20,2,0",
         {{0, 0}, {20, 20}, {22, 20}, {2, 0}},
         {0, 1, 2, 3},
         {},
         -1},
        // Its diagonals cross at one point, off the pixel grid's corners; its two loops
        // run opposite ways round, so its signed area is zero.
        {"bow-tie",
         "W0,0,9,3,9,0,0,3",
         {{0, 0}, {9, 3}, {9, 0}, {0, 3}},
         {0, 1, 2, 3},
         {{4.5, 1.5, 0, 2}},
         0},
        {"repeated point: no zero-length edge",
         "L10,10,30,10,30,10,30,30,10,30",
         {{10, 10}, {30, 10}, {30, 10}, {30, 30}, {10, 30}},
         {0, 2, 3, 4},
         {},
         1},
        {"last point equal to the first: no closing edge",
         "L10,10,30,10,30,30,10,30,10,10",
         {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}},
         {0, 1, 2, 3},
         {},
         1},
        // Two points fall on an earlier edge: the edges on one line overlap, and each
        // overlap is reported at its end nearest to the first edge's start.
        {"collinear",
         "L0,0,10,0,5,0,15,0",
         {{0, 0}, {10, 0}, {5, 0}, {15, 0}},
         {0, 1, 2, 3},
         {{5, 0, 0, 2}, {10, 0, 1, 3}},
         0},
        // A point lies inside an edge that is not its neighbour: they touch there.
        {"point touching an edge",
         "L0,0,20,0,20,20,10,0,0,20",
         {{0, 0}, {20, 0}, {20, 20}, {10, 0}, {0, 20}},
         {0, 1, 2, 3, 4},
         {{10, 0, 0, 2}, {10, 0, 0, 3}},
         1},
        // The outline passes (10,10) twice: every pair of edges through it that are no
        // neighbours meets there.
        {"point visited twice",
         "L0,0,20,0,10,10,20,20,0,20,10,10",
         {{0, 0}, {20, 0}, {10, 10}, {20, 20}, {0, 20}, {10, 10}},
         {0, 1, 2, 3, 4, 5},
         {{10, 10, 1, 4}, {10, 10, 1, 5}, {10, 10, 2, 4}, {10, 10, 2, 5}},
         1},
        // Points read through the window's variables.
        {"points from the window",
         "LW/2-10,0,W,H/2,w/2,h",
         {{40, 0}, {100, 50}, {50, 100}},
         {0, 1, 2},
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.line);
        const std::optional<PolygonAnalysis> analysis = analysePolygon(DescriptionLine(c.line), Window);
        ASSERT_TRUE(analysis);
        EXPECT_EQ(analysis->points, c.points);
        EXPECT_EQ(analysis->edges, EdgesBetween(c.points, c.edgesFrom));
        ExpectCrossings(analysis->crossings, c.crossings);
        EXPECT_EQ(analysis->turning, c.turning);
        // None of these outlines goes round an area twice: both fills agree.
        EXPECT_TRUE(analysis->fillDifference.empty());
        EXPECT_EQ(analysis->fillDifference, LanguageFillDifference(c.line.substr(1)));
    }
}

TEST_F(PolygonAnalysisTest, PentagramFillsDifferOnlyInItsInnerPentagon) {
    // The points of a five-pointed star; its first x read as the window's centre line.
    const std::string star = "W/2,0,79,90,2,35,97,35,21,90";
    const std::optional<PolygonAnalysis> analysis = analysePolygon(DescriptionLine("L" + star), Window);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->points, (std::vector<POINT>{{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}}));
    EXPECT_EQ(analysis->turning, 1);

    // Every edge crosses the two edges that are not its neighbours, at the corners of the
    // inner pentagon (solved as exact fractions from the edges' equations).
    const std::vector<Crossing> corners{
        {1103.0 / 18, 35, 0, 2},                 // A-B and C-D
        {114771.0 / 1687, 94410.0 / 1687, 0, 3}, // A-B and D-E
        {7621.0 / 153, 10580.0 / 153, 1, 3},     // B-C and D-E
        {4937.0 / 155, 1746.0 / 31, 1, 4},       // B-C and E-A
        {697.0 / 18, 35, 2, 4},                  // C-D and E-A
    };
    ExpectCrossings(analysis->crossings, corners);

    // ALTERNATE leaves the pentagon out and WINDING fills it: the difference is there,
    // around the centre, and nowhere outside the pentagon's bounding box.
    const std::vector<RECT>& difference = analysis->fillDifference;
    ASSERT_FALSE(difference.empty());
    EXPECT_TRUE(std::any_of(difference.begin(), difference.end(), [](const RECT& r) {
        return r.left <= 50 && 50 < r.right && r.top <= 50 && 50 < r.bottom;
    }));
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Crossing& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    for (const RECT& r : difference) {
        SCOPED_TRACE(::testing::PrintToString(r));
        EXPECT_GE(r.left, std::floor(minX));
        EXPECT_LE(r.right, std::ceil(maxX));
        EXPECT_GE(r.top, std::floor(minY));
        EXPECT_LE(r.bottom, std::ceil(maxY));
    }
    // Pixel for pixel what the language makes of the same points.
    EXPECT_EQ(difference, LanguageFillDifference(star));

    // The line's own fill mode changes nothing of the analysis.
    const std::optional<PolygonAnalysis> winding = analysePolygon(DescriptionLine("w" + star), Window);
    ASSERT_TRUE(winding);
    EXPECT_EQ(winding->points, analysis->points);
    EXPECT_EQ(winding->edges, analysis->edges);
    EXPECT_EQ(winding->crossings, analysis->crossings);
    EXPECT_EQ(winding->fillDifference, difference);
}

TEST_F(PolygonAnalysisTest, ALongZigzagCrossesItsClosingEdgeAtEveryInnerEdge) {
    // From (0,50) a zigzag between y 0 and y 100, 10 px a step, to (10k+10,50): the closing
    // edge runs back along y 50 and crosses every zigzag edge but its own two neighbours,
    // each at the edge's middle.
    const int k = 400;
    std::string line = "L0,50";
    for (int i = 1; i <= k; ++i) line += "," + std::to_string(10 * i) + "," + (i % 2 != 0 ? "0" : "100");
    line += "," + std::to_string(10 * k + 10) + ",50";
    const std::optional<PolygonAnalysis> analysis = analysePolygon(DescriptionLine(line), Window);
    ASSERT_TRUE(analysis);
    ASSERT_EQ(analysis->edges.size(), size_t(k + 2));
    const size_t closing = k + 1;
    std::vector<Crossing> expected;
    for (size_t edge = 1; edge < size_t(k); ++edge)
        expected.push_back({10.0 * double(edge) + 5, 50, edge, closing});
    ExpectCrossings(analysis->crossings, expected);
    // The triangles between zigzag and closing edge run alternately one way and the other.
    EXPECT_TRUE(analysis->fillDifference.empty());
    EXPECT_EQ(analysis->fillDifference, LanguageFillDifference(line.substr(1)));
}

TEST_F(PolygonAnalysisTest, NothingForALineThatGivesNoPolygon) {
    for (const std::string line : {
             "", "R0,0,10,10", "U0,0,10,10,2,2", "TLT0,0,logo", "X", "{",
             "L0,0,10,10",       // too few points: the language rejects the form
             "W0,0,10,10,5,5,5", // an odd number of coordinates
             "L0,0,10/0,10,5,5", // a division by zero
             "L0,0,(3,10,5,5",   // an expression the language rejects
             "L0,0,10,Q,5,5",    // an unknown variable
         }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(analysePolygon(DescriptionLine(line), Window).has_value());
    }
}

} // namespace
