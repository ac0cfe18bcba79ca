#include "region_language.h"

#include <vector>

#include "region_errors.h"
#include "region_expression.h"
#include "vcl/ascii_text.h"
#include "vcl/exception.h"

namespace {

// All arithmetic is done wide and wrapped to 32 bits: overflow wraps, never traps.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

[[noreturn]] void Fail(std::string_view message) { throw ECannotTranslate(std::string(message)); }

// The error of the line's form, if it has one.
void RequireForm(const RegionLineScan& scan) {
    if (!scan.Error.empty()) Fail(scan.Error);
}

} // namespace

HRGN RegionLanguage::Translate(const std::string& description) {
    const std::string_view text = description;
    // The slots are empty here: every evaluation ends by emptying them, also on failure.
    FLevel = 1;
    FOperation[1] = RGN_OR;
    FFirstRegion[1] = true;
    FLineNumber = 1;
    try {
        size_t start = 0;
        for (;;) {
            const size_t end = text.find("\r\n", start);
            const std::string_view line =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (!line.empty()) ExecuteLine(line);
            if (end == std::string_view::npos) break;
            start = end + 2;
            ++FLineNumber;
        }
    } catch (const ECannotTranslate& error) {
        FSlots.DeleteAll();
        throw ECannotTranslate(error.Message(), FLineNumber);
    } catch (...) {
        FSlots.DeleteAll();
        throw;
    }
    // Blocks still open are discarded with the slots above 0.
    HRGN result = FSlots.Release(0);
    FSlots.DeleteAll();
    return result;
}

void RegionLanguage::ExecuteLine(std::string_view line) {
    FSlots.Put(FLevel, nullptr);
    ScanRegionLine(line, FScan);
    const RegionLineScan& scan = FScan;
    switch (scan.Command) {
    case RegionCommand::rcRectangle: Rectangle(line, scan); break;
    case RegionCommand::rcEllipse: Ellipse(line, scan); break;
    case RegionCommand::rcRoundRect: RoundRectangle(line, scan); break;
    case RegionCommand::rcPolygon: Polygon(line, scan, ALTERNATE); break;
    case RegionCommand::rcWindingPolygon: Polygon(line, scan, WINDING); break;
    case RegionCommand::rcExternal: ExternalRegion(line, scan); break;
    case RegionCommand::rcAnd: SetOperation(RGN_AND); break;
    case RegionCommand::rcOr: SetOperation(RGN_OR); break;
    case RegionCommand::rcXor: SetOperation(RGN_XOR); break;
    case RegionCommand::rcDiff: SetOperation(RGN_DIFF); break;
    case RegionCommand::rcOpenBlock: OpenBlock(); break;
    case RegionCommand::rcCloseBlock: CloseBlock(); break;
    case RegionCommand::rcNone: break; // Translate skips empty lines before they get here
    case RegionCommand::rcUnknown: Fail(scan.Error);
    }
    PlaceCommandRegion();
}

// A level's first region moves down unchanged; later ones are combined into it. After
// "}" the level is already the outer one, so the block's result is what moves down.
void RegionLanguage::PlaceCommandRegion() {
    const HRGN made = FSlots.Get(FLevel); // NOLINT(misc-misplaced-const): the handle is const, not the region
    if (!made) return;
    if (FFirstRegion[FLevel]) {
        FSlots.Put(FLevel - 1, FSlots.Release(FLevel));
        FFirstRegion[FLevel] = false;
    } else {
        const HRGN into = FSlots.Get(FLevel - 1); // NOLINT(misc-misplaced-const): as above
        CombineRgn(into, into, made, FOperation[FLevel]);
        FSlots.Put(FLevel, nullptr);
    }
}

// The form is checked before any piece is evaluated, so a count error wins over an
// error in a piece.
RECT RegionLanguage::BoxParameters(std::string_view line, const RegionLineScan& scan) {
    RequireForm(scan);
    RECT rect;
    rect.left = Parameter(line, scan, 0);
    rect.top = Parameter(line, scan, 1);
    rect.right = Parameter(line, scan, 2);
    rect.bottom = Parameter(line, scan, 3);
    return rect;
}

