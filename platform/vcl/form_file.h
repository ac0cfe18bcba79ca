#pragma once
// Form files: the stored layout of a form as text, and the tree it parses into.
//
// The format, one item per line (indentation is free; blank lines and lines whose first
// non-blank characters are "//" are ignored):
//
//   file      := object                        exactly one top-level object
//   object    := "object" Name ":" ClassName   then its items, then "end"
//                { property | object }
//                "end"
//   property  := Path "=" value
//   Path      := Ident { "." Ident }            e.g. Caption, Font.Name
//   value     := integer | string | ident | set | binary | resource
//   integer   := ["-"] digits                   32-bit signed
//   string    := "'" { char | escape } "'"      escapes: \' \\ \n \r \t \xHH; every byte
//                                                below 0x20, and 0x7F, must be escaped
//   ident     := Ident                          True, bsSingle, clBtnFace, or the name of
//                                                a published method for an event
//                                                (OnClick = StartBtnClick)
//   set       := "[" [ Ident { "," Ident } ] "]"
//   binary    := "{" hex digit pairs "}"        may span lines; spaces between pairs
//   resource  := "@" name                       letters, digits, '.', '_', '-'; the
//                                                reader's caller supplies the bytes
//   Ident     := letter or '_', then letters, digits, '_'
//
// Example:
//   object Form1: TForm1
//     Caption = 'Vextal v0.1b'
//     Font.Height = -11
//     OnCreate = FormCreate
//     object OpenDialog1: TOpenDialog
//       Options = [ofAllowMultiSelect, ofFileMustExist]
//     end
//   end
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exception.h"

// A form file that does not follow the format. The message ends in " in line N".
class EFormFileError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EFormFileError"; }
};

// Throws EFormFileError(message + " in line " + line): the one place that text is made,
// for the parser and the reader alike.
[[noreturn]] void ThrowFormFileError(const std::string& message, int line);

// One property value as written in the file.
struct FormValue {
    enum class Kind { Integer, String, Ident, Set, Binary, Resource };
    Kind Type = Kind::Integer;
    int32_t Number = 0;               // Integer
    std::string Text;                 // String, Ident, Resource (its name)
    std::vector<std::string> Items;   // Set, in file order
    std::vector<unsigned char> Bytes; // Binary

    static FormValue Integer(int32_t value);
    static FormValue String(std::string value);
    static FormValue Ident(std::string value);
    static FormValue Set(std::vector<std::string> value);
    static FormValue Binary(std::vector<unsigned char> value);
    static FormValue Resource(std::string name);

    bool operator==(const FormValue&) const = default;
};

struct FormProperty {
    std::string Path; // "Caption", "Font.Name"
    FormValue Value;
    int Line = 0; // where it was read; 0 for a property made in memory
    bool operator==(const FormProperty& other) const { return Path == other.Path && Value == other.Value; }
};

struct FormObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<FormProperty> Properties; // file order
    std::vector<FormObject> Children;     // file order

    // The property with this path (compared ignoring ASCII case); nullptr if none.
    const FormProperty* Find(std::string_view path) const;
    bool operator==(const FormObject& other) const {
        return Name == other.Name && ClassName == other.ClassName && Properties == other.Properties &&
               Children == other.Children;
    }
};

// Parses a whole form file. Throws EFormFileError for the first fault.
FormObject ParseFormFile(std::string_view text);
