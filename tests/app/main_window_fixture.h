#pragma once
// The main window made for real, headless: a throwaway start directory (the current
// directory while the window is created), a message-box recorder, the test engines'
// data sources, and the real file dialog driven through its file-name field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_form.h"
#include "vcl/component.h"
#include "vcl/message_box.h"

// Records every box instead of showing it.
class BoxRecorder : public MessageBoxPresenter {
public:
    void Show(const TMessageBoxRequest& request) override { Boxes.push_back(request); }
    std::vector<TMessageBoxRequest> Boxes;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// The log's lines, split at CR LF.
std::vector<std::string> LogLines(const std::string& path);

class MainWindow : public testing::Test {
protected:
    MainWindow();
    ~MainWindow() override;

    // A file in the start directory.
    std::string Path(const std::string& name) const { return Dir + "/" + name; }
    std::string LogPath() const { return Dir + "/vextalerrors.log"; }
    // Chooses files (names in the start directory) with the browse button, typing them
    // into the real dialog's file-name field.
    void ChooseFiles(const std::vector<std::string>& names);
    // Opens the browse dialog and cancels it.
    void CancelFileDialog();
    // Presses "Run"; an exception that leaves the run goes to the application's handling,
    // as it does for a real click.
    void Run();

    std::string PreviousDir;
    std::string Dir; // the start directory
    BoxRecorder Recorder;
    MessageBoxPresenterGuard Guard{Recorder};
    ComponentPtr<TForm1> Form;
};
