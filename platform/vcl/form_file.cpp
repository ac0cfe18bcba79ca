#include "form_file.h"

#include <limits>

#include "ascii_text.h"
#include "component.h"

FormValue FormValue::Integer(int32_t value) {
    FormValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return v;
}
FormValue FormValue::String(std::string value) {
    FormValue v;
    v.kind = Kind::String;
    v.text = std::move(value);
    return v;
}
FormValue FormValue::Ident(std::string value) {
    FormValue v;
    v.kind = Kind::Ident;
    v.text = std::move(value);
    return v;
}
FormValue FormValue::Set(std::vector<std::string> value) {
    FormValue v;
    v.kind = Kind::Set;
    v.items = std::move(value);
    return v;
}
FormValue FormValue::Binary(std::vector<unsigned char> value) {
    FormValue v;
    v.kind = Kind::Binary;
    v.bytes = std::move(value);
    return v;
}
FormValue FormValue::Resource(std::string name) {
    FormValue v;
    v.kind = Kind::Resource;
    v.text = std::move(name);
    return v;
}

void ThrowFormFileError(const std::string& message, int line) {
    throw EFormFileError(message + " in line " + std::to_string(line));
}

const FormProperty* FormObject::Find(std::string_view path) const {
    for (const FormProperty& p : properties)
        if (SameText(p.path, std::string(path))) return &p;
    return nullptr;
}

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsAsciiDigit(c); }
bool IsResourceChar(char c) { return IsIdentChar(c) || c == '.' || c == '-'; }

// A recursive-descent parser over the whole text; the position and line are members.
class FormFileParser {
public:
    explicit FormFileParser(std::string_view text) : text_(text) {}

    // file := object
    FormObject ParseFile() {
        SkipBlankLines();
        FormObject root = ParseObject();
        SkipBlankLines();
        if (!AtEnd()) Fail("Text after the last 'end'");
        return root;
    }

private:
    // object := "object" Name ":" ClassName NL { property | object } "end" NL
    FormObject ParseObject() {
        FormObject object;
        object.line = line_;
        if (ReadIdent() != "object") Fail("Expected 'object'");
        SkipSpaces();
        object.name = ReadIdent();
        if (object.name.empty()) Fail("Expected a component name");
        SkipSpaces();
        if (!Accept(':')) Fail("Expected ':' after " + object.name);
        SkipSpaces();
        object.className = ReadIdent();
        if (object.className.empty()) Fail("Expected a class name");
        ExpectEndOfLine();
        for (;;) {
            SkipBlankLines();
            if (AtEnd()) FailAt("Object " + object.name + " has no 'end'", object.line);
            const size_t mark = pos_;
            const std::string word = ReadIdent();
            if (word == "end") {
                ExpectEndOfLine();
                return object;
            }
            if (word == "object") {
                pos_ = mark;
                object.children.push_back(ParseObject());
                continue;
            }
            pos_ = mark;
            FormProperty property = ParseProperty();
            if (object.Find(property.path)) FailAt("Duplicate property " + property.path, property.line);
            object.properties.push_back(std::move(property));
        }
    }

    // property := Path "=" value NL
    FormProperty ParseProperty() {
        FormProperty property;
        property.line = line_;
        property.path = ParsePath();
        SkipSpaces();
        if (!Accept('=')) Fail("Expected '=' after " + property.path);
        SkipSpaces();
        property.value = ParseValue(property.path);
        ExpectEndOfLine();
        return property;
    }

    // Path := Ident { "." Ident }
    std::string ParsePath() {
        std::string path = ReadIdent();
        if (path.empty()) Fail("Expected a property name");
        while (Accept('.')) {
            const std::string part = ReadIdent();
            if (part.empty()) Fail("Expected a property name after '.'");
            path += '.' + part;
        }
        return path;
    }

    // value := integer | string | ident | set | binary | resource
    FormValue ParseValue(const std::string& path) {
        const char c = Peek();
        if (c == '-' || IsAsciiDigit(c)) return ParseInteger();
        if (c == '\'') return ParseString();
        if (c == '[') return ParseSet();
        if (c == '{') return ParseBinary();
        if (c == '@') return ParseResource();
        if (IsIdentStart(c)) return FormValue::Ident(ReadIdent());
        Fail("Expected a value for " + path);
    }

