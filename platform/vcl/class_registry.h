#pragma once
// The classes a form file may name, how each is made, and its stored properties.
//
// A class is registered with a factory and the name of the class whose properties it
// inherits; each property has a path as the file writes it ("Caption", "Font.Name"), a
// setter the form reader calls, and a getter the form writer calls, which answers
// nullopt while the property holds its default (defaults are not written).
//
//   TClassRegistry registry = StandardClassRegistry();   // vcl/standard_classes.h
//   registry.RegisterClass<TFormRegion>("TFormRegion", "TComponent")
//       .Property("Region",
//                 [](TComponent& c, const FormValue& v, TFormReadContext& r) {
//                     static_cast<TFormRegion&>(c).SetRegion(r.String(v)); },
//                 [](const TComponent& c) -> std::optional<FormValue> { ... });
//
// Registries are plain values: whoever reads a form builds the one it needs; nothing is
// registered globally.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component.h"
#include "events.h"
#include "form_file.h"

// What a property setter may ask the reader for: typed values (each throws
// EFormFileError "Invalid value for <path> in line N" for a value of another kind),
// published methods for events, and resources.
class TFormReadContext {
public:
    virtual ~TFormReadContext() = default;
    virtual int32_t Integer(const FormValue& value) = 0;
    virtual bool Boolean(const FormValue& value) = 0; // True / False
    virtual std::string String(const FormValue& value) = 0;
    virtual std::string Ident(const FormValue& value) = 0;
    virtual std::vector<std::string> Set(const FormValue& value) = 0;
    // Binary data, or the bytes of a resource reference.
    virtual std::vector<unsigned char> Bytes(const FormValue& value) = 0;
    // The published method the identifier names, bound to the form.
    virtual TNotifyEvent Event(const FormValue& value) = 0;
    // Rejects the value: EFormFileError "Invalid value for <path> in line N".
    [[noreturn]] void Invalid() const { ThrowFormFileError("Invalid value for " + Path(), Line()); }
    // The property being applied.
    virtual const std::string& Path() const = 0;
    virtual int Line() const = 0;
};

// What a getter needs to write an event: the name of the method bound to it.
class TFormWriteContext {
public:
    virtual ~TFormWriteContext() = default;
    // The published method bound to component's property path by the reader; "" if none.
    virtual std::string BoundMethod(const TComponent& component, const std::string& path) const = 0;
};

using TPropertySetter = std::function<void(TComponent&, const FormValue&, TFormReadContext&)>;
using TPropertyGetter = std::function<std::optional<FormValue>(const TComponent&, const TFormWriteContext&)>;

struct TPropertyInfo {
    std::string Path;
    TPropertySetter Set;
    TPropertyGetter Get; // may be empty: the property is read but never written
};

class TClassInfo {
public:
    std::string Name;
    const TClassInfo* Parent = nullptr;                   // whose properties this class inherits
    std::function<TComponent*(TComponent* owner)> Create; // empty: not made by the reader

    TClassInfo& Property(std::string path, TPropertySetter set, TPropertyGetter get = {});
    // An event property: the value names a published method; assign receives it.
    TClassInfo& Event(std::string path, std::function<void(TComponent&, TNotifyEvent)> assign);

    // The property with this path here or in a parent class (ignoring ASCII case).
    const TPropertyInfo* FindProperty(const std::string& path) const;
    // Every property, the parents' first, in registration order.
    std::vector<const TPropertyInfo*> AllProperties() const;

private:
    std::vector<TPropertyInfo> FProperties;
};

class TClassRegistry {
public:
    TClassRegistry() = default;
    TClassRegistry(TClassRegistry&&) = default;
    TClassRegistry& operator=(TClassRegistry&&) = default;

    // Registers T under name, inheriting the properties of parent (which must be
    // registered already; "" for none). Registering a name again replaces the class.
    template <class T>
    TClassInfo& RegisterClass(const std::string& name, const std::string& parent) {
        return Add(name, parent, [](TComponent* owner) -> TComponent* { return ::Create<T>(owner); });
    }
    // A class the reader never makes (a form class: the form is made by its caller).
    TClassInfo& RegisterAbstract(const std::string& name, const std::string& parent);

    const TClassInfo* Find(const std::string& name) const;

private:
    TClassInfo& Add(const std::string& name, const std::string& parent,
                    std::function<TComponent*(TComponent*)> create);
    // Stable addresses: classes point at their parents.
    std::vector<std::unique_ptr<TClassInfo>> FClasses;
};
