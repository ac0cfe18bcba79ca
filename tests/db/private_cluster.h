#pragma once
// A throwaway PostgreSQL cluster of one test's own, for tests that stop and start the
// server: the shared cluster of the test script serves other tests at the same time.
// Made with pg_virtualenv (as the test script makes the shared one), which works for
// root and for other users alike; a child pg_virtualenv keeps it alive and drops it when
// the object goes.
#include <string>

#include "private_server.h"
#include "server_wrapper.h"

class TPrivateCluster : public TPrivateServer {
public:
    // True when the server's programs are installed; without them the tests skip.
    static bool Available();

    // Creates and starts the cluster. Throws std::runtime_error when it cannot.
    TPrivateCluster();

    // Fast shutdown (sessions are ended) and start, each waiting until done.
    void Stop() override;
    void Start() override;

    // psql against the cluster; returns the unaligned output, trimmed.
    std::string Psql(const std::string& sql) const;
    std::string Sql(const std::string& sql) const override { return Psql(sql); }

    // An ODBC connection string for the psqlODBC driver, password included.
    std::string ConnectionString() const override;

    const std::string& Port() const { return FPort; }
    const std::string& Password() const { return FPassword; }

private:
    std::string Env() const; // the variables naming the cluster, as a shell prefix
    void Control(const std::string& action);

    TServerWrapper FWrapper;
    std::string FVersion, FConfRoot, FPort, FUser, FPassword;
};
