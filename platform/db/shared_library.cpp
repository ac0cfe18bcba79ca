#include "shared_library.h"

#include <dlfcn.h>

#include "db/db_errors.h"

TSharedLibrary::TSharedLibrary(const std::string& fileName) : FFileName(fileName) {
    // RTLD_LOCAL keeps the engines' symbols out of the global namespace, so a second
    // copy of a library (e.g. SQLite inside a driver) cannot capture our lookups.
    // RTLD_NODELETE: an engine stays mapped until the process ends. The driver manager
    // keeps process-wide state (its driver list, cached settings) that it never frees,
    // so each unload would leak it and the next load would build it anew.
    FHandle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!FHandle) {
        const char* reason = dlerror();
        throw EDatabaseError("Cannot load the database engine library '" + fileName +
                             "': " + (reason ? reason : "unknown error"));
    }
}

TSharedLibrary::~TSharedLibrary() {
    if (FHandle) dlclose(FHandle); // releases our reference; the mapping stays (above)
}

void* TSharedLibrary::Symbol(const char* name) const {
    dlerror();
    void* address = dlsym(FHandle, name);
    if (!address)
        throw EDatabaseError("The database engine library '" + FFileName + "' has no entry point '" + name +
                             "'");
    return address;
}

void* TSharedLibrary::OptionalSymbol(const char* name) const noexcept { return dlsym(FHandle, name); }
