#pragma once
// SQLite's C library, loaded at run time like the ODBC driver manager. Only sqlite3.h's
// types are used at compile time.
#include <sqlite3.h>

#include <string>

#include "db/shared_library.h"

class TSqliteApi {
    TSharedLibrary FLibrary; // outlives the pointers below

public:
    // Throws EDatabaseError when the library cannot be loaded or lacks an entry point.
    explicit TSqliteApi(const std::string& library);

    decltype(&::sqlite3_open_v2) OpenV2;
    decltype(&::sqlite3_close_v2) CloseV2;
    decltype(&::sqlite3_extended_result_codes) ExtendedResultCodes;
    decltype(&::sqlite3_busy_timeout) BusyTimeout;
    decltype(&::sqlite3_prepare_v2) PrepareV2;
    decltype(&::sqlite3_step) Step;
    decltype(&::sqlite3_finalize) Finalize;
    decltype(&::sqlite3_errmsg) ErrMsg;
    decltype(&::sqlite3_errstr) ErrStr;
    decltype(&::sqlite3_extended_errcode) ExtendedErrCode;
    decltype(&::sqlite3_get_autocommit) GetAutocommit;
    decltype(&::sqlite3_exec) Exec;
    // Safe from another thread while the connection is open.
    decltype(&::sqlite3_interrupt) Interrupt;
    // Where in the text the last error was found (SQLite 3.38 and later); nullptr before.
    int (*ErrorOffset)(sqlite3*) = nullptr;
};
