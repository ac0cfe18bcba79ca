#include "named_regions_file.h"

#include "vcl/form_file.h"
#include "vcl/form_file_writer.h"

namespace {

constexpr const char* kRootName = "NamedRegions";
constexpr const char* kRootClass = "TNamedRegions";
constexpr const char* kItemClass = "TNamedRegion";

bool sameText(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

NamedRegion readItem(const FormObject& object) {
    if (!sameText(object.className, kItemClass))
        ThrowFormFileError(std::string("Class ") + object.className + " not found", object.line);
    if (!object.children.empty())
        ThrowFormFileError("A named region holds no objects", object.children.front().line);
    NamedRegion item;
    item.name = object.name;
    bool region = false, picture = false;
    for (const FormProperty& p : object.properties) {
        auto want = [&](FormValue::Kind kind, const char* what) {
            if (p.value.kind != kind)
                ThrowFormFileError("Invalid property value: " + p.path + " " + what, p.line);
        };
        if (sameText(p.path, "Region")) {
            want(FormValue::Kind::String, "must be a string");
            item.source = NamedRegion::Source::Description;
            item.description = p.value.text;
            region = true;
        } else if (sameText(p.path, "Picture")) {
            want(FormValue::Kind::String, "must be a string");
            item.source = NamedRegion::Source::Picture;
            item.picturePath = p.value.text;
            picture = true;
        } else if (sameText(p.path, "Width")) {
            want(FormValue::Kind::Integer, "must be an integer");
            item.width = p.value.integer;
        } else if (sameText(p.path, "Height")) {
            want(FormValue::Kind::Integer, "must be an integer");
            item.height = p.value.integer;
        } else {
            ThrowFormFileError("Property " + p.path + " does not exist", p.line);
        }
    }
    if (region == picture)
        ThrowFormFileError("Named region " + item.name + " needs either Region or Picture", object.line);
    return item;
}

} // namespace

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
        if (regions.indexOf(name) != static_cast<int>(i))
            throw ENamedRegionError("Named region name " + name + " is used twice");
    }
    FormObject root;
    root.name = kRootName;
    root.className = kRootClass;
    for (const NamedRegion& item : regions.items) {
        FormObject object;
        object.name = item.name;
        object.className = kItemClass;
        if (item.source == NamedRegion::Source::Description)
            object.properties.push_back(FormProperty{"Region", FormValue::String(item.description)});
        else
            object.properties.push_back(FormProperty{"Picture", FormValue::String(item.picturePath)});
        if (item.width != -1)
            object.properties.push_back(FormProperty{"Width", FormValue::Integer(item.width)});
        if (item.height != -1)
            object.properties.push_back(FormProperty{"Height", FormValue::Integer(item.height)});
        root.children.push_back(std::move(object));
    }
    return WriteFormFile(root);
}

NamedRegions readNamedRegions(std::string_view text) {
    const FormObject root = ParseFormFile(text);
    if (!sameText(root.className, kRootClass))
        ThrowFormFileError(std::string("Class ") + root.className + " is not " + kRootClass, root.line);
    if (!root.properties.empty())
        ThrowFormFileError("Property " + root.properties.front().path + " does not exist",
                           root.properties.front().line);
    NamedRegions regions;
    for (const FormObject& object : root.children) {
        if (regions.indexOf(object.name) >= 0)
            ThrowFormFileError("A named region called " + object.name + " already exists", object.line);
        regions.items.push_back(readItem(object));
    }
    return regions;
}
