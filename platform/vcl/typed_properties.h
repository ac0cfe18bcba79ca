#pragma once
// Typed shorthands for registering a stored property: C is the component class, get and
// set its accessors, and the writer stores nothing where the value is the default
// (an integer's def, a boolean's def, an empty string).
#include <optional>
#include <string>
#include <utility>

#include "vcl/class_registry.h"

template <class C>
void IntegerProperty(TClassInfo& info, const char* path, int (C::*get)() const, void (C::*set)(int),
                     int def) {
    info.Property(
        path,
        [set](TComponent& c, const FormValue& v, TFormReadContext& r) {
            (static_cast<C&>(c).*set)(r.Integer(v));
        },
        [get, def](const TComponent& c, const TFormWriteContext&) -> std::optional<FormValue> {
            const int value = (static_cast<const C&>(c).*get)();
            if (value == def) return std::nullopt;
            return FormValue::Integer(value);
        });
}

// Stored as the identifiers True and False.
template <class C>
void BooleanProperty(TClassInfo& info, const char* path, bool (C::*get)() const, void (C::*set)(bool),
                     bool def) {
    info.Property(
        path,
        [set](TComponent& c, const FormValue& v, TFormReadContext& r) {
            (static_cast<C&>(c).*set)(r.Boolean(v));
        },
        [get, def](const TComponent& c, const TFormWriteContext&) -> std::optional<FormValue> {
            const bool value = (static_cast<const C&>(c).*get)();
            if (value == def) return std::nullopt;
            return FormValue::Ident(value ? "True" : "False");
        });
}

// The same for a public field.
template <class C>
void BooleanProperty(TClassInfo& info, const char* path, bool C::*field, bool def) {
    info.Property(
        path,
        [field](TComponent& c, const FormValue& v, TFormReadContext& r) {
            static_cast<C&>(c).*field = r.Boolean(v);
        },
        [field, def](const TComponent& c, const TFormWriteContext&) -> std::optional<FormValue> {
            const bool value = static_cast<const C&>(c).*field;
            if (value == def) return std::nullopt;
            return FormValue::Ident(value ? "True" : "False");
        });
}

template <class C, class Getter>
void StringProperty(TClassInfo& info, const char* path, Getter get, void (C::*set)(const std::string&)) {
    info.Property(
        path,
        [set](TComponent& c, const FormValue& v, TFormReadContext& r) {
            (static_cast<C&>(c).*set)(r.String(v));
        },
        [get](const TComponent& c, const TFormWriteContext&) -> std::optional<FormValue> {
            std::string value = (static_cast<const C&>(c).*get)();
            if (value.empty()) return std::nullopt;
            return FormValue::String(std::move(value));
        });
}
