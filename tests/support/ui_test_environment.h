#pragma once
// One QApplication for a whole widget test program (headless), made before the
// application object is first used, so that Application().Initialize() finds it and makes
// none. HOME and XDG_CONFIG_HOME point into a fresh folder: what Qt and the program
// remember for the user (the file dialog's folders and history, settings, recent files)
// stays out of the user's own files.
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class QApplication;
class QTemporaryDir;

class UiTestEnvironment : public ::testing::Environment {
public:
    // program: the test program's name (its argv[0], and the prefix of its folder);
    // application: the Qt organisation and application names its settings file is
    // named after (none when empty).
    explicit UiTestEnvironment(std::string program, QString organization = {}, QString application = {});
    ~UiTestEnvironment() override;
    void SetUp() override;
    void TearDown() override;

private:
    std::string FProgram;
    QString FOrganization, FApplication;
    int FArgc = 1;
    char* FArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QTemporaryDir> FUser;
    std::unique_ptr<QApplication> FApp;
};
