#include "db/shared_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The driver manager keeps process-wide state that it never frees; unloading it would
// lose that memory on every load, so a library once loaded stays mapped.
TEST(SharedLibrary, AnEngineStaysLoadedAfterItsLastUserIsGone) {
    const char* name = "libodbcinst.so.2";
    ASSERT_EQ(dlopen(name, RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "nothing else in this test program may load " << name;
    {
        TSharedLibrary library(name);
        EXPECT_NE(library.Symbol("SQLGetPrivateProfileString"), nullptr);
    }
    void* still = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << name << " was unloaded";
    if (still) dlclose(still);
}

} // namespace
