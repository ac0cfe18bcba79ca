/*
 * Sets up one Qt application for the test program and gives each test its own main form in a fresh
 * temporary directory. The environment prepares the configuration directory and data sources
 * before it creates the application. Each fixture then moves the whole process into its directory
 * and installs an exception handler, both undone on destruction, so two fixtures must not be alive
 * at once. File choices are armed first and take effect when the browse button is clicked.
 */
#include "main_window_fixture.h"

#include "file_dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "db_test_setup.h"
#include "rx/form_placement.h"
#include "vcl/application.h"
#include "vcl/bit_btn.h"

namespace fs = std::filesystem;

namespace {

// One Qt application for the whole test program, made before the application object
// is first used; the engines' data sources written before the driver manager loads.
class UiEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
        FConfig = fs::temp_directory_path() / ("vextal-main-config-" + std::to_string(getpid()));
        fs::create_directories(FConfig);
        // Set before the data sources and the application are made, so whatever they look up under
        // the configuration home lands in the throwaway directory.
        setenv("XDG_CONFIG_HOME", FConfig.c_str(), 1);
        DbTestSetup();
        FApp = std::make_unique<QApplication>(FArgc, FArgv);
        Application().Initialize();
        Application().SetTitle("Vextal");
    }
    void TearDown() override {
        // Objects given to deleteLater are destroyed here, while the application still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FApp.reset();
        std::error_code ignored;
        fs::remove_all(FConfig, ignored);
    }

private:
    // QApplication keeps references to argc and argv, so they are members declared ahead of FApp
    // and outlive it.
    int FArgc = 1;
    char FName[20] = "main_window_tests";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
    fs::path FConfig;
};

[[maybe_unused]] testing::Environment* const kUi = testing::AddGlobalTestEnvironment(new UiEnvironment);

std::string CurrentDirectory() {
    std::error_code error;
    return fs::current_path(error).string();
}

} // namespace

// A file that cannot be opened reads as an empty string, so LogLines gives no lines for a missing
// log.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool FileExists(const std::string& path) { return fs::exists(path); }

// A final CR LF adds no empty line: "a\r\nb\r\n" gives "a" and "b", while a blank line in between
// is kept.
std::vector<std::string> LogLines(const std::string& path) {
    const std::string text = ReadFile(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

MainWindow::MainWindow() : PreviousDir(CurrentDirectory()) {
    char pattern[] = "/tmp/vextal-main-XXXXXX";
    Dir = mkdtemp(pattern);
    Dir = fs::canonical(Dir).string(); // what getcwd reports
    fs::current_path(Dir);
    Form.reset(Create<TForm1>(nullptr));
    Form->FormPlacement1->SetIniFileName(Dir + "/placement.ini");
    Application().OnException = [this](TComponent* sender, const std::exception& e) {
        Form->VextalException(sender, e);
    };
}

MainWindow::~MainWindow() {
    // The handler captures this and uses Form, so it is cleared before the form goes.
    Application().OnException = nullptr;
    Form.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::error_code ignored;
    fs::current_path(PreviousDir, ignored);
    fs::remove_all(Dir, ignored);
}

void MainWindow::ChooseFiles(const std::vector<std::string>& names) {
    // Several names go in quotation marks, as the dialog itself writes them.
    QString typed;
    for (const std::string& name : names) {
        const QString n = QString::fromStdString(name);
        typed += names.size() == 1 ? n : (typed.isEmpty() ? "" : " ") + QStringLiteral("\"") + n + "\"";
    }
    WhenFileDialogOpens([typed](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        // QFileDialog declares accept as protected; through the public QDialog one the virtual
        // call still reaches it.
        static_cast<QDialog&>(dialog).accept();
    });
    Form->SpeedBtn1->Click();
}

void MainWindow::CancelFileDialog() {
    WhenFileDialogOpens([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
    Form->SpeedBtn1->Click();
}

void MainWindow::Run() {
    auto* button = qobject_cast<QAbstractButton*>(Form->StartBtn->Widget());
    // A failed assertion returns from Run only; the calling test carries on.
    ASSERT_NE(button, nullptr);
    button->click();
}
