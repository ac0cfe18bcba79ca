/*
 * Maps its own copy of the text through the char overload.
 */
#include "ascii_text.h"

std::string UpperCaseAscii(std::string text) {
    for (char& c : text) c = UpperCaseAscii(c);
    return text;
}
