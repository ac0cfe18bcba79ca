// Evaluates arbitrary bytes as a region description. Every input must end in a region
// or in one of the language's exceptions, and leave no region handle alive.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fixed_window_context.h"
#include "region_errors.h"
#include "region_expression.h"
#include "region_language.h"
#include "region_line_scan.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "language_fuzz: %s\n", what);
    std::abort();
}

class FuzzContext : public FixedWindowContext {
public:
    FuzzContext() : FixedWindowContext({100, 50, 360, 119, 101, 51, 358, 117, false}, 19, 15) {}

    // LOGO: a rectangle; WIDE: an ellipse with a given extent; NONE: no region;
    // NEST: the region of a nested description; BOOM: its GetRegion fails.
    bool FindExternalRegion(const std::string& name, HRGN& region, int32_t& width, int32_t& height) override {
        width = height = -1;
        if (name == "LOGO") {
            region = CreateRectRgn(0, 0, 40, 20);
        } else if (name == "WIDE") {
            region = CreateEllipticRgn(-10, -10, 30, 10);
            width = 100;
            height = 2147483647;
        } else if (name == "NONE") {
            region = nullptr;
        } else if (name == "NEST") {
            FuzzContext inner;
            region = RegionLanguage(inner).Translate("R0,0,W,H\r\nX\r\nE0,0,W,H");
        } else if (name == "BOOM") {
            throw Exception("boom");
        } else {
            return false;
        }
        return true;
    }
};

// What a tool reads of the first line: pieces inside the line, tokens that follow each
// other from the piece's start up to where reading stopped.
void CheckReading(std::string_view description) {
    const std::string_view line = description.substr(0, description.find("\r\n"));
    const RegionLineScan scan = ScanRegionLine(line);
    for (const RegionSpan& piece : scan.Pieces) {
        if (piece.Start + piece.Length > line.size()) Fail("a piece beyond its line");
        const RegionExpressionReading reading = RegionExpression::Read(piece.Of(line));
        size_t at = 0;
        for (const RegionToken& token : reading.Tokens) {
            if (token.Start != at || token.Length == 0) Fail("tokens with a gap");
            at += token.Length;
        }
        if (at != reading.End) Fail("reading stops elsewhere than after its last token");
        if (reading.End > piece.Length) Fail("reading beyond its piece");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string description(reinterpret_cast<const char*>(data), size);
    FuzzContext context;
    try {
        HRGN region = RegionLanguage(context).Translate(description);
        if (region) {
            RECT box;
            if (GetRgnBox(region, &box) == ERROR) Fail("the result is not a valid region");
            DeleteObject(region);
        }
    } catch (const ECannotTranslate& e) {
        const std::string suffix = " in line " + std::to_string(e.Line);
        if (e.Line < 1 || !e.Message().ends_with(suffix)) Fail("translation error without its line number");
    } catch (const EIntError&) {
    } catch (const Exception& e) {
        if (e.Message() != "boom") Fail("unexpected exception");
    }
    if (LiveRegionCount() != 0) Fail("region handles leaked");
    CheckReading(description);
    return 0;
}
