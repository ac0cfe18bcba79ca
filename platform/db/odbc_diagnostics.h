#pragma once
// Turning ODBC diagnostic records into engine errors.
//
// Every record becomes one TDBError entry:
//   ErrorCode   — from the record's SQLSTATE by the table below;
//   NativeError — the driver's native code, as reported (signed 32-bit);
//   Message     — "[" SQLSTATE "] " followed by the driver's text, so the state is
//                 readable in the error log (e.g. "[42P01] ERROR: relation ... does not exist").
//
// Engine error codes (unsigned 16-bit), chosen so the decimal code reads like the state:
//   class cc = "00".."59" (digits)     cc * 1000 + subclass
//   class "HY" (general driver error)  60000 + subclass
//   class "IM" (driver manager)        61000 + subclass
//   class "0A" (not supported)         62000 + subclass
//   class "3D", "3F" (catalog/schema)  63000 + subclass
//   class "P0", "XX", "F0", "72"       64000 + subclass   (server-specific classes)
//   any other class                    65000
// where subclass is the state's last three characters as a decimal number when they are
// digits, and 999 otherwise (implementation-defined subclasses such as "S02" or "P01").
// Examples: 42601 → 42601, 08S01 → 8999, 23505 → 23505, HY000 → 60000, IM002 → 61002,
// 57P01 → 57999. Classes by meaning: 08 connection, 22 data, 23 integrity, 25 transaction
// state, 28 authorization, 40 rollback, 42 syntax or access, 53/54 resources and limits,
// 57 operator intervention, HY general, IM driver manager.
#include <string>
#include <string_view>
#include <vector>

#include "db/db_errors.h"
#include "db/odbc_api.h"

uint16_t EngineErrorCode(std::string_view sqlState);

// One diagnostic record with the state kept apart for callers that act on it.
struct TOdbcDiagRecord {
    std::string SqlState;
    TDBError Error;
};

// Every diagnostic record of handle, in order (SQLGetDiagRec from 1 until no more).
std::vector<TOdbcDiagRecord> ReadDiagnostics(const TOdbcApi& api, SQLSMALLINT handleType, SQLHANDLE handle);

// The EDBEngineError with every record; its message is the records' messages joined by
// line feeds. When the driver left no record, one HY000 entry names function and rc, so
// a failure never passes without an entry.
EDBEngineError OdbcError(const std::vector<TOdbcDiagRecord>& records, SQLRETURN rc, const char* function);
