/*
 * Turns the command line into a checked PreviewOptions, or throws UsageError. One pass over the
 * arguments stores values and notes which were given; the checks and defaults that depend on
 * several options come after it, so options may stand in any order. Descriptions, whether the main
 * one or an external region's, go through ReadDescriptionArgument and come out with CR LF line
 * ends.
 */
#include "preview_options.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

#include "user/system_metrics.h"
#include "vcl/ascii_text.h"
#include "vcl/exception.h"

const char* const kPreviewUsage =
    "usage: region-preview [options] DESCRIPTION\n"
    "  DESCRIPTION               lines separated by a literal \\n, or @FILE\n"
    "  --window W,H              window size (default 360,119)\n"
    "  --client L,T,CW,CH        client area in window coordinates (default: what the\n"
    "                            border style leaves when one is given, else 1,1,W-2,H-2)\n"
    "  --border-style NAME       bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow,\n"
    "                            bsSizeToolWin (default bsSingle)\n"
    "  --caption-height N        default: the system's caption height\n"
    "  --small-caption-height N  default: the system's tool-window caption height\n"
    "  --ext NAME=DESCRIPTION[:W,H]\n"
    "                            an external region NAME built from DESCRIPTION for the\n"
    "                            same window, with an optional extent (-1: not given);\n"
    "                            its description may name only earlier --ext regions;\n"
    "                            it is built at its first use, then copied for each use\n"
    "  --rects                   print the rectangles \"left top right bottom\" (default)\n"
    "  --png FILE                draw the window: region grey, outside hatched\n"
    "  --scale N                 in the picture, each window pixel is N x N (1 to 32,\n"
    "                            default 1; the picture at most 16384 pixels a side)\n"
    "  --guides                  in the picture, outline the client area (blue) and,\n"
    "                            unless the border style is bsNone, the caption bar\n"
    "                            (orange: from Y to the client top, client-wide)\n"
    "exit status: 0 done, 1 evaluation error, 2 usage error, 3 regions leaked\n";

namespace {

int32_t ParseInt(const std::string& text, const std::string& option) {
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        // The used test refuses trailing text: "12px" stops after 2 of 4 characters. A number such
        // as 3000000000 parses but fails the range test. These cases and a failed stoll all end at
        // the throw below.
        if (used == text.size() && value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(value);
    } catch (const std::exception&) {
    }
    throw UsageError(option + ": not a 32-bit integer: \"" + text + "\"");
}

// "a,b,c" with exactly count integers.
std::vector<int32_t> ParseInts(const std::string& text, size_t count, const std::string& option) {
    std::vector<int32_t> values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For "360,119" the comma is at 3, so the first piece is "360" and the next starts at 4;
        // the last piece runs to the end. An empty piece, as in "1,,2" or after a final comma, is
        // refused by ParseInt.
        values.push_back(
            ParseInt(text.substr(start, comma == std::string::npos ? comma : comma - start), option));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != count)
        throw UsageError(option + ": expected " + std::to_string(count) + " comma-separated integers");
    return values;
}

// The lines of a description end in CR LF. Both conversions build a new text in one
// pass: replacing in place moves the rest of the text at every line end, which made
// reading a large file quadratic.

// A literal backslash-n becomes CR LF.
std::string WithLiteralLineBreaks(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end or before another character is copied unchanged. There is no
        // escape for it: two backslashes and an n give one backslash and a line break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += "\r\n";
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// LF and CR LF become CR LF; a lone CR stays an ordinary character.
std::string WithCrLfLineEnds(const std::string& text) {
    std::string result;
    // The extra eighth is room for added CRs; a text with more line ends just makes the string
    // grow.
    result.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // Steps onto the LF of a CR LF pair, so the pair gives one line end and not two.
            if (text[i] == '\r') ++i;
            result += "\r\n";
        } else {
            result += text[i];
        }
    }
    return result;
}

// NAME=DESCRIPTION[:W,H]; the extent is taken only when the text after the last colon
// is two integers, so a colon elsewhere stays part of the description.
PreviewExternal ParseExternal(const std::string& text) {
    // Only the first equals sign splits, so the description may contain others. It may also be
    // empty, but the name may not.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("--ext: expected NAME=DESCRIPTION[:W,H]");
    PreviewExternal external;
    // Lookups compare with an upper-case name exactly, so the stored name must be upper case too.
    external.Name = UpperCaseAscii(text.substr(0, equals));
    std::string description = text.substr(equals + 1);
    const size_t colon = description.rfind(':');
    if (colon != std::string::npos) {
        // A failed parse here means "no extent" and is no error. The erase comes last, so the
        // description then stays whole and the extent keeps its defaults. "A=@f.txt:40,20" gives
        // "@f.txt" with extent 40 by 20.
        try {
            const std::vector<int32_t> extent = ParseInts(description.substr(colon + 1), 2, "--ext");
            external.Width = extent[0];
            external.Height = extent[1];
            description.erase(colon);
        } catch (const UsageError&) {
        }
    }
    // Read only after the extent is cut off, or the extent would become part of an @FILE path.
    external.Description = ReadDescriptionArgument(description);
    return external;
}

} // namespace

