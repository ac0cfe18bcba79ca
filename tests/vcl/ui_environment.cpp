// The vcl widget tests run in one headless application with a home folder of their own.
#include "ui_test_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kUi =
    ::testing::AddGlobalTestEnvironment(new UiTestEnvironment("vcl_ui_tests"));

} // namespace
