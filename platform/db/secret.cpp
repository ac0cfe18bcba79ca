/*
 * Zeroes a buffer through explicit_bzero; with n 0, p may be null.
 */
#include "secret.h"

#include <cstring>

void WipeBytes(void* p, std::size_t n) {
    if (n) explicit_bzero(p, n);
}
