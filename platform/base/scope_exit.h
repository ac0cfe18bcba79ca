#pragma once
// ScopeExit: runs an action when the scope that holds it ends, by return or by exception,
// for a one-off restoration that has no owning type of its own (a flag to reset, a saved
// value to put back). Below every layer, so that each shares the one guard without
// linking another layer for it.
#include <utility>

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F action) : FAction(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { FAction(); }

private:
    F FAction;
};
