#pragma once
// The ODBC driver manager and its installer library, loaded at run time. Only the types
// and constants of the ODBC headers are used at compile time; every call goes through
// the pointers below, so the program has no link-time dependency on the driver manager.
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "db/shared_library.h"

class TOdbcApi {
    // The libraries outlive every pointer taken from them (declared first, freed last).
    TSharedLibrary FDriverManager;
    TSharedLibrary FInstaller;

public:
    // Loads both libraries; throws EDatabaseError when either cannot be loaded or lacks
    // an entry point.
    TOdbcApi(const std::string& driverManager, const std::string& installer);

    decltype(&::SQLAllocHandle) AllocHandle;
    decltype(&::SQLFreeHandle) FreeHandle;
    decltype(&::SQLSetEnvAttr) SetEnvAttr;
    decltype(&::SQLGetConnectAttr) GetConnectAttr;
    decltype(&::SQLDriverConnect) DriverConnect;
    decltype(&::SQLDisconnect) Disconnect;
    decltype(&::SQLExecDirect) ExecDirect;
    // The one call another thread may make on a statement that is executing.
    decltype(&::SQLCancel) Cancel;
    decltype(&::SQLFreeStmt) FreeStmt;
    decltype(&::SQLNumResultCols) NumResultCols;
    decltype(&::SQLFetch) Fetch;
    decltype(&::SQLGetData) GetData;
    decltype(&::SQLMoreResults) MoreResults;
    decltype(&::SQLGetDiagRec) GetDiagRec;
    decltype(&::SQLDataSources) DataSources;
    decltype(&::SQLGetPrivateProfileString) GetPrivateProfileString;
};
