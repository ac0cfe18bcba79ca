#pragma once
// An open connection to one database, kept by the session under the name it was opened by.
#include <chrono>
#include <optional>
#include <string>

#include "db/db_errors.h"

class TDBConnection {
public:
    virtual ~TDBConnection() = default;
    // Runs text as one request, draining every result it produces. When any part of it
    // fails, returns the engine's entries as the error: a failing script is an everyday
    // outcome of a run, and every frame an exception crosses costs more than a short
    // request, so the session throws it once. Throws only what is not the engine's answer
    // (a text too long to send). text holds no NUL byte (the engines would end it there;
    // TQuery refuses such a text).
    [[nodiscard]] virtual std::optional<EDBEngineError> Execute(const std::string& text) = 0;
    // Asks the engine, from another thread, to stop the request Execute is running: the
    // request then fails with the engine's own error, or ends as it would have when it
    // was already done. A cancel that finds no request running does nothing (the caller
    // repeats it until its request has returned). Safe against Execute and itself.
    virtual void Cancel() = 0;
    // Ends, from another thread, a request that ignored Cancel (its server never stopped
    // it): the connection is cut under the request, which then fails as a lost connection,
    // and the connection counts as broken. Nothing for an engine whose cancel always works.
    virtual void Abort() {}
    // True once the engine reported the connection lost, or left it unfit for another
    // request; the session then drops it (on the thread of the request that failed).
    virtual bool IsBroken() const = 0;
    // Asked before a kept connection is used again: false when it is found lost (the
    // server went away while it sat idle), so the session connects anew instead of
    // failing the next request on it. A connection used within the last trustedFor is
    // taken as alive unchecked. Never runs anything of the user's.
    virtual bool StillAlive(std::chrono::steady_clock::duration trustedFor) { return true; }
};
