#include "utf8_validation.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "db/db_errors.h"
#include "db/text_position.h"

namespace {

// The length of the well-formed sequence at text[i], or 0 (the table of well-formed
// byte sequences of the Unicode standard, chapter 3).
size_t SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    auto continuation = [](unsigned b, unsigned low = 0x80, unsigned high = 0xBF) {
        return b >= low && b <= high;
    };
    const unsigned b0 = byte(0);
    if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(byte(1)) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned low = b0 == 0xE0 ? 0xA0 : 0x80;  // overlong below U+0800
        const unsigned high = b0 == 0xED ? 0x9F : 0xBF; // surrogates
        return continuation(byte(1), low, high) && continuation(byte(2)) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned low = b0 == 0xF0 ? 0x90 : 0x80;  // overlong below U+10000
        const unsigned high = b0 == 0xF4 ? 0x8F : 0xBF; // above U+10FFFF
        return continuation(byte(1), low, high) && continuation(byte(2)) && continuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

// Scripts are mostly ASCII: it is skipped eight bytes at a time.
bool EightAsciiBytes(const char* p) {
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

} // namespace

void RefuseInvalidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (i + 8 <= text.size() && EightAsciiBytes(text.data() + i)) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(text[i])));
            throw EDatabaseError("The SQL text is not valid UTF-8: byte 0x" + std::string(hex) + " at " +
                                 TextPosition(text, i));
        }
        i += length;
    }
}