    // integer := ["-"] digits
    FormValue ParseInteger() {
        const bool negative = Accept('-');
        if (!IsAsciiDigit(Peek())) Fail("Expected digits after '-'");
        int64_t value = 0;
        while (IsAsciiDigit(Peek())) {
            value = value * 10 + (text_[pos_++] - '0');
            if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) Fail("Integer out of range");
        }
        if (negative) value = -value;
        if (value > std::numeric_limits<int32_t>::max()) Fail("Integer out of range");
        if (IsIdentChar(Peek())) Fail("Invalid integer");
        return FormValue::Integer(static_cast<int32_t>(value));
    }

    // string := "'" { char | escape } "'"
    FormValue ParseString() {
        Accept('\'');
        std::string value;
        for (;;) {
            if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail("Unterminated string");
            const char c = text_[pos_++];
            if (c == '\'') return FormValue::String(std::move(value));
            if (c == '\\') {
                value += ParseEscape();
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail("Unescaped control character in string");
            value += c;
        }
    }

    // escape := "\'" | "\\" | "\n" | "\r" | "\t" | "\x" hex hex
    char ParseEscape() {
        const char c = AtEnd() ? '\0' : text_[pos_++];
        switch (c) {
        case '\'': return '\'';
        case '\\': return '\\';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'x': {
            const int hi = AsciiHexValue(Peek());
            const int lo = hi < 0 || pos_ + 1 >= text_.size() ? -1 : AsciiHexValue(text_[pos_ + 1]);
            if (lo < 0) Fail("Invalid escape sequence in string");
            pos_ += 2;
            return static_cast<char>(hi * 16 + lo);
        }
        default: Fail("Invalid escape sequence in string");
        }
    }

    // set := "[" [ Ident { "," Ident } ] "]"
    FormValue ParseSet() {
        Accept('[');
        std::vector<std::string> items;
        SkipSpaces();
        if (Accept(']')) return FormValue::Set(std::move(items));
        for (;;) {
            SkipSpaces();
            std::string item = ReadIdent();
            if (item.empty()) Fail("Expected an identifier in set");
            items.push_back(std::move(item));
            SkipSpaces();
            if (Accept(']')) return FormValue::Set(std::move(items));
            if (!Accept(',')) Fail("Expected ',' or ']' in set");
        }
    }

    // binary := "{" hex digit pairs, spaces and line breaks "}"
    FormValue ParseBinary() {
        const int startLine = line_;
        Accept('{');
        std::vector<unsigned char> bytes;
        for (;;) {
            SkipSpaces();
            if (AtEnd()) FailAt("Unterminated binary data", startLine);
            if (Accept('}')) return FormValue::Binary(std::move(bytes));
            if (SkipLineBreak()) continue;
            const int hi = AsciiHexValue(Peek());
            if (hi < 0) Fail("Invalid character in binary data");
            ++pos_;
            const int lo = AsciiHexValue(Peek());
            if (lo < 0 && (AtEnd() || std::string_view(" \t\r\n}").find(Peek()) != std::string_view::npos))
                Fail("Odd number of hex digits in binary data");
            if (lo < 0) Fail("Invalid character in binary data");
            ++pos_;
            bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
        }
    }

    // resource := "@" name
    FormValue ParseResource() {
        Accept('@');
        std::string name;
        while (!AtEnd() && IsResourceChar(Peek())) name += text_[pos_++];
        if (name.empty()) Fail("Expected a resource name after '@'");
        return FormValue::Resource(std::move(name));
    }

    // --- scanning -------------------------------------------------------------------

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    void SkipSpaces() {
        while (Peek() == ' ' || Peek() == '\t') ++pos_;
    }
    // Consumes one line break (LF or CR LF) and counts the line.
    bool SkipLineBreak() {
        if (Peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        if (Peek() != '\n') return false;
        ++pos_;
        ++line_;
        return true;
    }
    void SkipRestOfLine() {
        while (!AtEnd() && Peek() != '\n') ++pos_;
    }
    // Skips blank lines and comment lines; leaves pos_ at the first character of an item.
    void SkipBlankLines() {
        for (;;) {
            SkipSpaces();
            if (Peek() == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') SkipRestOfLine();
            if (!SkipLineBreak()) return;
        }
    }
    void ExpectEndOfLine() {
        SkipSpaces();
        if (AtEnd() || SkipLineBreak()) return;
        Fail("Unexpected text at the end of the line");
    }
    std::string ReadIdent() {
        std::string ident;
        if (!IsIdentStart(Peek())) return ident;
        while (IsIdentChar(Peek())) ident += text_[pos_++];
        return ident;
    }

    [[noreturn]] void FailAt(const std::string& message, int line) const {
        ThrowFormFileError(message, line);
    }
    [[noreturn]] void Fail(const std::string& message) const { FailAt(message, line_); }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

} // namespace

FormObject ParseFormFile(std::string_view text) { return FormFileParser(text).ParseFile(); }
