/*
 * Converts a NamedRegions list to form-file text and back by way of a FormObject tree, which the
 * form-file parser and writer handle. Writing checks the names first and then builds one root
 * object with a child for each region. Reading parses the text, checks the root and turns each
 * child into a region through readItem, so the order of the items survives both ways. A bad list
 * is refused with ENamedRegionError, while an error in text is reported with the line of the
 * object or property that caused it.
 */
#include "named_regions_file.h"

#include "vcl/component.h"
#include "vcl/form_file.h"
#include "vcl/form_file_writer.h"

namespace {

constexpr const char* kRootName = "NamedRegions";
constexpr const char* kRootClass = "TNamedRegions";
constexpr const char* kItemClass = "TNamedRegion";

NamedRegion readItem(const FormObject& object) {
    if (!SameText(object.ClassName, kItemClass))
        ThrowFormFileError(std::string("Class ") + object.ClassName + " not found", object.Line);
    if (!object.Children.empty())
        ThrowFormFileError("A named region holds no objects", object.Children.front().Line);
    NamedRegion item;
    item.name = object.Name;
    bool region = false, picture = false;
    for (const FormProperty& p : object.Properties) {
        // The kind is checked before Text or Number is read, so a Width written in quotes is
        // refused instead of being taken from the wrong member of the value.
        auto want = [&](FormValue::Kind kind, const char* what) {
            if (p.Value.Type != kind)
                ThrowFormFileError("Invalid property value: " + p.Path + " " + what, p.Line);
        };
        if (SameText(p.Path, "Region")) {
            want(FormValue::Kind::String, "must be a string");
            item.source = NamedRegion::Source::Description;
            item.description = p.Value.Text;
            region = true;
        } else if (SameText(p.Path, "Picture")) {
            want(FormValue::Kind::String, "must be a string");
            item.source = NamedRegion::Source::Picture;
            item.picturePath = p.Value.Text;
            picture = true;
        } else if (SameText(p.Path, "Width")) {
            want(FormValue::Kind::Integer, "must be an integer");
            item.width = p.Value.Number;
        } else if (SameText(p.Path, "Height")) {
            want(FormValue::Kind::Integer, "must be an integer");
            item.height = p.Value.Number;
        } else {
            ThrowFormFileError("Property " + p.Path + " does not exist", p.Line);
        }
    }
    // Equal flags mean neither or both: an object with just a Width gives false == false, one with
    // Region and Picture gives true == true. This waits until after the loop because the
    // properties may come in any order.
    if (region == picture)
        ThrowFormFileError("Named region " + item.name + " needs either Region or Picture", object.Line);
    return item;
}

} // namespace

// Letters are compared by ASCII range, so the result does not depend on the locale and the bytes
// of accented letters are refused. "a1" passes, "1a" fails on its first character.
bool isValidRegionName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

std::string writeNamedRegions(const NamedRegions& regions) {
    for (size_t i = 0; i < regions.items.size(); ++i) {
        const std::string& name = regions.items[i].name;
        if (!isValidRegionName(name))
            throw ENamedRegionError("Named region name " + name + " is not an identifier");
        // Relies on indexOf giving the first match: for Logo, Mask, Logo the last item has i = 2
        // but finds 0, so it is a repeat.
        if (regions.indexOf(name) != static_cast<int>(i))
            throw ENamedRegionError("Named region name " + name + " is used twice");
    }
    FormObject root;
    root.Name = kRootName;
    root.ClassName = kRootClass;
    for (const NamedRegion& item : regions.items) {
        FormObject object;
        object.Name = item.name;
        object.ClassName = kItemClass;
        // One of the two properties is written according to source, which is what readItem demands
        // of an object.
        if (item.source == NamedRegion::Source::Description)
            object.Properties.push_back(FormProperty{"Region", FormValue::String(item.description)});
        else
            object.Properties.push_back(FormProperty{"Picture", FormValue::String(item.picturePath)});
        if (item.width != -1)
            object.Properties.push_back(FormProperty{"Width", FormValue::Integer(item.width)});
        if (item.height != -1)
            object.Properties.push_back(FormProperty{"Height", FormValue::Integer(item.height)});
        root.Children.push_back(std::move(object));
    }
    return WriteFormFile(root);
}

NamedRegions readNamedRegions(std::string_view text) {
    const FormObject root = ParseFormFile(text);
    // The class decides whether the file is accepted; the root's object name is not compared with
    // kRootName.
    if (!SameText(root.ClassName, kRootClass))
        ThrowFormFileError(std::string("Class ") + root.ClassName + " is not " + kRootClass, root.Line);
    if (!root.Properties.empty())
        ThrowFormFileError("Property " + root.Properties.front().Path + " does not exist",
                           root.Properties.front().Line);
    NamedRegions regions;
    for (const FormObject& object : root.Children) {
        // Looked up before readItem, among the regions read so far, so the later of two equal
        // names is the one reported.
        if (regions.indexOf(object.Name) >= 0)
            ThrowFormFileError("A named region called " + object.Name + " already exists", object.Line);
        regions.items.push_back(readItem(object));
    }
    return regions;
}
