/*
 * Opens the SQLite library at run time and fills a table of function pointers by symbol name,
 * which the session's SQLite connections share.
 */
#include "sqlite_api.h"

TSqliteApi::TSqliteApi(const std::string& library) : FLibrary(library) {
    // Function throws EDatabaseError on a missing name, so no object exists with one of these
    // unset. The cast takes its type from the member, unchecked against the library.
    OpenV2 = FLibrary.Function<decltype(OpenV2)>("sqlite3_open_v2");
    CloseV2 = FLibrary.Function<decltype(CloseV2)>("sqlite3_close_v2");
    ExtendedResultCodes = FLibrary.Function<decltype(ExtendedResultCodes)>("sqlite3_extended_result_codes");
    BusyTimeout = FLibrary.Function<decltype(BusyTimeout)>("sqlite3_busy_timeout");
    PrepareV2 = FLibrary.Function<decltype(PrepareV2)>("sqlite3_prepare_v2");
    Step = FLibrary.Function<decltype(Step)>("sqlite3_step");
    Finalize = FLibrary.Function<decltype(Finalize)>("sqlite3_finalize");
    ErrMsg = FLibrary.Function<decltype(ErrMsg)>("sqlite3_errmsg");
    ErrStr = FLibrary.Function<decltype(ErrStr)>("sqlite3_errstr");
    ExtendedErrCode = FLibrary.Function<decltype(ExtendedErrCode)>("sqlite3_extended_errcode");
    GetAutocommit = FLibrary.Function<decltype(GetAutocommit)>("sqlite3_get_autocommit");
    Exec = FLibrary.Function<decltype(Exec)>("sqlite3_exec");
    Interrupt = FLibrary.Function<decltype(Interrupt)>("sqlite3_interrupt");
    // Stays null when the library lacks it, so test it before calling.
    ErrorOffset = reinterpret_cast<decltype(ErrorOffset)>(FLibrary.OptionalSymbol("sqlite3_error_offset"));
}
