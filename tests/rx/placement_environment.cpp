// One QApplication for the placement tests, with XDG_CONFIG_HOME pointing at a fresh
// directory so nothing touches the user's real settings.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vcl/application.h"

namespace {

class PlacementEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
        app_ = std::make_unique<QApplication>(argc_, argv_);
        Application().Initialize();
    }
    void TearDown() override {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        config_.reset();
    }

private:
    int argc_ = 1;
    char name_[32] = "form_placement_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnv =
    ::testing::AddGlobalTestEnvironment(new PlacementEnvironment);

} // namespace
