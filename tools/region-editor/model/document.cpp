/*
 * Holds a region description as a list of lines and converts it between the CR LF joined string of
 * a form property, the text of a file and the list itself. Loading takes the file's bytes through
 * linesFromFileText into the list, then picks up two optional sibling files whose paths derive
 * from the description's; saving writes or removes those siblings in the same transaction as the
 * description. The edits work on line indexes and keep at least one line in the list, possibly an
 * empty one, so that describeStructure can subtract one from lineCount() without wrapping.
 */
#include "document.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "file_transaction.h"
#include "named_regions_file.h"
#include "simulated_window_file.h"
#include "vcl/exception.h"
#include "vcl/form_file.h"
#include "vcl/form_file_writer.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string readWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    // A path that does not exist passes this test and fails at the open below, where errno gives
    // the reason.
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error))
        throw EFOpenError("Cannot open file \"" + file.string() + "\". Not a regular file");
    // Before reading: a huge file is refused without holding it in memory.
    if (const auto size = std::filesystem::file_size(file, error); !error && size > kMaxDescriptionSize)
        throw EFOpenError(tooLargeMessage("\"" + file.string() + "\"", size_t(size)));
    // Binary mode keeps CR LF pairs as stored; a text-mode read on Windows would translate them
    // and could stop at a Ctrl-Z byte.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + file.string() + "\". " + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EFOpenError("Cannot read file \"" + file.string() + "\". " + std::strerror(errno));
    return text;
}

} // namespace

// The size is shown in units of 1 << 20 bytes to one decimal, so 1572864 bytes reads "1.5 MB"; the
// limit is shifted down to a whole number.
std::string tooLargeMessage(const std::string& what, size_t size) {
    char megabytes[32];
    std::snprintf(megabytes, sizeof megabytes, "%.1f MB", double(size) / double(1 << 20));
    return what + " is " + megabytes + ": the editor takes descriptions of up to " +
           std::to_string(kMaxDescriptionSize >> 20) +
           " MB (a window's outline is a few kilobytes at most). Generate larger descriptions with a "
           "program and check them with region-preview.";
}

Document::Document() : lines_(1) {}

// CR LF separates lines here and does not end them: "A\r\n" gives "A" and an empty line, and
// description() joins them back to the same text. A lone CR or LF stays inside its line. The clear
// drops the empty line the constructor puts in.
Document Document::fromDescription(std::string_view description) {
    Document document;
    document.lines_.clear();
    size_t begin = 0;
    for (;;) {
        const size_t end = description.find(kCrLf, begin);
        if (end == std::string_view::npos) break;
        document.lines_.emplace_back(description.substr(begin, end - begin));
        begin = end + kCrLf.size();
    }
    document.lines_.emplace_back(description.substr(begin));
    return document;
}

std::string Document::description() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += kCrLf;
        text += lines_[i];
    }
    return text;
}

void Document::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (lines_.empty()) lines_.emplace_back();
}

void Document::replaceLine(size_t index, std::string text) { lines_.at(index) = std::move(text); }

void Document::insertLine(size_t index, std::string text) {
    if (index > lines_.size()) throw std::out_of_range("Line index out of range");
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
}

void Document::removeLines(size_t first, size_t count) {
    // Testing first before subtracting keeps the unsigned difference from wrapping, and comparing
    // count with that difference avoids an overflow in first + count.
    if (first > lines_.size() || count > lines_.size() - first)
        throw std::out_of_range("Line range out of range");
    const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(first);
    lines_.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    if (lines_.empty()) lines_.emplace_back();
}

void Document::wrapInBlock(size_t first, size_t last) {
    if (first > last || last >= lines_.size()) throw std::out_of_range("Line range out of range");
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                  commandLineText(LineCommand::CloseBlock));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                  commandLineText(LineCommand::OpenBlock));
}

std::vector<int> Document::blockDepths() const {
    std::vector<int> depths;
    depths.reserve(lines_.size());
    const char open = RegionCommandLetter(RegionCommand::rcOpenBlock);
    const char close = RegionCommandLetter(RegionCommand::rcCloseBlock);
    int depth = 0;
    for (const std::string& line : lines_) {
        const char command = line.empty() ? '\0' : line[0];
        // Depth drops before a "}" is recorded and rises after a "{" is, so both brackets get the
        // depth of the level around their block: "{", a shape, "}" gives 0, 1, 0. An unmatched "}"
        // leaves the depth at 0.
        if (command == close && depth > 0) --depth;
        depths.push_back(depth);
        if (command == open) ++depth;
    }
    return depths;
}

// Here a line feed ends a line, so "A\nB" and "A\nB\n" both give two lines, unlike in
// fromDescription.
std::vector<std::string> Document::linesFromFileText(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t lf = text.find('\n', begin);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        const size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        // One CR is dropped, and only in front of a line feed; a CR at the very end of the text
        // stays in its line.
        if (lf != std::string_view::npos && end > begin && text[end - 1] == '\r') --end;
        lines.emplace_back(text.substr(begin, end - begin));
        begin = next;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Every line gets a CR LF, the last one too, so a trailing empty line survives: "A" and "" become
// "A\r\n\r\n", which linesFromFileText reads back as the same two lines.
std::string Document::fileText() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += kCrLf;
    }
    return text;
}

Document Document::load(const std::filesystem::path& file) {
    Document document;
    document.setLines(linesFromFileText(readWholeFile(file)));
    const std::filesystem::path names = namedRegionsPath(file);
    std::error_code error;
    if (std::filesystem::exists(names, error)) document.named_ = readNamedRegions(readWholeFile(names));
    const std::filesystem::path window = simulatedWindowPath(file);
    if (std::filesystem::exists(window, error)) document.window_ = readSimulatedWindow(readWholeFile(window));
    return document;
}

void Document::save(const std::filesystem::path& file) const {
    // Named regions the sibling file cannot hold stop the save before anything is written.
    const std::string namesText = named_.items.empty() ? std::string() : writeNamedRegions(named_);
    // Both files or neither: a failure on the second leaves the first as it was too.
    FileTransaction save;
    save.write(file, fileText());
    const std::filesystem::path names = namedRegionsPath(file);
    // With no named regions an older sibling file has to go, or the next load would bring its
    // regions back.
    if (named_.items.empty())
        save.remove(names);
    else
        save.write(names, namesText);
    const std::filesystem::path window = simulatedWindowPath(file);
    if (window_)
        save.write(window, writeSimulatedWindow(*window_));
    else
        save.remove(window);
    save.commit();
}

std::string Document::copyAsFormObject(const std::string& componentName) const {
    FormObject object;
    object.Name = componentName;
    object.ClassName = "TFormRegion";
    object.Properties.push_back(FormProperty{"Region", FormValue::String(description())});
    return WriteFormFile(object);
}

std::string Document::copyAsFormProperty() const {
    // The property line of the object, without the object's indentation.
    const std::string object = copyAsFormObject();
    // The search includes " = " because the class name TFormRegion in the object's header also
    // contains "Region".
    const size_t begin = object.find("Region = ");
    return object.substr(begin, object.find('\n', begin) - begin);
}

std::filesystem::path namedRegionsPath(const std::filesystem::path& descriptionFile) {
    // The suffix is appended to the full file name and replaces no extension: "a.txt" gives
    // "a.txt.names", so "a.txt" and "a.rgn" keep separate siblings.
    std::filesystem::path path = descriptionFile;
    path += ".names";
    return path;
}
