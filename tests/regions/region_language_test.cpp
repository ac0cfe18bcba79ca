/*
 * Feeds region descriptions to RegionLanguage and checks either the region that comes back or the
 * error that was raised. The evaluator reads its surroundings from the fixture's Context, whose
 * geometry, externals and recorded messages a test sets up before the call and may inspect after
 * it. Returned handles go straight into an OwnedRegion. Expected regions are built with direct GDI
 * calls and compared with the result, mostly as lists of rectangles. The fixture compares the live
 * region count before and after each test, so temporaries left behind by an evaluation, failed
 * ones included, show up as a failure.
 */
#include "region_language.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "gdi/owned_region.h"
#include "region_errors.h"
#include "region_test_support.h"
#include "stub_region_context.h"

namespace {

// The full length is reserved first, so the inputs with a million pieces are not copied again and
// again while they grow. Zero times gives an empty string.
std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// As usual in GDI, right and bottom lie just outside the region, so a one-pixel region at the
// origin reads as 0, 0, 1, 1.
RECT Box(HRGN region) {
    RECT box{};
    GetRgnBox(region, &box);
    return box;
}

HRGN Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return CreateRectRgn(l, t, r, b); }

// Takes over both handles: the result is written into a, which the caller must still delete, and b
// is deleted here. Nested calls therefore leave exactly one region alive, which keeps the
// fixture's count right.
HRGN Combined(HRGN a, HRGN b, int mode) {
    CombineRgn(a, a, b, mode);
    DeleteObject(b);
    return a;
}

// Every test starts and ends with the same number of live regions: whatever an
// evaluation made and did not return must have been deleted.
class RegionLanguageTest : public ::testing::Test {
protected:
    // The count is compared with its value at the start rather than with zero. TearDown runs after
    // the test body's locals are gone, so every OwnedRegion in the test has let go of its region
    // by then.
    void SetUp() override { FLiveAtStart = LiveRegionCount(); }
    void TearDown() override { EXPECT_EQ(LiveRegionCount(), FLiveAtStart) << "regions leaked"; }

    // Each call builds a new evaluator, so nothing carries over between two calls except what is
    // in Context. The handle belongs to the caller.
    HRGN Translate(const std::string& description) { return RegionLanguage(Context).Translate(description); }

    // "ClassName: message" of the failure, or "no error".
    std::string ErrorOf(const std::string& description) {
        // If the evaluation unexpectedly succeeds, the OwnedRegion deletes the region, so the test
        // fails on the text alone and not on a leak as well.
        try {
            OwnedRegion result(Translate(description));
        } catch (const Exception& e) {
            return std::string(e.ClassName()) + ": " + e.Message();
        }
        return "no error";
    }

    // The value of one expression, read back as the left edge of a rectangle; valid for
    // values from -32768 to 32766.
    int32_t Value(const std::string& expression) {
        // The expression becomes the left parameter of a rectangle whose right edge is 32767:
        // "7/2" is sent as "R7/2,0,32767,1" and the box starts at 3. A value of 32767 would leave
        // no width and so no edge to read, hence the upper limit.
        OwnedRegion result(Translate("R" + expression + ",0,32767,1"));
        return Box(result.Get()).left;
    }

    // A width or height of -1 means that no extent is given and the region's bounding box is used.
    // The function runs once per match and has to make a new region each time, because the
    // evaluation takes it over. With equal names the stub uses the one added first.
    void AddExternal(const std::string& name, std::function<HRGN()> make, int32_t width = -1,
                     int32_t height = -1) {
        Context.Externals.push_back({name, std::move(make), width, height});
    }

    // The evaluator works on this very object, so Messages and the Requests counters can be read
    // after Translate returns.
    StubRegionContext Context;

private:
    int FLiveAtStart = 0;
};

// Expected is a function rather than a handle so that no region exists until its case runs and an
// OwnedRegion can take it at once.
struct ResultCase {
    const char* What;
    std::string Description;
    std::function<HRGN()> Expected; // empty: the evaluation yields no region (0)
};

