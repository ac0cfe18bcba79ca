#pragma once
// Self-checks of the region code, compiled in when VEXTAL_CHECK_INVARIANTS is 1 (Debug,
// RelWithDebInfo and fuzz builds; see the top-level CMakeLists.txt) and to nothing in
// Release. A failed check aborts at once, naming the rule broken and where: a malformed
// region must never travel on to be blamed on whatever uses it next.
#include <cstdio>
#include <cstdlib>

#include "gdi/region.h"

namespace gdi_detail {

[[noreturn]] inline void invariantBroken(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

inline void checkCanonical(const Region& r, const char* file, int line) {
    if (const char* broken = r.brokenInvariant()) invariantBroken(file, line, broken);
}

} // namespace gdi_detail

#if VEXTAL_CHECK_INVARIANTS
// Aborts unless cond holds; what says what is wrong when it does not.
#define GDI_CHECK(cond, what) ((cond) ? void(0) : ::gdi_detail::invariantBroken(__FILE__, __LINE__, what))
// Aborts unless the region keeps every rule of region.h.
#define GDI_CHECK_CANONICAL(region) ::gdi_detail::checkCanonical(region, __FILE__, __LINE__)
#else
#define GDI_CHECK(cond, what) void(0)
#define GDI_CHECK_CANONICAL(region) void(0)
#endif
