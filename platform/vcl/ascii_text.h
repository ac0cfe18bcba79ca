#pragma once
// Character tests and case mapping for ASCII only: identifiers, numbers and names in the
// program's texts (form files, region descriptions, SQL states) are ASCII, and a byte of a
// UTF-8 sequence must never change case or count as a digit, whatever the locale says.
#include <string>

// Upper-cases the ASCII letters a to z only.
std::string UpperCaseAscii(std::string text);
constexpr char UpperCaseAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// '0' to '9'.
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
constexpr int AsciiHexValue(char c) {
    if (IsAsciiDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