TEST_F(RegionLanguageTest, DescriptionsYieldTheirRegions) {
    // W and H are 360 and 119 here, from the stub's default window. In the case where a block is
    // combined under A, the block first unites the squares 0..10 and 20..40; only then is the
    // union cut to the 0..30 square, which leaves 0..10 and 20..30.
    const std::vector<ResultCase> cases = {
        {"lower case reads as upper case", "u0,0,w,h,5,5",
         [] { return CreateRoundRectRgn(0, 0, 360, 119, 5, 5); }},
        {"text after a complete expression is ignored", "R0,0,W,H)", [] { return Rect(0, 0, 360, 119); }},
        {"a blank ends an expression", "R0,0,W,H XYZ", [] { return Rect(0, 0, 360, 119); }},
        {"hexadecimal in either case", "R0,0,0X10,0x10", [] { return Rect(0, 0, 16, 16); }},
        {"ellipse", "E10,10,50,40", [] { return CreateEllipticRgn(10, 10, 50, 40); }},
        {"triangle", "L0,0,10,0,10,10",
         [] {
             // Three points are enough, since GDI closes a polygon from the last point back to the
             // first.
             const POINT p[] = {{0, 0}, {10, 0}, {10, 10}};
             return CreatePolygonRgn(p, 3, ALTERNATE);
         }},
        {"L fills alternate", "L10,0,16,20,0,7,20,7,4,20",
         [] {
             // These points draw a five-pointed star in one stroke, so the pentagon in the middle
             // is enclosed twice. Alternate filling leaves it empty; a plain convex shape could
             // not tell the two fill modes apart.
             const POINT p[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
             return CreatePolygonRgn(p, 5, ALTERNATE);
         }},
        {"W fills winding", "W10,0,16,20,0,7,20,7,4,20",
         [] {
             // The same star as in the L case: winding filling includes the middle, so only the
             // fill mode separates the two results.
             const POINT p[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
             return CreatePolygonRgn(p, 5, WINDING);
         }},
        {"OR is the starting operation", "R0,0,20,20\r\nR10,10,30,30",
         [] { return Combined(Rect(0, 0, 20, 20), Rect(10, 10, 30, 30), RGN_OR); }},
        {"AND", "R0,0,20,20\r\nA\r\nR10,10,30,30", [] { return Rect(10, 10, 20, 20); }},
        {"XOR", "R0,0,20,20\r\nXOR\r\nR10,10,30,30",
         [] { return Combined(Rect(0, 0, 20, 20), Rect(10, 10, 30, 30), RGN_XOR); }},
        {"DIFF", "R0,0,20,20\r\nDIFF\r\nR10,10,30,30",
         [] { return Combined(Rect(0, 0, 20, 20), Rect(10, 10, 30, 30), RGN_DIFF); }},
        {"an operation stays in force", "R0,0,30,30\r\nD\r\nR0,0,10,10\r\nR20,20,30,30",
         [] {
             // Both corner squares must be missing. If D applied to just one line and OR came
             // back, the second square would change nothing and the corner at 20..30 would stay
             // filled.
             return Combined(Combined(Rect(0, 0, 30, 30), Rect(0, 0, 10, 10), RGN_DIFF), Rect(20, 20, 30, 30),
                             RGN_DIFF);
         }},
        {"the operation is not applied to a level's first region", "D\r\nR0,0,10,10",
         [] { return Rect(0, 0, 10, 10); }},
        {"an operation inside a block leaves the outer level alone",
         "R0,0,20,20\r\n{\r\nA\r\nR10,10,30,30\r\n}\r\nR40,0,50,10",
         [] {
             // Inside the block A stands before the first region and has nothing to act on. If it
             // leaked out, the last rectangle would be intersected with regions it does not touch
             // and nothing would remain.
             return Combined(Combined(Rect(0, 0, 20, 20), Rect(10, 10, 30, 30), RGN_OR), Rect(40, 0, 50, 10),
                             RGN_OR);
         }},
        {"a block's result is combined with the outer operation",
         "R0,0,30,30\r\nA\r\n{\r\nR0,0,10,10\r\nR20,20,40,40\r\n}",
         [] { return Combined(Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), RGN_OR); }},
        {"a block as a level's first region", "{\r\nR0,0,10,10\r\n}\r\nD\r\nR0,0,5,5",
         [] { return Combined(Rect(0, 0, 10, 10), Rect(0, 0, 5, 5), RGN_DIFF); }},
        {"an empty block contributes nothing", "R0,0,10,10\r\nA\r\n{\r\n}",
         [] { return Rect(0, 0, 10, 10); }},
        {"only operations and empty blocks: no region", "A\r\nO\r\n{\r\nX\r\n}\r\nD", nullptr},
        {"a block still open at the end is discarded", "R0,0,10,10\r\n{\r\nR20,20,30,30\r\nR40,40,50,50",
         [] { return Rect(0, 0, 10, 10); }},
        {"fourteen nested blocks", Repeat("{\r\n", 14) + "R1,2,3,4" + Repeat("\r\n}", 14),
         [] { return Rect(1, 2, 3, 4); }},
        {"empty lines are skipped", "\r\nR0,0,10,10\r\n\r\n\r\nR20,0,30,10\r\n",
         [] { return Combined(Rect(0, 0, 10, 10), Rect(20, 0, 30, 10), RGN_OR); }},
        {"an empty description: no region", "", nullptr},
        {"a million-comma polygon is one command", "L" + Repeat("0,0,", 500000) + "10,0,10,10",
         [] {
             // The 500000 leading points all lie at 0,0 and add no area, so the polygon equals
             // this triangle. The line holds 1000003 commas, an odd number as a polygon needs.
             const POINT p[] = {{0, 0}, {10, 0}, {10, 10}};
             return CreatePolygonRgn(p, 3, ALTERNATE);
         }},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.What);
        OwnedRegion result(Translate(c.Description));
        // An empty function cannot be called, so a case that expects no region has to leave the
        // loop body here.
        if (!c.Expected) {
            EXPECT_EQ(result.Get(), nullptr);
            continue;
        }
        // ASSERT returns from the whole test, so the cases after a missing region are not run.
        ASSERT_NE(result.Get(), nullptr);
        OwnedRegion expected(c.Expected());
        // Two regions made separately have different handles even when they cover the same pixels.
        // The rectangle lists also show holes and notches that a bounding box would hide.
        EXPECT_EQ(GetRegionRects(result.Get()), GetRegionRects(expected.Get()));
    }
}

