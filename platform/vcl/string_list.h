#pragma once
// A list of text lines (the SQL text of a query, a file read line by line).
//
// The lines are kept in one buffer, joined by a single LF, with the start of each line
// recorded beside it: Text() is that buffer itself, so a large script is held once and
// handed on without being joined again. Text() therefore has LF between lines and none
// after the last one; a list of one empty line and an empty list both have the text "",
// and only Count() tells them apart.
#include <string>
#include <string_view>
#include <vector>

#include "vcl/exception.h"

// An index outside the list.
class EStringListError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EStringListError"; }
};

class TStringList {
public:
    void Clear();
    // Appends line (kept as one item even if it holds a line break); returns its index.
    int Add(std::string_view line);
    int Count() const { return static_cast<int>(FStarts.size()); }
    // Throws EStringListError "List index out of bounds (<index>)".
    std::string Strings(int index) const;
    // The lines joined by LF.
    const std::string& Text() const { return FText; }
    // Replaces the list with text split at LF or CR LF (a final line break ends the
    // last line rather than starting an empty one).
    void SetText(std::string text);
    // Replaces the list with the whole file, split as SetText does; a leading UTF-8
    // byte-order mark is dropped (it is not part of the text), and a file that starts with
    // a UTF-16 mark is read as UTF-16 and held in UTF-8 (see vcl/utf16_text.h). Other
    // bytes are taken as they are. Throws EFOpenError
    // "Cannot open file \"<fileName>\". <reason>" when the file cannot be opened or read,
    // or is no regular file (reason "Not a regular file": a FIFO, device or socket, which
    // could block or never end); the list is then unchanged.
    void LoadFromFile(const std::string& fileName);
    // Why the last LoadFromFile could not take the file's bytes as text (a file marked as
    // UTF-16 that is not: the EEncodingError's message); "" otherwise, and again after
    // Clear or SetText. The list is then empty. The file itself was read, so this is no
    // error of opening it: it is kept for whoever uses the text to refuse it there.
    const std::string& EncodingError() const { return FEncodingError; }

private:
    std::string FText;
    std::vector<size_t> FStarts;
    std::string FEncodingError;
};
