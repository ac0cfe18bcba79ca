#pragma once
// UTF-16 text files, as several editors and database tools save scripts by default
// (little or big endian, with a byte-order mark), turned into UTF-8 text.
#include <string>
#include <string_view>

#include "vcl/exception.h"

// Bytes that are not the text their byte-order mark says they are.
class EEncodingError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EEncodingError"; }
};

enum class TUtf16Order { None, LittleEndian, BigEndian };

// The byte order that a UTF-16 byte-order mark at the start of bytes names; None when
// bytes do not start with one.
TUtf16Order Utf16Mark(std::string_view bytes);

// The text of a UTF-16 file (bytes: the whole file, its two-byte mark first) in UTF-8,
// without the mark. Throws EEncodingError "The file is not valid UTF-16: an unpaired
// surrogate 0x<unit> at offset <n> (line <l>)" or "The file is not valid UTF-16: its
// length is odd, a lone byte at offset <n> (line <l>)": n counts the file's bytes from 0,
// the mark included; l is the line of the text that holds it.
std::string Utf16ToUtf8(std::string_view bytes, TUtf16Order order);
