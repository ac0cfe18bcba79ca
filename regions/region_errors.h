#pragma once
// The exception classes of the region components. Each is a plain Exception whose class
// name tells error reports which failure it was.
#include <string>
#include <utility>

#include "vcl/exception.h"

// A region description could not be evaluated. Raised by the translation, the message
// ends in " in line " and the number of the failing line, which Line holds too; a single
// parameter read on its own (RegionExpression) has no line: Line is 0.
class ECannotTranslate : public Exception {
public:
    explicit ECannotTranslate(std::string message) : Exception(std::move(message)) {}
    // "<message> in line <line>".
    ECannotTranslate(const std::string& message, int line);
    const char* ClassName() const noexcept override;
    int Line = 0;
};

// A region component was given an owner that is not a form.
class EOwnerMustBeForm : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override;
};

// A second form region was put on a form that already has one.
class EDuplicateComponent : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override;
};