void RegionLanguage::Rectangle(std::string_view line, const RegionLineScan& scan) {
    FSlots.Put(FLevel, CreateRectRgnIndirect(BoxParameters(line, scan)));
}

void RegionLanguage::Ellipse(std::string_view line, const RegionLineScan& scan) {
    FSlots.Put(FLevel, CreateEllipticRgnIndirect(BoxParameters(line, scan)));
}

void RegionLanguage::RoundRectangle(std::string_view line, const RegionLineScan& scan) {
    RequireForm(scan);
    const int32_t x1 = Parameter(line, scan, 0);
    const int32_t y1 = Parameter(line, scan, 1);
    const int32_t x2 = Parameter(line, scan, 2);
    const int32_t y2 = Parameter(line, scan, 3);
    const int32_t w = Parameter(line, scan, 4);
    const int32_t h = Parameter(line, scan, 5);
    FSlots.Put(FLevel, CreateRoundRectRgn(x1, y1, x2, y2, w, h));
}

void RegionLanguage::Polygon(std::string_view line, const RegionLineScan& scan, int fillMode) {
    RequireForm(scan);
    // The point buffer lives for this command only, and goes also when a piece fails.
    std::vector<POINT> points(scan.Pieces.size() / 2);
    size_t index = 0;
    for (POINT& point : points) {
        point.x = Parameter(line, scan, index++);
        point.y = Parameter(line, scan, index++);
    }
    FSlots.Put(FLevel, CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode));
}

// x and y are evaluated as far as they are found; a missing comma fails after them.
void RegionLanguage::ExternalRegion(std::string_view line, const RegionLineScan& scan) {
    int32_t xy[2] = {0, 0};
    for (size_t i = 0; i < scan.Pieces.size(); ++i) xy[i] = Parameter(line, scan, i);
    RequireForm(scan);
    const std::string name = UpperCaseAscii(std::string(scan.Name.Of(line)));

    HRGN region = nullptr;
    int32_t width = -1;
    int32_t height = -1;
    if (!FContext.FindExternalRegion(name, region, width, height)) {
        FContext.ShowMessage("External region " + name + " not found");
        return;
    }
    FSlots.Put(FLevel, region);
    if (!region) return;

    RECT box{};
    GetRgnBox(region, &box);
    int64_t left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    if (width != -1) {
        left = 0;
        right = width;
    }
    if (height != -1) {
        top = 0;
        bottom = height;
    }
    const int64_t x = xy[0];
    const int64_t y = xy[1];
    int64_t dx = 0;
    switch (scan.HorizontalAlignment) {
    case 'L': dx = x - left; break;
    case 'C': dx = x - (left + right) / 2; break;
    case 'R': dx = x - right; break;
    default: Fail("Syntax error");
    }
    OffsetRgn(region, Wrap(dx), 0);
    int64_t dy = 0;
    switch (scan.VerticalAlignment) {
    case 'T': dy = y - top; break;
    case 'C': dy = y - (top + bottom) / 2; break;
    case 'B': dy = y - bottom; break;
    default: Fail("Syntax error");
    }
    OffsetRgn(region, 0, Wrap(dy));
}

void RegionLanguage::SetOperation(int mode) { FOperation[FLevel] = mode; }

void RegionLanguage::OpenBlock() {
    if (FLevel >= kMaxLevel) Fail("Too many brackets");
    ++FLevel;
    FOperation[FLevel] = RGN_OR;
    FFirstRegion[FLevel] = true;
}

void RegionLanguage::CloseBlock() {
    if (FLevel <= 1) Fail("'}' without '{'");
    FSlots.Put(FLevel, nullptr);
    --FLevel;
}

int32_t RegionLanguage::Parameter(std::string_view line, const RegionLineScan& scan, size_t index) {
    return RegionExpression::Evaluate(scan.Pieces[index].Of(line), FContext);
}
