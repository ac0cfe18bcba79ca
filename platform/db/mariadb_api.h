#pragma once
// MariaDB's client library (Connector/C), loaded at run time like the ODBC driver manager
// and SQLite: MariaDB's ODBC driver is built on it, so a machine that has the driver has
// the library. Only mysql.h's types are used at compile time.
#include <mysql.h>

#include <string>

#include "db/shared_library.h"

class TMariaDbApi {
    TSharedLibrary FLibrary; // outlives the pointers below

public:
    // Throws EDatabaseError when the library cannot be loaded or lacks an entry point.
    explicit TMariaDbApi(const std::string& library);

    decltype(&::mysql_init) Init;
    decltype(&::mysql_options) Options;
    decltype(&::mysql_real_connect) RealConnect;
    decltype(&::mysql_close) Close;
    decltype(&::mysql_real_query) RealQuery;
    decltype(&::mysql_use_result) UseResult;
    decltype(&::mysql_fetch_row) FetchRow;
    decltype(&::mysql_free_result) FreeResult;
    decltype(&::mysql_next_result) NextResult;
    decltype(&::mysql_field_count) FieldCount;
    decltype(&::mysql_errno) Errno;
    decltype(&::mysql_error) Error;
    decltype(&::mysql_sqlstate) SqlState;
    decltype(&::mysql_thread_id) ThreadId;
    decltype(&::mysql_get_socket) GetSocket;
    decltype(&::mysql_ping) Ping;
    decltype(&::mysql_set_local_infile_handler) SetLocalInfileHandler;
};
