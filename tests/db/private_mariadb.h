#pragma once
// A throwaway MariaDB server of one test's own, made with scripts/mariadb-virtualenv (as
// the test script makes the shared one); a child of it keeps the server alive and the
// script removes it when the object goes.
#include <string>

#include "private_server.h"
#include "server_wrapper.h"

class TPrivateMariaDb : public TPrivateServer {
public:
    // True when the server's programs and the script are there; without them the tests skip.
    static bool Available();

    // Creates and starts the server. Throws std::runtime_error when it cannot.
    TPrivateMariaDb();

    void Stop() override;
    void Start() override;
    std::string Sql(const std::string& sql) const override;
    std::string ConnectionString() const override;

private:
    TServerWrapper FWrapper;
    std::string FPort, FUser, FPassword, FDatabase, FDefaultsFile, FControl;
};