// Also used for the alignment errors further down, where the text is likewise what ErrorOf
// returns.
struct ErrorCase {
    const char* What;
    std::string Description;
    std::string Error; // "ClassName: message"
};

TEST_F(RegionLanguageTest, FaultyDescriptionsFailWithTheirMessages) {
    // Positions count from 1 within the piece between two commas, not within the line: in "10-Z"
    // the Z is character 4, whatever stands before the piece. An operand missing at the end is
    // reported one past the last character, so "W-" gives 3. Division errors carry no line number,
    // unlike translation errors. The comma count comes first: "R1/0,0,0" fails for its two commas
    // and never divides.
    const std::vector<ErrorCase> cases = {
        {"blank before a piece", "R 0,0,W,H", "ECannotTranslate: Syntax error in position 1 in line 1"},
        {"empty piece", "R0,,W,H", "ECannotTranslate: Syntax error in position 1 in line 1"},
        {"unclosed parenthesis at the piece's end", "R0,0,(W,H",
         "ECannotTranslate: ')' expected in position 3 in line 1"},
        {"operand missing at the appended blank", "R0,0,W-,H",
         "ECannotTranslate: Syntax error in position 3 in line 1"},
        {"position inside a longer piece", "R0,0,10-Z,1",
         "ECannotTranslate: Syntax error in position 4 in line 1"},
        {"')' expected before other text", "R0,0,((1)*2 ),1",
         "ECannotTranslate: ')' expected in position 7 in line 1"},
        {"a plus cannot start a factor", "r0,0,+1,1",
         "ECannotTranslate: Syntax error in position 1 in line 1"},
        {"a letter that is no variable", "R0,0,Z,1",
         "ECannotTranslate: Syntax error in position 1 in line 1"},
        {"blank between sign and operand", "R0,0,- 1,1",
         "ECannotTranslate: Syntax error in position 2 in line 1"},
        {"R with 2 commas", "R0,0,10", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"E with 4 commas", "E0,0,10,10,1", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"U with 4 commas", "U0,0,10,10,5", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"L with 4 commas", "L0,0,10,0,10", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"L with 6 commas", "L0,0,10,0,10,10,5", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"W with 3 commas", "W0,0,10,0", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"counted before any piece is evaluated", "R1/0,0,0",
         "ECannotTranslate: Invalid number of parameters in line 1"},
        {"commas inside parentheses count too", "R0,0,(1,2),3,4",
         "ECannotTranslate: Invalid number of parameters in line 1"},
        {"a lone LF is part of the line", "R0,0,1,1\nE0,0,5,5",
         "ECannotTranslate: Invalid number of parameters in line 1"},
        {"a lone CR is part of the line", "R0,0,1,1\rE0,0,5,5",
         "ECannotTranslate: Invalid number of parameters in line 1"},
        {"unknown command on line 2", "R0,0,W,H\r\nQ", "ECannotTranslate: Unknown command in line 2"},
        {"blank before the command", " R0,0,1,1", "ECannotTranslate: Unknown command in line 1"},
        {"empty lines still count", "R0,0,1,1\r\n\r\n\r\n)", "ECannotTranslate: Unknown command in line 4"},
        {"a lone '}'", "}", "ECannotTranslate: '}' without '{' in line 1"},
        {"'}' after its block closed", "{\r\n}\r\n}", "ECannotTranslate: '}' without '{' in line 3"},
        {"the 15th '{'", Repeat("{\r\n", 15), "ECannotTranslate: Too many brackets in line 15"},
        {"T without parameters", "TLT", "ECannotTranslate: Syntax error in line 1"},
        {"T with one letter", "TL", "ECannotTranslate: Syntax error in line 1"},
        {"T without a comma after x", "TLT5", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"T without a comma after y", "TLT5,6", "ECannotTranslate: Invalid number of parameters in line 1"},
        {"T with a faulty x", "TLT(1,2,LOGO", "ECannotTranslate: ')' expected in position 3 in line 1"},
        {"division by zero", "E0,0,W/0,H", "EDivByZero: Division by zero"},
        {"division by zero after regions were made", "R0,0,W,H\r\n{\r\nR1,1,2,2\r\nE0,0,W/(H-H),H",
         "EDivByZero: Division by zero"},
        {"-2147483648 / -1", "R0,0,0X80000000/-1,1", "EIntOverflow: Integer overflow"},
        {"-2147483648 / -1 from arithmetic", "R0,0,(-2147483647-1)/(0-1),1",
         "EIntOverflow: Integer overflow"},
        {"parentheses nested too deeply", "R0,0," + Repeat("(", 1001) + "1" + Repeat(")", 1001) + ",1",
         "ECannotTranslate: Too many brackets in line 1"},
        {"a million open parentheses", "R0,0,1,1\r\nR0,0," + Repeat("(", 1000000) + ",1",
         "ECannotTranslate: Too many brackets in line 2"},
    };
    // The leak check runs once, after the whole table, so a leaked region fails the test without
    // naming the case that lost it.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ErrorOf(c.Description), c.Error);
    }
}

