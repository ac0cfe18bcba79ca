#pragma once
// The platform's exception classes. Every failure the program reports is an Exception:
// a message and the class name that error reports show.
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }
    // The actual class's name, e.g. "ECannotTranslate".
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string FMessage;
};

class EIntError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EIntError"; }
};

class EDivByZero : public EIntError {
public:
    using EIntError::EIntError;
    const char* ClassName() const noexcept override { return "EDivByZero"; }
};

class EIntOverflow : public EIntError {
public:
    using EIntError::EIntError;
    const char* ClassName() const noexcept override { return "EIntOverflow"; }
};

class EComponentError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EComponentError"; }
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// A file could not be opened or read as a whole (TStrings::LoadFromFile and the like).
class EFOpenError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EFOpenError"; }
};

// The text of e: an Exception's whole Message (what() ends at an embedded NUL), or what().
std::string MessageOf(const std::exception& e);

// Integer arithmetic errors with the platform's messages.
[[noreturn]] void RaiseDivByZero();   // EDivByZero "Division by zero"
[[noreturn]] void RaiseIntOverflow(); // EIntOverflow "Integer overflow"

// A file operation failed; ErrorCode is the operating system's error number (errno),
// or one of the platform's own I/O codes (103: file not open).
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    const char* ClassName() const noexcept override { return "EInOutError"; }
    int ErrorCode;
};

// The platform's own I/O error codes besides errno values.
constexpr int kIoFileNotOpen = 103;
constexpr int kIoFileNotOpenForInput = 104;
constexpr int kIoFileNotOpenForOutput = 105;

// EInOutError for code, with a readable message ("I/O error 2: No such file or directory").
EInOutError MakeInOutError(int code);
// The same with text in place of the code's own description, for a cause the code alone
// does not tell: "I/O error 103: File not open (Permission denied)".
EInOutError MakeInOutError(int code, const std::string& text);

// An operation that the object's state does not allow (a child control without a parent
// window asked for its window).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EInvalidOperation"; }
};
