// The editor's widget tests run in one headless application with a home folder of their
// own, under the editor's names, so its settings (recent files, last folder) land there.
#include "ui_test_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kUi =
    ::testing::AddGlobalTestEnvironment(new UiTestEnvironment(
        "region_editor_ui_tests", QStringLiteral("vextal"), QStringLiteral("vextal-region-editor")));

} // namespace
