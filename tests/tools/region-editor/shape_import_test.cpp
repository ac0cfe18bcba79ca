/*
 * Checks the conversion of pasted SVG drawings and bare point lists into polygon lines of a region
 * description. importSvg parses the XML, applies transforms, fits the drawing into the window's
 * client area and rounds to pixels. Elements it cannot convert are listed in skipped with a reason
 * while the rest still import, whereas text that is no acceptable drawing raises a
 * std::runtime_error. importPoints takes coordinates as they are, with no scaling or offset, and
 * rejects the whole text at the first problem. Most SVG tests go through OneToOne, so their
 * expected numbers are the source coordinates plus (3, 22).
 */
#include "shape_import.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_test_support.h"
#include "simulated_window.h"

namespace {

using Lines = std::vector<std::string>;

class ShapeImportTest : public ModelTest {
protected:
    // 360 x 119, single border: the client area is (3, 22)-(357, 116), 354 x 94.
    SimulatedWindow Window;

    // A drawing exactly as large as the client area, so that its user units are pixels
    // and a point (x, y) lands on (x + 3, y + 22).
    ShapeImport OneToOne(const std::string& body) {
        // Width and height match the client area, so the scale is 1 and no centring margin is
        // added. With another size here, the expected lines of the tests that use this helper
        // would no longer hold.
        return importSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"354\" height=\"94\">" + body +
                             "</svg>",
                         Window);
    }
};

