#pragma once
// TQuery: an SQL text run against a database by name through a session (by default the
// program's default session). It keeps no statement between executions: each ExecSQL
// allocates one and frees it when the request has been drained, so Close only marks the
// query closed, and the connection stays with the session.
#include <string>

#include "vcl/component.h"
#include "vcl/string_list.h"

class TSession;

class TQuery : public TComponent {
public:
    explicit TQuery(TComponent* owner);
    const char* ClassName() const noexcept override { return "TQuery"; }

    const std::string& DatabaseName() const { return FDatabaseName; }
    // Stored only; the connection is made by the first ExecSQL.
    void SetDatabaseName(const std::string& name) { FDatabaseName = name; }

    TStringList& SQL() { return FSQL; }
    const TStringList& SQL() const { return FSQL; }

    // On by default: parameter markers in the text are errors (see CheckParams).
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool value) { FParamCheck = value; }

    // nullptr: the default session.
    void SetSession(TSession* session) { FSession = session; }
    TSession& Session() const;

    // Sends SQL's text (lines joined by LF) to the engine as one request. Throws
    // EDatabaseError with SQL's EncodingError() when its file was no text of the encoding
    // its mark named, "No SQL statement available" when SQL has no lines, "The SQL text
    // contains a NUL byte at offset <n> (line <l>)" (n counts bytes of Text(), from 0;
    // nothing is sent), "No value for parameter '<name>'" for a parameter marker, and
    // the session's errors.
    void ExecSQL();
    void Close() { FActive = false; }
    bool Active() const { return FActive; }

private:
    std::string FDatabaseName;
    TStringList FSQL;
    bool FParamCheck = true;
    bool FActive = false;
    TSession* FSession = nullptr;
};
