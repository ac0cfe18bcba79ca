#pragma once
// The filter text of the file dialogs: "Name|patterns|Name|patterns...", patterns
// separated by ';' (e.g. "SQL files (*.sql)|*.SQL|All files (*.*)|*.*").
#include <string>
#include <string_view>
#include <vector>

struct FileFilter {
    std::string Name;                  // shown to the user, unchanged
    std::vector<std::string> Patterns; // as written, blanks around each one removed
    bool operator==(const FileFilter&) const = default;
};

// Splits the filter text into its entries. An entry whose pattern part is missing (an
// odd number of '|' separated fields) gets no patterns; empty names and patterns are
// kept as written, so positions match the text.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);
