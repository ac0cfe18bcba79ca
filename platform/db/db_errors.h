#pragma once
// The database layer's exceptions. EDBEngineError carries every diagnostic record the
// engine returned for the failed call, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/exception.h"

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EDatabaseError"; }
};

// Where in a request's text an engine placed an error, when it says.
enum class TErrorSpot {
    None,      // the engine does not tell
    Statement, // Offset is where the failing statement starts
    Error,     // Offset is where the engine found the error
};

// One diagnostic record of the engine.
struct TDBError {
    TDBError() = default;
    // Every field given, or the first ones: {code, native, message} is a whole entry as the
    // log writes it, with no SQLSTATE and no place.
    TDBError(uint16_t errorCode, int32_t nativeError, std::string message, std::string sqlState = {},
             TErrorSpot spot = TErrorSpot::None, size_t offset = 0)
        : ErrorCode(errorCode), NativeError(nativeError), Message(std::move(message)),
          SqlState(std::move(sqlState)), Spot(spot), Offset(offset) {}

    uint16_t ErrorCode = 0;  // engine error code (documented mapping from SQLSTATE)
    int32_t NativeError = 0; // the server's own code
    std::string Message;
    std::string SqlState; // the record's SQLSTATE; empty where the engine has none (SQLite)
    TErrorSpot Spot = TErrorSpot::None;
    size_t Offset = 0; // bytes from the start of the request's text, when Spot says so
};

class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(std::string message, std::vector<TDBError> errors)
        : EDatabaseError(std::move(message)), FErrors(std::move(errors)) {}
    const char* ClassName() const noexcept override { return "EDBEngineError"; }
    int ErrorCount() const { return static_cast<int>(FErrors.size()); }
    const TDBError& Errors(int index) const { return FErrors.at(static_cast<size_t>(index)); }

private:
    std::vector<TDBError> FErrors;
};

// The EDBEngineError for a list of entries: message = the entries' messages joined by LF.
EDBEngineError MakeEngineError(std::vector<TDBError> errors);
