/*
 * Converts a SimulatedWindow to form-file text and back, and names the file for it. Writer and
 * reader must agree on the class name and the property names, since the reader refuses a property
 * it does not know. Reading stops at the first mismatch by throwing, so a caller never gets a
 * half-read window.
 */
#include "simulated_window_file.h"

#include "vcl/component.h"
#include "vcl/form_file.h"
#include "vcl/form_file_writer.h"

namespace {

constexpr const char* kName = "Window";
constexpr const char* kClass = "TSimulatedWindow";

// Both bounds are inclusive: with 1 and 32767, 0 throws and 32767 passes.
int32_t NumberIn(const FormProperty& p, int32_t low, int32_t high) {
    if (p.Value.Type != FormValue::Kind::Integer)
        ThrowFormFileError("Invalid property value: " + p.Path + " must be an integer", p.Line);
    if (p.Value.Number < low || p.Value.Number > high)
        ThrowFormFileError("Invalid property value: " + p.Path + " must be from " + std::to_string(low) +
                               " to " + std::to_string(high),
                           p.Line);
    return p.Value.Number;
}

} // namespace

// Values go out unchecked; the reader takes back only those within its own ranges.
std::string writeSimulatedWindow(const SimulatedWindow& window) {
    FormObject object;
    object.Name = kName;
    object.ClassName = kClass;
    object.Properties = {
        FormProperty{"Width", FormValue::Integer(window.width)},
        FormProperty{"Height", FormValue::Integer(window.height)},
        FormProperty{"BorderStyle", FormValue::Ident(std::string(BorderStyleName(window.borderStyle)))},
        FormProperty{"CaptionHeight", FormValue::Integer(window.captionHeight)},
        FormProperty{"SmallCaptionHeight", FormValue::Integer(window.smallCaptionHeight)},
    };
    return WriteFormFile(object);
}

SimulatedWindow readSimulatedWindow(std::string_view text) {
    const FormObject object = ParseFormFile(text);
    // The class is compared without regard to case; the object's name is not checked.
    if (!SameText(object.ClassName, kClass))
        ThrowFormFileError(std::string("Class ") + object.ClassName + " is not " + kClass, object.Line);
    if (!object.Children.empty())
        ThrowFormFileError("A simulated window holds no objects", object.Children.front().Line);
    // Starts from the defaults, so a file with only Width = 500 keeps height 119 and the system's
    // caption heights.
    SimulatedWindow window;
    for (const FormProperty& p : object.Properties) {
        if (SameText(p.Path, "Width")) {
            window.width = NumberIn(p, 1, 32767);
        } else if (SameText(p.Path, "Height")) {
            window.height = NumberIn(p, 1, 32767);
        } else if (SameText(p.Path, "CaptionHeight")) {
            window.captionHeight = NumberIn(p, 0, 32767);
        } else if (SameText(p.Path, "SmallCaptionHeight")) {
            window.smallCaptionHeight = NumberIn(p, 0, 32767);
        } else if (SameText(p.Path, "BorderStyle")) {
            // A value of another kind becomes nullopt, so it fails below with the same message as
            // an unknown name.
            const auto style =
                p.Value.Type == FormValue::Kind::Ident ? BorderStyleFromName(p.Value.Text) : std::nullopt;
            if (!style)
                ThrowFormFileError("Invalid property value: BorderStyle must be a border style", p.Line);
            window.borderStyle = *style;
        } else {
            ThrowFormFileError("Property " + p.Path + " does not exist", p.Line);
        }
    }
    return window;
}

std::filesystem::path simulatedWindowPath(const std::filesystem::path& descriptionFile) {
    std::filesystem::path path = descriptionFile;
    // Appends to the full name and keeps the extension: a.txt gives a.txt.window, apart from
    // a.dat.window.
    path += ".window";
    return path;
}
