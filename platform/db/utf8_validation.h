#pragma once
// SQLite's API takes UTF-8 and stores whatever bytes it is given: a Latin-1 script would
// be stored as invalid UTF-8 without a word, where the servers refuse the same text.
#include <string_view>

// Throws EDatabaseError "The SQL text is not valid UTF-8: byte 0x<hh> at offset <n>
// (line <l>)" for the first byte that does not belong to a well-formed UTF-8 sequence
// (no overlong forms, no surrogates, nothing above U+10FFFF); n counts bytes of text.
void RefuseInvalidUtf8(std::string_view text);
