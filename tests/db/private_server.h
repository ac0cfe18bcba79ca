#pragma once
// A database server of one test's own, for tests that stop and start it while the
// shared server of the test script serves other tests at the same time.
#include <string>

class TPrivateServer {
public:
    virtual ~TPrivateServer() = default;
    // Stop ends every session; both wait until done. Throw std::runtime_error on failure.
    virtual void Stop() = 0;
    virtual void Start() = 0;
    // Runs sql with the engine's own client; returns its output (values only), trimmed.
    virtual std::string Sql(const std::string& sql) const = 0;
    // An ODBC connection string for the engine's driver, password included.
    virtual std::string ConnectionString() const = 0;
};
