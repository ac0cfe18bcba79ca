/*
 * Gives the test program its QApplication and a temporary user folder, and removes both at the
 * end. The environment variables are set before the application is made, because Qt reads the
 * platform while constructing it.
 */
#include "ui_test_environment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "vcl/application.h"

UiTestEnvironment::UiTestEnvironment(std::string program, QString organization, QString application)
    : FProgram(std::move(program)), FOrganization(std::move(organization)),
      FApplication(std::move(application)) {
    // QApplication keeps using argv, so FProgram must stay unchanged while the application lives.
    FArgv[0] = FProgram.data();
}

UiTestEnvironment::~UiTestEnvironment() = default;

void UiTestEnvironment::SetUp() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    FUser = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/" + QString::fromStdString(FProgram) +
                                            "-user-XXXXXX");
    QDir(FUser->path()).mkpath("home");
    QDir(FUser->path()).mkpath("config");
    qputenv("HOME", FUser->filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", FUser->filePath("config").toUtf8());
    FApp = std::make_unique<QApplication>(FArgc, FArgv);
    if (!FOrganization.isEmpty()) QApplication::setOrganizationName(FOrganization);
    if (!FApplication.isEmpty()) QApplication::setApplicationName(FApplication);
    Application().Initialize();
}

void UiTestEnvironment::TearDown() {
    Application().Finalize();
    // No event loop runs any more, so objects waiting in deleteLater() are deleted here, while the
    // application still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FApp.reset();
    FUser.reset();
}
