#pragma once
// Asks the user for the credentials of a database. The session calls it when it first
// connects to a data source that names a user; tests pass a recorder.
#include <string>

#include "db/secret.h"

class TLoginPresenter {
public:
    virtual ~TLoginPresenter() = default;
    // databaseName is the name the database was asked for by. userName holds the data
    // source's user on entry and the user's choice on return; password receives the
    // password, and the presenter leaves no other copy of it behind. Returns false when
    // cancelled.
    virtual bool Login(const std::string& databaseName, std::string& userName, TSecret& password) = 0;
};
