#include "region_errors.h"

ECannotTranslate::ECannotTranslate(const std::string& message, int line)
    : Exception(message + " in line " + std::to_string(line)), Line(line) {}

const char* ECannotTranslate::ClassName() const noexcept { return "ECannotTranslate"; }
const char* EOwnerMustBeForm::ClassName() const noexcept { return "EOwnerMustBeForm"; }
const char* EDuplicateComponent::ClassName() const noexcept { return "EDuplicateComponent"; }
