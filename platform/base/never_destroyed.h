#pragma once
// NeverDestroyed<T>: a value made on first use and never destroyed, for the handle tables
// of the platform layers. Handles are still deleted by destructors that run at exit (a
// window's, a component's that another static holds), in an order nothing controls; a
// table that is never destroyed outlives every one of them. The tables hold only memory,
// which the end of the process reclaims.
#include <utility>

template <class T>
class NeverDestroyed {
public:
    template <class... Args>
    explicit NeverDestroyed(Args&&... args) : FValue(std::forward<Args>(args)...) {}
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;
    // Leaves the value alone: a member of a union is destroyed only when asked to.
    ~NeverDestroyed() {}

    T& Get() { return FValue; }

private:
    union {
        T FValue;
    };
};