TEST_F(RegionLanguageTest, ATranslationErrorCarriesItsLineNumber) {
    // The eleven good lines before the last case push the failing line to 12, so a number with two
    // digits is covered too.
    const struct {
        std::string Description;
        int Line;
    } cases[] = {
        {"R 0,0,W,H", 1},
        {"R0,0,W,H\r\nQ", 2},
        {"R0,0,1,1\r\n\r\n\r\n)", 4}, // empty lines count
        {"R0,0,1,1\nE0,0,5,5", 1},    // a lone LF ends no line
        {"{\r\n}\r\n}", 3},
        {Repeat("R0,0,1,1\r\n", 11) + "TLT5,6", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        try {
            OwnedRegion result(Translate(c.Description));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by leaving it.
            ADD_FAILURE() << "no ECannotTranslate";
        } catch (const ECannotTranslate& error) {
            EXPECT_EQ(error.Line, c.Line);
            const std::string suffix = " in line " + std::to_string(c.Line);
            EXPECT_TRUE(error.Message().ends_with(suffix)) << error.Message();
        }
    }
}

TEST_F(RegionLanguageTest, ValuesOfSingleParameters) {
    // Division drops the fraction toward zero, so -7/2 is -3 and not -4. Results too large for
    // Value to read back are divided first: 2147483647+1 wraps to -2147483648, and dividing by
    // 65536 gives -32768. Likewise 0-2147483647-2 wraps round to 2147483647, which divided by
    // 131072 leaves 16383. A thousand nested parentheses are still accepted, one more is an error,
    // while a run of minus signs has no such limit even at 1000001; their odd number makes the 5
    // negative.
    const struct {
        std::string Expression;
        int32_t Value;
    } cases[] = {
        {"7/2", 3},
        {"-7/2", -3},
        {"7/-2", -3},
        {"-7/-2", 3},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-4-3", 3},
        {"100/10/5", 2},
        {"-W/2", -180},
        {"2*-3", -6},
        {"--5", 5},
        {"---5", -5},
        {Repeat("-", 1000001) + "5", -5},
        {"007", 7},
        {"10)", 10},
        {"W H", 360},
        {"((((1))))", 1},
        {Repeat("(", 1000) + "1" + Repeat(")", 1000), 1},
        // Hexadecimal: "0X" alone is 0, 80000000 and up are negative, more than 32 bits wrap.
        {"0X1f", 31},
        {"0X", 0},
        {"0XG", 0},
        {"0X0010", 16},
        {"0XFFFFFFFF", -1},
        {"0X80000000/65536", -32768},
        {"0XFFFF8000", -32768},
        {"0X100000007", 7},
        // Arithmetic wraps modulo 2^32, as do decimal literals beyond 32 bits.
        {"(2147483647+1)/65536", -32768},
        {"-2147483648/65536", -32768},
        {"65536*65536+7", 7},
        {"4294967296+5", 5},
        {"(0-2147483647-2)/131072", 16383},
        {"0X7FFFFFFF*2/65536", 0},
    };
    for (const auto& c : cases) {
        // Shortened because some expressions run to a million characters, which would flood a
        // failure message.
        SCOPED_TRACE(c.Expression.substr(0, 40));
        EXPECT_EQ(Value(c.Expression), c.Value);
    }
}

TEST_F(RegionLanguageTest, VariablesAreWindowCoordinates) {
    // The expected numbers follow from the stub's geometry. By default the client area starts at
    // 101, 51 in a window at 100, 50, which gives 1 and 1; adding the client size of 358 x 117
    // gives 359 and 118. Y lies one caption height above C, so 1 - 19, or 1 - 15 with the small
    // caption.
    struct Case {
        const char* What;
        std::function<void(StubRegionContext&)> Set;
        int32_t X, C, R, B, Y, W, H;
    };
    const std::vector<Case> cases = {
        {"run time, one-pixel border", [](StubRegionContext&) {}, 1, 1, 359, 118, 1 - 19, 360, 119},
        {"tool window caption", [](StubRegionContext& c) { c.Window.SmallCaption = true; }, 1, 1, 359, 118,
         1 - 15, 360, 119},
        {"design corrections",
         [](StubRegionContext& c) {
             // The offsets move the client edges: 1 - 4 = -3 and 1 - 23 = -22, and from there 355
             // and 95. The extra size comes off the window alone: 360 - 8 = 352 and 119 - 27 = 92.
             c.OffsetX = 4;
             c.OffsetY = 23;
             c.ExtraWidth = 8;
             c.ExtraHeight = 27;
         },
         -3, -22, 355, 95, -22 - 19, 352, 92},
        {"captioned window",
         [](StubRegionContext& c) { c.Window = {0, 0, 300, 200, 4, 27, 292, 169, false}; }, 4, 27, 296, 196,
         8, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Must come before Set, or the changes of the previous case would still be in force.
        Context = StubRegionContext();
        c.Set(Context);
        EXPECT_EQ(Value("X"), c.X);
        EXPECT_EQ(Value("C"), c.C);
        EXPECT_EQ(Value("R"), c.R);
        EXPECT_EQ(Value("B"), c.B);
        EXPECT_EQ(Value("Y"), c.Y);
        EXPECT_EQ(Value("W"), c.W);
        EXPECT_EQ(Value("H"), c.H);
    }
}

TEST_F(RegionLanguageTest, EveryVariableOccurrenceReadsTheFormAfresh) {
    int reads = 0;
    // Every read makes the form 10 wider. In "W*0+W" the first W reads 10 and is multiplied away
    // and the second reads 20; the W on the next line reads 30. A value kept from the first read
    // would give 10 in all three places.
    Context.BeforeGeometryRead = [&](RegionGeometry& g) { g.Width = 10 * ++reads; };
    OwnedRegion result(Translate("R0,0,W*0+W,1\r\nR0,1,W,2"));
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(GetRegionRects(result.Get()), (std::vector<RECT>{{0, 0, 20, 1}, {0, 1, 30, 2}}));
}

TEST_F(RegionLanguageTest, WorkedExampleMainWindow) {
    // The count in TearDown is taken after the result is deleted; this one is taken while it is
    // still held, so it shows that exactly one region came out.
    const int live = LiveRegionCount();
    OwnedRegion result(Translate("U0,0,W,H,5,5"));
    // One region is made and handed over; nothing else is left alive.
    EXPECT_EQ(LiveRegionCount(), live + 1);
    // The 5 x 5 corners cut one pixel at each corner of the 360 x 119 window.
    EXPECT_EQ(GetRegionRects(result.Get()),
              (std::vector<RECT>{{1, 0, 359, 1}, {0, 1, 360, 118}, {1, 118, 359, 119}}));
}

TEST_F(RegionLanguageTest, WorkedExampleOperationsAndABlock) {
    OwnedRegion result(Translate(Lines({"R0,0,W,H", "D", "{", "E10,10,50,50", "X", "E30,10,70,50", "}"})));
    OwnedRegion expected(Rect(0, 0, 360, 119));
    // Stands for the block: the XOR is finished before the outer DIFF takes the result from the
    // window.
    OwnedRegion ellipses(
        Combined(CreateEllipticRgn(10, 10, 50, 50), CreateEllipticRgn(30, 10, 70, 50), RGN_XOR));
    CombineRgn(expected.Get(), expected.Get(), ellipses.Get(), RGN_DIFF);
    EXPECT_EQ(GetRegionRects(result.Get()), GetRegionRects(expected.Get()));
    // The window less the symmetric difference: the lens where the ellipses overlap stays.
    EXPECT_TRUE(PtInRegion(result.Get(), 5, 5));
    EXPECT_FALSE(PtInRegion(result.Get(), 20, 30)); // first ellipse only
    EXPECT_TRUE(PtInRegion(result.Get(), 40, 30));  // both
    EXPECT_FALSE(PtInRegion(result.Get(), 60, 30)); // second ellipse only
    // The last pixel inside the window, since 360 and 119 are already outside.
    EXPECT_TRUE(PtInRegion(result.Get(), 359, 118));
}

TEST_F(RegionLanguageTest, ExternalRegionIsPlacedByItsAlignmentPoint) {
    // The centre of 40 x 20 at the origin is 20, 10. Moving it to 100, 50 shifts the region by 80,
    // 40. The name is found although the case differs.
    AddExternal("Logo", [] { return Rect(0, 0, 40, 20); });
    OwnedRegion result(Translate("TCC100,50,logo"));
    EXPECT_EQ(GetRegionRects(result.Get()), (std::vector<RECT>{{80, 40, 120, 60}}));
    EXPECT_TRUE(Context.Messages.empty());
}

TEST_F(RegionLanguageTest, AlignmentLettersPickTheEdgeOrCentre) {
    // The region does not start at the origin, so its own position has to be subtracted. For LT
    // the shift is 100 - 10 = 90 and 200 - 20 = 180; for RB it is 100 - 50 = 50 and 200 - 40 =
    // 160.
    AddExternal("Box", [] { return Rect(10, 20, 50, 40); }); // 40 x 20
    const struct {
        const char* Letters;
        RECT Box;
    } cases[] = {
        {"LT", {100, 200, 140, 220}}, {"LC", {100, 190, 140, 210}}, {"LB", {100, 180, 140, 200}},
        {"CT", {80, 200, 120, 220}},  {"CC", {80, 190, 120, 210}},  {"CB", {80, 180, 120, 200}},
        {"RT", {60, 200, 100, 220}},  {"RC", {60, 190, 100, 210}},  {"RB", {60, 180, 100, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Letters);
        OwnedRegion result(Translate(std::string("T") + c.Letters + "100,200,BOX"));
        EXPECT_EQ(GetRegionRects(result.Get()), std::vector<RECT>{c.Box});
    }
}

TEST_F(RegionLanguageTest, CentringTruncatesTowardZero) {
    // Both sums are odd and negative, the one combination where rounding matters: rounding down
    // would give centres of -3 and -2 and put the box one pixel further right and lower.
    AddExternal("Neg", [] { return Rect(-5, -3, 0, 0); });
    OwnedRegion result(Translate("TCC0,0,NEG"));
    // Centre (-5+0) div 2 = -2 and (-3+0) div 2 = -1, so the shift is (2, 1).
    EXPECT_EQ(Box(result.Get()), (RECT{-3, -2, 2, 1}));
}

TEST_F(RegionLanguageTest, GivenExtentsReplaceTheBoundingBox) {
    // A given extent is measured from 0 and not from the left or top edge of the region, so the
    // region keeps its own distance from that origin: WIDE is shifted by -100 and its left edge
    // goes from 10 to -90.
    AddExternal(
        "Wide", [] { return Rect(10, 20, 50, 40); }, 100, -1);
    AddExternal(
        "Tall", [] { return Rect(10, 20, 50, 40); }, -1, 60);
    AddExternal(
        "Both", [] { return Rect(10, 20, 50, 40); }, 100, 60);
    const struct {
        const char* Description;
        RECT Box;
    } cases[] = {
        {"TRT0,0,WIDE", {-90, 0, -50, 20}}, // span 0..100: dx = -100; top from the box
        {"TLB0,0,TALL", {0, -40, 40, -20}}, // span 0..60: dy = -60; left from the box
        {"TCC0,0,BOTH", {-40, -10, 0, 10}}, // centre of 0..100 x 0..60 is (50, 30)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        OwnedRegion result(Translate(c.Description));
        EXPECT_EQ(Box(result.Get()), c.Box);
    }
}

TEST_F(RegionLanguageTest, ExternalRegionWithoutARegionContributesNothing) {
    AddExternal("Empty", [] { return nullptr; });
    // The level's first-region flag stays set, so the rectangle is still taken as it is.
    OwnedRegion result(Translate("TLT0,0,EMPTY\r\nA\r\nR0,0,10,10"));
    EXPECT_EQ(GetRegionRects(result.Get()), (std::vector<RECT>{{0, 0, 10, 10}}));
    // The region was found and asked for once; having none to give is not an error.
    EXPECT_EQ(Context.Externals[0].Requests, 1);
    // Without a region the alignment letters are never looked at.
    OwnedRegion none(Translate("TQQ0,0,EMPTY"));
    EXPECT_EQ(none.Get(), nullptr);
}

TEST_F(RegionLanguageTest, MissingExternalRegionShowsAMessageAndGoesOn) {
    AddExternal("Logo", [] { return Rect(0, 0, 1, 1); });
    // The second line has invalid alignment letters as well, but they raise no error because the
    // name is not found first.
    OwnedRegion result(Translate("TLT1,2,nosuch\r\nTQQ1,2,Other\r\nR0,0,10,10"));
    EXPECT_EQ(Context.Messages, (std::vector<std::string>{"External region NOSUCH not found",
                                                          "External region OTHER not found"}));
    EXPECT_EQ(GetRegionRects(result.Get()), (std::vector<RECT>{{0, 0, 10, 10}}));
    EXPECT_EQ(Context.Externals[0].Requests, 0);
}

TEST_F(RegionLanguageTest, TheNameIsTheRestOfTheLine) {
    // The name holds a blank and a comma. Everything after the comma that ends y belongs to it;
    // cutting at the next comma would look for "MY LOGO" and miss.
    AddExternal("My Logo,2", [] { return Rect(0, 0, 4, 4); });
    OwnedRegion result(Translate("TLT10,10,my logo,2"));
    EXPECT_EQ(Box(result.Get()), (RECT{10, 10, 14, 14}));
}

TEST_F(RegionLanguageTest, BadAlignmentLetterFailsOnlyAfterAMatch) {
    AddExternal("Logo", [] { return Rect(0, 0, 4, 4); });
    const ErrorCase cases[] = {
        {"horizontal", "R0,0,5,5\r\nTQT0,0,LOGO", "ECannotTranslate: Syntax error in line 2"},
        {"vertical, after the horizontal shift", "R0,0,5,5\r\nTLQ0,0,LOGO",
         "ECannotTranslate: Syntax error in line 2"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ErrorOf(c.Description), c.Error);
    }
    EXPECT_EQ(Context.Externals[0].Requests, 2);
}

TEST_F(RegionLanguageTest, ContextFailuresPassOutAndLeaveNoRegion) {
    // It has no ClassName of its own, so ErrorOf reports it as "Exception".
    struct Refused : Exception {
        using Exception::Exception;
    };
    AddExternal("Logo", [] { return Rect(0, 0, 4, 4); });
    AddExternal("Faulty", [this] { return RegionLanguage(Context).Translate("R 1"); });
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    Context.Externals.push_back({"Thrower", []() -> HRGN { throw Refused("no region today"); }});
    // A translation error inside a line gets that line's number, whatever raised it.
    EXPECT_EQ(ErrorOf("TLT0,0,LOGO\r\nTLT0,0,FAULTY"),
              "ECannotTranslate: Invalid number of parameters in line 1 in line 2");
    // Any other error passes unchanged.
    EXPECT_EQ(ErrorOf("TLT0,0,LOGO\r\n{\r\nTLT0,0,THROWER"), "Exception: no region today");
}

TEST_F(RegionLanguageTest, AnEvaluatorCanBeUsedAgainAfterAFailure) {
    RegionLanguage language(Context);
    EXPECT_THROW(language.Translate(Repeat("{\r\n", 5) + "R0,0,1,1\r\nX\r\nQ"), ECannotTranslate);
    OwnedRegion result(language.Translate("R0,0,10,10\r\nR5,5,15,15"));
    EXPECT_EQ(Box(result.Get()), (RECT{0, 0, 15, 15}));
}

} // namespace
