#include "param_check.h"

#include <string>

#include "db/db_errors.h"

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::optional<std::string> CheckParams(std::string_view text) {
    // Made at the first escape and sized for the whole text at once, so that a large
    // script is held at most twice; filled a stretch at a time, up to each escape.
    std::optional<std::string> sent;
    size_t copied = 0; // text before this is in sent
    char quote = 0;    // the quote character of the quoted text we are in, or 0
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            // A doubled quote inside quoted text closes and reopens it: same effect.
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ':') {
            if (i + 1 < text.size() && text[i + 1] == ':') {
                if (!sent) sent.emplace().reserve(text.size());
                sent->append(text.substr(copied, i + 1 - copied)); // the escape: one colon is sent
                copied = i + 2;
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < text.size() && IsNameChar(text[end])) ++end;
            if (end > i + 1)
                throw EDatabaseError("No value for parameter '" +
                                     std::string(text.substr(i + 1, end - i - 1)) + "'");
        }
    }
    if (sent) sent->append(text.substr(copied));
    return sent;
}
