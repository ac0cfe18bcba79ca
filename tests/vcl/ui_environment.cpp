// One QApplication for the whole test program (headless), made before the application
// object is first used, so Application().Initialize() finds it and makes none. HOME and
// XDG_CONFIG_HOME point into a fresh folder: what Qt remembers for the user (the file
// dialog's folders and history) stays out of the user's own files.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vcl/application.h"

namespace {

class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        QDir(user_.path()).mkpath("home");
        QDir(user_.path()).mkpath("config");
        qputenv("HOME", user_.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", user_.filePath("config").toUtf8());
        app_ = std::make_unique<QApplication>(argc_, argv_);
        Application().Initialize();
    }
    void TearDown() override {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "vcl_ui_tests";
    char* argv_[2] = {name_, nullptr};
    QTemporaryDir user_{QDir::tempPath() + "/vcl_ui_tests-user-XXXXXX"};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kUi = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

} // namespace
