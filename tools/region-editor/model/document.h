#pragma once
// Document: a region description as the editor holds it — its lines (the source of
// truth; nothing else is stored), the block depth of each line for display, and the
// named regions the description refers to — with its file forms.
//
// Files. A description file is plain text, one command a line, written with CR LF line
// ends and a final CR LF, UTF-8 without a byte-order mark. Reading accepts LF and CR LF
// line ends (a lone CR stays part of its line, as in the language) and skips a leading
// UTF-8 byte-order mark; one line end at the end of the file ends the last line and adds
// no empty line. The named regions go into the sibling file FILE.names (see
// namedRegionsPath, named_regions_file.h); a document without named regions has none. The
// window it was designed for, when the document holds one, goes into FILE.window
// (simulated_window_file.h).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "description_line.h"
#include "named_regions.h"
#include "simulated_window.h"

// The largest description file the editor opens, and the largest text it takes: a window's
// outline is a few hundred bytes to a few kilobytes; a megabyte is far beyond any real one
// and still opens at once. A larger file is refused with a message that says so, rather
// than an editor that takes minutes to open it and seconds for every keystroke.
inline constexpr size_t kMaxDescriptionSize = size_t(1) << 20;

// "FILE is 50.0 MB: the editor opens descriptions of up to 1 MB ...".
std::string tooLargeMessage(const std::string& what, size_t size);

class Document {
public:
    // One empty line.
    Document();
    // The lines of a description whose lines are separated by CR LF (as a form stores it).
    static Document fromDescription(std::string_view description);

    size_t lineCount() const { return lines_.size(); }
    const std::string& line(size_t index) const { return lines_.at(index); }
    const std::vector<std::string>& lines() const { return lines_; }
    DescriptionLine parsedLine(size_t index) const { return DescriptionLine(lines_.at(index)); }

    // The description the language translates: the lines joined by CR LF (no final one).
    std::string description() const;

    // Editing. Indexes are line indexes; the document always keeps at least one line.
    void setLines(std::vector<std::string> lines);
    void replaceLine(size_t index, std::string text);
    // Inserts text as a new line before index (index == lineCount() appends).
    void insertLine(size_t index, std::string text);
    // Removes count lines from first; removing every line leaves one empty line.
    void removeLines(size_t first, size_t count);
    // Puts "{" before line first and "}" after line last (first <= last < lineCount()).
    void wrapInBlock(size_t first, size_t last);

    // Number of blocks open around each line, for display: a "{" line has the depth
    // outside its block, a "}" line that of the block's "{". Unbalanced "}" never goes
    // below 0.
    std::vector<int> blockDepths() const;

    NamedRegions& namedRegions() { return named_; }
    const NamedRegions& namedRegions() const { return named_; }

    // The window the description was designed for; none until one is given or read.
    const std::optional<SimulatedWindow>& simulatedWindow() const { return window_; }
    void setSimulatedWindow(const std::optional<SimulatedWindow>& window) { window_ = window; }

    // Reads a description file, its named regions and its window (when the sibling files
    // exist).
    // Throws EFOpenError when the file cannot be read or is larger than
    // kMaxDescriptionSize (tooLargeMessage), EFormFileError for a faulty named-regions file.
    static Document load(const std::filesystem::path& file);
    // Writes the description file, the sibling named-regions file and the window file
    // (removing a sibling left from earlier when there are no named regions, or no window),
    // all or none, as a
    // FileTransaction: a failed save leaves both files as they were, a file keeps its mode
    // and a link stays a link. Throws EInOutError (with the system's error number and its
    // text) when a file cannot be written or is read-only (isReadOnlyFile), and
    // ENamedRegionError, before writing anything, for names the sibling file cannot hold.
    void save(const std::filesystem::path& file) const;
    // The description file's contents as save writes them.
    std::string fileText() const;
    // The lines of a description file's contents, as load reads them.
    static std::vector<std::string> linesFromFileText(std::string_view text);

    // "Copy as text": the description with CR LF between lines.
    std::string copyAsText() const { return description(); }
    // "Copy as form property": the Region property in the form-file syntax, ready to paste
    // into the object of a TFormRegion in a stored form (Region = '...\r\n...').
    std::string copyAsFormProperty() const;
    // The same as a whole component object: "object FormRegion1: TFormRegion" ... "end".
    std::string copyAsFormObject(const std::string& componentName = "FormRegion1") const;

    bool operator==(const Document&) const = default;

private:
    std::vector<std::string> lines_;
    NamedRegions named_;
    std::optional<SimulatedWindow> window_;
};

// The sibling file of a description file that holds its named regions: FILE + ".names".
std::filesystem::path namedRegionsPath(const std::filesystem::path& descriptionFile);
