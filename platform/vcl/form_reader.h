#pragma once
// Reads a form's stored layout into a form instance.
//
// For a form instance, in this order:
// 1. sets the loading state on the form (and on each component as it is made);
// 2. applies the form's own properties in file order;
// 3. makes the components in file order by class name through the registry, each owned
//    by the form, named, given the form (or the windowed control whose object encloses
//    it) as parent when it is a control, its properties applied in file order, and its
//    published field filled;
// 4. calls Loaded for each component in the order they were made, then for the form;
// 5. runs the form's OnCreate (TForm::DoCreate).
// Events name published methods (OnClick = StartBtnClick); the reader binds them and
// records each binding in the published table.
//
// Throws EFormFileError ("... in line N") for a fault of the file: the root's class is
// not the form's, an unknown class or property, a value of the wrong kind, a missing
// method or resource, a component whose published field is of another class. What a
// setter or the component model throws passes unchanged. On a throw, the components
// made so far stay owned by the form (freeing the form frees them).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "class_registry.h"
#include "form_file.h"
#include "published.h"

class TForm;

// The bytes of the resource name (a form file's "@name" value); nullopt if unknown.
using TResourceLoader = std::function<std::optional<std::vector<unsigned char>>(const std::string& name)>;

void ReadForm(TForm& form, const FormObject& root, const TClassRegistry& registry, TPublished& published,
              const TResourceLoader& resources = {});
// Parses text (ParseFormFile) and reads it.
void ReadForm(TForm& form, std::string_view text, const TClassRegistry& registry, TPublished& published,
              const TResourceLoader& resources = {});