std::string ReadDescriptionArgument(const std::string& argument) {
    // Only text given directly has backslash-n converted; in a file those two characters stay as
    // they are.
    if (argument.empty() || argument[0] != '@') return WithLiteralLineBreaks(argument);
    const std::string path = argument.substr(1);
    // Binary mode leaves the line ends as stored, for WithCrLfLineEnds to unify.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw EFOpenError("Cannot read file \"" + path + "\". " + std::strerror(errno));
    return WithCrLfLineEnds(text);
}

PreviewOptions ParsePreviewOptions(const std::vector<std::string>& args) {
    PreviewOptions options;
    // Set before the loop, so that the caption options can override the system's values.
    options.CaptionHeight = GetSystemMetrics(SM_CYCAPTION);
    options.SmallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
    bool clientGiven = false;
    bool styleGiven = false;
    bool descriptionGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop doesn't read it again as an option. Whatever follows
        // is taken, even text starting with dashes. arg still refers to the option itself, which
        // the error messages need.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + ": value missing");
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--window") {
            const std::vector<int32_t> v = ParseInts(value(), 2, arg);
            options.WindowWidth = v[0];
            options.WindowHeight = v[1];
        } else if (arg == "--client") {
            const std::vector<int32_t> v = ParseInts(value(), 4, arg);
            options.ClientLeft = v[0];
            options.ClientTop = v[1];
            options.ClientWidth = v[2];
            options.ClientHeight = v[3];
            clientGiven = true;
        } else if (arg == "--border-style") {
            const std::string& name = value();
            // The style found is turned back into its name and compared, so a different spelling
            // is refused even if the lookup accepts it.
            const std::optional<TFormBorderStyle> style = BorderStyleFromName(name);
            // Spelt as a form file spells it.
            if (!style || BorderStyleName(*style) != name)
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, on the way out
                throw UsageError(arg + ": unknown border style \"" + name + "\"");
            options.BorderStyle = *style;
            styleGiven = true;
        } else if (arg == "--caption-height") {
            options.CaptionHeight = ParseInt(value(), arg);
        } else if (arg == "--small-caption-height") {
            options.SmallCaptionHeight = ParseInt(value(), arg);
        } else if (arg == "--ext") {
            options.Externals.push_back(ParseExternal(value()));
        } else if (arg == "--rects") {
            options.PrintRects = true;
        } else if (arg == "--png") {
            options.PngFile = value();
        } else if (arg == "--scale") {
            options.Scale = ParseInt(value(), arg);
            if (options.Scale < 1 || options.Scale > 32) throw UsageError(arg + ": from 1 to 32");
        } else if (arg == "--guides") {
            options.Guides = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            // Two leading dashes mark an option; an argument with a single dash, other than -h,
            // falls through and is taken as the description.
            throw UsageError("unknown option " + arg);
        } else {
            // A flag and not a test for empty text, since an empty description counts as given.
            if (descriptionGiven) throw UsageError("more than one DESCRIPTION");
            options.Description = ReadDescriptionArgument(arg);
            descriptionGiven = true;
        }
    }
    // Help needs no description, so it returns before the checks below; an error met in the loop
    // is still thrown.
    if (options.Help) return options;
    if (!descriptionGiven) throw UsageError("DESCRIPTION missing");
    if (options.WindowWidth <= 0 || options.WindowHeight <= 0 || options.WindowWidth > 32767 ||
        options.WindowHeight > 32767)
        throw UsageError("--window: sizes from 1 to 32767");
    // Needs both the window and the scale, so it waits until the loop is done. A side of 600 at
    // scale 28 makes 16800 and is refused. It applies without --png too, so even at scale 1 no
    // side may exceed 16384.
    if (int64_t{std::max(options.WindowWidth, options.WindowHeight)} * options.Scale > 16384)
        throw UsageError("--scale: the picture would be more than 16384 pixels a side");
    // An explicit --client wins over the style's frame. The frame depends on the window size and
    // caption heights, which may come after --border-style, so it is worked out here.
    if (!clientGiven && styleGiven) {
        const RECT client = FrameClientRect(
            BorderStyleFrame(options.BorderStyle, options.CaptionHeight, options.SmallCaptionHeight),
            options.WindowWidth, options.WindowHeight);
        options.ClientLeft = client.left;
        options.ClientTop = client.top;
        options.ClientWidth = client.right - client.left;
        options.ClientHeight = client.bottom - client.top;
    } else if (!clientGiven) {
        // Leaves one pixel on each side around the default origin: 360 by 119 gives 358 by 117.
        options.ClientWidth = options.WindowWidth - 2;
        options.ClientHeight = options.WindowHeight - 2;
    }
    // Rectangles are the fallback output; --png alone prints none, and with --rects both are made.
    if (!options.PrintRects && options.PngFile.empty()) options.PrintRects = true;
    return options;
}