// The message of the std::runtime_error that action throws ("" when it throws none).
std::string ErrorOf(const std::function<void()>& action) {
    // Only runtime_error is turned into text. Another exception type passes through and fails the
    // test, which keeps an error of the wrong class from looking like a refusal.
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Each shape becomes one line of corner points, and a polyline is treated as closed. An rx of 0
// does not count as a rounded corner, so the last rectangle is imported.
TEST_F(ShapeImportTest, ImportsRectanglesPolygonsAndPolylinesInTheDrawingsOrder) {
    const ShapeImport result = OneToOne(R"svg(
        <rect x="10" y="20" width="30" height="40"/>
        <polygon points="0,0 100,0 50,50"/>
        <polyline points="200 10, 250 10 250 60"/>
        <rect x="5" y="5" width="10" height="10" rx="0"/>)svg");
    // The first rectangle runs from (10,20) to (40,60). Adding (3,22) gives 13,42 to 43,82,
    // written clockwise from the top left.
    EXPECT_EQ(result.lines, (Lines{"W13,42,43,42,43,82,13,82", "W3,22,103,22,53,72", "W203,32,253,32,253,82",
                                   "W8,27,18,27,18,37,8,37"}));
    EXPECT_TRUE(result.skipped.empty());
}

// After z the current point returns to the start of the subpath, (10,10), so m40,0 begins the
// second one at (50,10). That lands on 53,32; measured from the last drawn point, (10,30), it
// would land 20 pixels lower.
TEST_F(ShapeImportTest, EachSubpathOfAStraightPathIsALine) {
    // Relative and absolute H and V, a relative moveto after z, implicit linetos after l.
    const ShapeImport result =
        OneToOne(R"svg(<path d="M10,10 h20 v20 H10 z m40,0 l10,0 10,10 -10,10z"/>)svg");
    EXPECT_EQ(result.lines, (Lines{"W13,32,33,32,33,52,13,52", "W53,32,63,32,73,42,63,52"}));
    EXPECT_TRUE(result.skipped.empty());
}

TEST_F(ShapeImportTest, ReadsPathDataInEverySvgNumberSyntax) {
    struct Case {
        std::string d;
        Lines lines;
    };
    // In the rounding case 0.5 + 3 = 3.5 becomes 4 and 100.4 + 3 = 103.4 becomes 103. In the sign
    // case y = -10 gives 12, because the 22 pixel offset is added to it. A final point equal to
    // the first is dropped, since the polygon closes itself.
    const std::vector<Case> cases = {
        {"M0 0 100 0 100 50z", {"W3,22,103,22,103,72"}},       // linetos implied by M
        {"M0,0L1e2,0L1E2,5e1Z", {"W3,22,103,22,103,72"}},      // exponents
        {"M.5.5L100.4.5,100.4,50", {"W4,23,103,23,103,72"}},   // .5.5 is two numbers, rounding
        {"M10-10L30-10 30 10", {"W13,12,33,12,33,32"}},        // a sign starts a number
        {"m10,10 20,0 0,20", {"W13,32,33,32,33,52"}},          // relative linetos after m
        {"M 0 , 0 L 10 , 0 L 10 , 10", {"W3,22,13,22,13,32"}}, // blanks around commas
        {"M0,0 L10,0 L10,10 L0,0 Z", {"W3,22,13,22,13,32"}},   // the closing point once
        {"M0,0 H10 V10 z L20,0 20,10", {"W3,22,13,22,13,32", "W3,22,23,22,23,32"}}, // after z: same start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const ShapeImport result = OneToOne("<path d=\"" + c.d + "\"/>");
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_TRUE(result.skipped.empty());
    }
}

TEST_F(ShapeImportTest, PathsItCannotReadAreNamedWithTheReason) {
    struct Case {
        std::string d;
        std::string skipped;
    };
    // Positions count from 1 and name the place where reading stopped. "M0,0 L10" is 8 characters
    // long, so the missing y is reported at character 9, just past the end. In the third case z
    // takes no numbers, so the 5 at character 20 belongs to no command. The last path lists three
    // points, but only two are distinct.
    const std::vector<Case> cases = {
        {"M0,0 L10", "path 1: its path data cannot be read at character 9"},
        {"M0,0 L10,0 X 5,5", "path 1: its path data cannot be read at character 12"},
        {"M0,0 L10,0 10,10 z 5,5", "path 1: its path data cannot be read at character 20"},
        {"L0,0 10,0 10,10", "path 1: its path data does not begin with a moveto (M)"},
        {"", "path 1: it has no path data"},
        {"M0,0 L10,0 L0,0 z", "path 1: it has fewer than 3 distinct points, so it is not a polygon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const ShapeImport result = OneToOne("<path d=\"" + c.d + "\"/>");
        EXPECT_TRUE(result.lines.empty());
        EXPECT_EQ(result.skipped, Lines{c.skipped});
    }
    // One thin subpath does not cost the path its others.
    const ShapeImport mixed = OneToOne(R"svg(<path id="p" d="M0,0 L10,0 M20,20 L30,20 30,30"/>)svg");
    // Subpaths are judged one by one. The two-point subpath goes to skipped under its own number,
    // and the triangle after it still yields a line.
    EXPECT_EQ(mixed.lines, Lines{"W23,42,33,42,33,52"});
    EXPECT_EQ(
        mixed.skipped,
        Lines{"path 1 (id \"p\"), subpath 1: it has fewer than 3 distinct points, so it is not a polygon"});
}

// The fill rule is settled from the inside out: an element's style, then its attribute, then the
// nearest ancestor that sets one, then nonzero. The value inherit behaves as if the element had
// set nothing.
TEST_F(ShapeImportTest, EvenOddGivesLAndNonzeroGivesWInheritedFromTheNearestGroup) {
    const std::string triangle = "points=\"0,0 10,0 10,10\"";
    const ShapeImport result = OneToOne(
        "<polygon " + triangle + "/>" +                                        // default: nonzero
        "<polygon fill-rule=\"evenodd\" " + triangle + "/>" +                  //
        "<polygon style=\"fill:red; fill-rule: evenodd\" " + triangle + "/>" + // a style counts too
        "<polygon style=\"fill-rule:nonzero\" fill-rule=\"evenodd\" " + triangle + "/>" + // style wins
        "<g fill-rule=\"evenodd\">"                                                       //
        "  <polygon " +
        triangle + "/>" +                                                    // inherited
        "  <g style=\"fill-rule:nonzero\"><polygon " + triangle + "/></g>" + // nearest group
        "  <g><polygon fill-rule=\"inherit\" " + triangle + "/></g>" +       // through a plain group
        "</g>");
    const std::string points = "3,22,13,22,13,32";
    // The triangles all have the same points, so the leading letter alone tells which rule was
    // chosen. The seven entries follow the order of the polygons above.
    EXPECT_EQ(result.lines, (Lines{"W" + points, "L" + points, "L" + points, "W" + points, "L" + points,
                                   "W" + points, "L" + points}));
    // The root's own fill-rule counts as a group's.
    EXPECT_EQ(
        importSvg("<svg viewBox=\"0 0 354 94\" style=\"fill-rule:evenodd\"><polygon " + triangle + "/></svg>",
                  Window)
            .lines,
        Lines{"L" + points});
}

// In a transform list the rightmost function reaches the point first, and an element's own
// transform is applied before its group's. Swapping either order would move the shapes.
TEST_F(ShapeImportTest, TransformsOfGroupsAndElementsApplyInOrder) {
    const ShapeImport result = OneToOne(R"svg(
        <g transform="translate(100,10) scale(2)">
          <rect x="1" y="2" width="10" height="5" transform="matrix(1 0 0 1 5 0)"/>
        </g>
        <g transform="translate(50) , rotate(90)"><polygon points="10,0 20,0 20,10"/></g>
        <polygon transform="scale(1,-1) translate(0,-60)" points="0,0 10,0 10,10"/>
        <g transform="spin(3)"><polygon points="0,0 10,0 10,10"/></g>)svg");
    // The rectangle's corner (1,2) moves to (6,2) by its own matrix, doubles to (12,4), shifts to
    // (112,14) and lands on 115,36. In the third shape (0,0) goes to (0,-60), is flipped to (0,60)
    // and lands on 3,82.
    EXPECT_EQ(result.lines,
              (Lines{"W115,36,135,36,135,46,115,46", "W53,32,53,42,43,42", "W3,82,13,82,13,72"}));
    // An unreadable transform drops the whole group, because its children could not be placed. One
    // entry for the group stands for all it contains.
    EXPECT_EQ(result.skipped,
              Lines{"g 3: its transform \"spin(3)\" cannot be read, so nothing inside it is imported"});
}

// One scale serves both axes, the smaller of 354 / width and 94 / height, and the space left over
// is split evenly. For 100 x 50 that is min(3.54, 1.88) = 1.88, leaving 354 - 188 = 166 pixels, 83
// on either side.
TEST_F(ShapeImportTest, ScalesTheViewBoxUniformlyIntoTheClientAreaAndCentresIt) {
    struct Case {
        std::string svgAttributes;
        std::string body;
        Lines lines;
    };
    // The frame comes from the view box if there is one, even when width and height are given too,
    // then from absolute width and height, then from the shapes' own bounds. One inch counts as 96
    // units, so 1in by 0.5in frames a 96 x 48 rectangle exactly. The frame sets scale and position
    // but does not clip.
    const std::vector<Case> cases = {
        // Wide: 100 x 50 at 1.88 fills the height, 188 wide from x = 3 + 83.
        {"viewBox=\"0 0 100 50\"",
         "<rect width=\"100\" height=\"50\"/><polygon points=\"50,0 100,50 0,50\"/>",
         {"W86,22,274,22,274,116,86,116", "W180,22,274,116,86,116"}},
        // The same with the view box's origin elsewhere, commas between its numbers.
        {"viewBox=\"-50,-25,100,50\" width=\"10\" height=\"10\"",
         "<rect x=\"-50\" y=\"-25\" width=\"100\" height=\"50\"/>",
         {"W86,22,274,22,274,116,86,116"}},
        // Tall: 24 x 47 at 2, 48 wide from x = 3 + 153.
        {"viewBox=\"0 0 24 47\"", "<rect width=\"24\" height=\"47\"/>", {"W156,22,204,22,204,116,156,116"}},
        // Wider still: 177 x 46 at 2 fills the width, 92 high from y = 22 + 1.
        {"viewBox=\"0 0 177 46\"", "<rect width=\"177\" height=\"46\"/>", {"W3,23,357,23,357,115,3,115"}},
        // No view box: the width and height (in any absolute unit) frame the drawing.
        {"width=\"1in\" height=\"0.5in\"",
         "<rect width=\"96\" height=\"48\"/>",
         {"W86,22,274,22,274,116,86,116"}},
        // Neither: the bounding box of what is imported does.
        {"width=\"100%\"", "<polygon points=\"10,10 110,10 110,60\"/>", {"W86,22,274,22,274,116"}},
        // Points outside the view box land outside the client area.
        {"viewBox=\"0 0 354 94\"", "<polygon points=\"-10,0 0,-30 0,0\"/>", {"W-7,22,3,-8,3,22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svgAttributes);
        const ShapeImport result = importSvg("<svg " + c.svgAttributes + ">" + c.body + "</svg>", Window);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_TRUE(result.skipped.empty());
    }
}

TEST_F(ShapeImportTest, AShapeThatCollapsesAtTheWindowsScaleIsSkipped) {
    // 3540 x 940 shrinks ten times: the small triangle becomes one point.
    const ShapeImport result = importSvg(R"svg(<svg viewBox="0 0 3540 940">
        <polygon points="0,0 2,0 2,2"/><polygon points="0,0 100,0 100,100"/></svg>)svg",
                                         Window);
    // Distinct points are counted after rounding. The small triangle's 2 units shrink to 0.2
    // pixel, so its corners all round to 3,22, while 100 units still span 10 pixels.
    EXPECT_EQ(result.lines, Lines{"W3,22,13,22,13,32"});
    EXPECT_EQ(result.skipped,
              Lines{"polygon 1: it has fewer than 3 distinct points once scaled into the window"});
}

// Elements are numbered per tag name in document order, and skipped ones count too: the rectangle
// inside defs is rect 1, so the rounded one is rect 2. The root takes svg 1, which makes the
// nested drawing svg 2.
TEST_F(ShapeImportTest, NamesEveryElementItDoesNotImportAndWhy) {
    const ShapeImport result = OneToOne(R"svg(
        <title>A face</title>
        <defs><rect id="frame" width="5" height="5"/><linearGradient id="g"/></defs>
        <path id="ear" d="M0,0 C10,10 20,10 30,0 Z"/>
        <circle cx="5" cy="5" r="5"/>
        <rect width="10" height="10" rx="2"/>
        <path d="M0 0 q 1 1 2 2"/>
        <ellipse rx="2" ry="3"/>
        <polygon points="0,0 10,0 10"/>
        <g style="display:none"><polygon points="0,0 10,0 10,10"/></g>
        <rect width="0" height="10"/>
        <svg><polygon points="0,0 10,0 10,10"/></svg>
        <x:note xmlns:x="urn:other"><polygon points="0,0 10,0 10,10"/></x:note>
        <polygon points="0,0 10,0 10,10"/>)svg");
    EXPECT_EQ(result.lines, Lines{"W3,22,13,22,13,32"});
    // The title, the gradient inside defs and the element of another namespace produce no entry. A
    // skipped container is reported once, without a line for the shapes inside it.
    EXPECT_EQ(result.skipped,
              (Lines{
                  "rect 1 (id \"frame\"): it lies inside defs, which is not drawn by itself",
                  "path 1 (id \"ear\"): curves (C, S, Q, T, A) are not imported",
                  "circle 1: only polygons, polylines, rectangles and straight-segment paths are "
                  "imported",
                  "rect 2: rounded corners (rx, ry) are not imported",
                  "path 2: curves (C, S, Q, T, A) are not imported",
                  "ellipse 1: only polygons, polylines, rectangles and straight-segment paths are "
                  "imported",
                  "polygon 1: its points list has an odd number of coordinates",
                  "g 1: it is hidden (display: none)",
                  "rect 3: its width or height is not above 0, so it has no area",
                  "svg 2: nested svg drawings are not imported",
              }));
}

TEST_F(ShapeImportTest, RefusesADoctypeWithoutExpandingIt) {
    // Ten levels of ten references each: a billion copies if it were ever expanded.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY l0 \"ha\">\n";
    // Each entity refers ten times to the one before it, so l9 stands for ten to the ninth copies
    // of l0. The text itself stays small; only expansion would make it huge.
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<svg><text>&l9;</text></svg>";
    // Looking for DOCTYPE in the message shows that the declaration caused the refusal. A parser
    // complaint about entities, or no exception at all, would fail the check.
    const std::string message = ErrorOf([&] { importSvg(laughs, Window); });
    EXPECT_NE(message.find("DOCTYPE"), std::string::npos) << message;

    // A harmless DOCTYPE is refused the same.
    EXPECT_NE(ErrorOf([&] {
                  importSvg("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                            "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg/>",
                            Window);
              }).find("DOCTYPE"),
              std::string::npos);
}

TEST_F(ShapeImportTest, RefusesTextThatIsNotAnSvgDrawing) {
    struct Case {
        std::string text;
        std::string message; // part of the message
    };
    // The messages are matched in part, which leaves room for details around them. The namespace
    // is refused only when it is a different one: other tests here import an svg element that
    // declares none.
    const std::vector<Case> cases = {
        {"M0,0 L10,0 10,10", "The text is not well-formed XML"},
        {"<svg><polygon points=\"0,0 1,0 1,1\"></svg>", "The text is not well-formed XML"},
        {"<svg>&nbsp;</svg>", "The text is not well-formed XML"}, // no entity but the XML ones
        {"  \n", "The text is empty"},
        {"<html><svg/></html>", "its root element is <html>, not <svg>"},
        {"<svg xmlns=\"urn:other\"/>", "is in the namespace urn:other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = ErrorOf([&] { importSvg(c.text, Window); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(ShapeImportTest, ReadsUpToOneMegabyte) {
    const std::string head = "<svg viewBox=\"0 0 354 94\"><polygon points=\"0,0 10,0 10,10\"/><!--";
    const std::string tail = "--></svg>";
    // The comment is padded so that head, filler and tail add up to exactly the limit. Filling a
    // comment keeps the drawing valid and its single polygon unchanged.
    std::string svg = head + std::string(kMaxSvgImportBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(svg.size(), 1024u * 1024u);
    EXPECT_EQ(importSvg(svg, Window).lines, Lines{"W3,22,13,22,13,32"});
    // One more byte inside the comment leaves the XML well formed, so size is the only thing left
    // to refuse. The limit is therefore inclusive.
    svg.insert(head.size(), "x");
    const std::string message = ErrorOf([&] { importSvg(svg, Window); });
    EXPECT_NE(message.find("at most 1 MB"), std::string::npos) << message;
}

TEST(ImportPoints, TakesEveryPastedFormAsOneLineUnscaled) {
    struct Case {
        std::string text;
        std::string line;
    };
    // Coordinates round to the nearest integer with halves going away from zero: 49.5 gives 50 and
    // -2.5 gives -3, while -0.4 is written as 0 with no sign. Repeated points are kept, unlike in
    // importSvg, which wants three distinct ones.
    const std::vector<Case> cases = {
        {"10,10 50,10 30,40", "L10,10,50,10,30,40"},
        {"10 10, 50 10, 30 40", "L10,10,50,10,30,40"},
        {"10,10\n50,10\n30,40\n", "L10,10,50,10,30,40"},
        {"10\t10\r\n50 10\r\n30 40", "L10,10,50,10,30,40"},
        {"(10, 10) (50, 10) (30, 40)", "L10,10,50,10,30,40"},
        {"(10,10),(50,10),(30,40)", "L10,10,50,10,30,40"},
        {"10,10; 50,10; 30,40", "L10,10,50,10,30,40"},
        {"10.4,9.6 49.5,10 30,-40.2", "L10,10,50,10,30,-40"},
        {"1e1,+10 .5e2,10 -0.4,-2.5", "L10,10,50,10,0,-3"},
        {"2147483647,-2147483647 0,0 1,1", "L2147483647,-2147483647,0,0,1,1"},
        {"0,0 0,0 0,0", "L0,0,0,0,0,0"}, // as given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ShapeImport result = importPoints(c.text, LineCommand::Polygon);
        EXPECT_EQ(result.lines, Lines{c.line});
        EXPECT_TRUE(result.skipped.empty());
    }
    // The command argument chooses the leading letter of the line, here W instead of L.
    EXPECT_EQ(importPoints("0,0 10,0 10,10 0,10", LineCommand::WindingPolygon).lines,
              Lines{"W0,0,10,0,10,10,0,10"});
    // A command that is not a polygon is the caller's mistake, so it raises invalid_argument.
    // ErrorOf would not catch that, which keeps it apart from the complaints about pasted text.
    EXPECT_THROW(importPoints("0,0 10,0 10,10", LineCommand::Rectangle), std::invalid_argument);
}

TEST(ImportPoints, SaysWhatIsWrongAndWhere) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Lines and columns count from 1 and point at the start of the token concerned: in "10,10
    // 50,10 30" the lone 30 starts at column 13. For a wrong count inside parentheses that is the
    // opening one. The range is symmetric, so -2147483648 lies outside it. The two-byte é is
    // quoted whole rather than cut after its first byte.
    const std::vector<Case> cases = {
        {"10,10 50,10 30",
         "Line 1, column 13: the number \"30\" has no partner; every point needs an x and a y"},
        {"10,10\n50,10\n30,40\n7",
         "Line 4, column 1: the number \"7\" has no partner; every point needs an x and a y"},
        {"10,10 50,10", "Only 2 points were found; a polygon needs at least 3"},
        {"10,10", "Only 1 point was found; a polygon needs at least 3"},
        {" \n ", "No points were found: paste x,y pairs such as 10,10 50,10 30,40"},
        {"10,10\n50,x0\n30,40", "Line 2, column 4: \"x0\" is not a number; only numbers, blanks, commas, "
                                "semicolons and parentheses may be "
                                "pasted"},
        {"10,10 50px,10 30,40", "Line 1, column 7: \"50px\" is not a number; only numbers, blanks, commas, "
                                "semicolons and parentheses may be pasted"},
        {"10-20,5 1,1 2,2", "Line 1, column 1: \"10-20\" is not a number; only numbers, blanks, commas, "
                            "semicolons and parentheses may be pasted"},
        {"1,1 - 2,2 3,3",
         "Line 1, column 5: \"-\" is not a number; only numbers, blanks, commas, semicolons and "
         "parentheses may be pasted"},
        {"(10,10,20) (1,1) (2,2)", "Line 1, column 1: these parentheses hold 3 numbers, not one x, y pair"},
        {"(1,1) (2) (3,3)", "Line 1, column 7: these parentheses hold 1 numbers, not one x, y pair"},
        {"(10,10 (1,1) (2,2)", "Line 1, column 8: a \"(\" inside the parentheses of another pair"},
        {"10,10) (1,1) (2,2)", "Line 1, column 6: a \")\" without its \"(\""},
        {"(1,1) (2,2) (3,3", "Line 1, column 13: this \"(\" is never closed"},
        {"10 (20,30) 1,1 2,2", "Line 1, column 1: the number \"10\" has no partner before \"(\""},
        {"3000000000,0 1,1 2,2",
         "Line 1, column 1: the number \"3000000000\" is out of range (-2147483647 to 2147483647)"},
        {"é,1 1,1 2,2",
         "Line 1, column 1: \"é\" is not a number; only numbers, blanks, commas, semicolons and "
         "parentheses may be pasted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The whole message is compared, so a change of wording in importPoints has to be repeated
        // in these cases. Input that was accepted would give "" and fail.
        EXPECT_EQ(ErrorOf([&] { importPoints(c.text, LineCommand::Polygon); }), c.message);
    }
}

} // namespace
