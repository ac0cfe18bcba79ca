// One QApplication for the editor's widget tests (headless), made before the application
// object is first used. HOME and XDG_CONFIG_HOME point into a fresh folder, so the
// editor's settings (recent files, last folder) and Qt's own never reach the user's.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vcl/application.h"

namespace {

class EditorUiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        QDir(user_.path()).mkpath("home");
        QDir(user_.path()).mkpath("config");
        qputenv("HOME", user_.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", user_.filePath("config").toUtf8());
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setOrganizationName(QStringLiteral("vextal"));
        QApplication::setApplicationName(QStringLiteral("vextal-region-editor"));
        Application().Initialize();
    }
    void TearDown() override {
        Application().Finalize();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[24] = "region_editor_ui_tests";
    char* argv_[2] = {name_, nullptr};
    QTemporaryDir user_{QDir::tempPath() + "/region_editor_ui_tests-user-XXXXXX"};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kUi =
    ::testing::AddGlobalTestEnvironment(new EditorUiEnvironment);

} // namespace
