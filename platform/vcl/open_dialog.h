#pragma once
// TOpenDialog: the modal dialog in which the user picks existing files to open (Qt's own
// file dialog, never the desktop's native one, so it looks and behaves the same
// everywhere and tests can drive it).
//
// Filter patterns match file names ignoring case, as on the desktop these dialogs come
// from ("*.SQL" shows update.sql), and "*.*" matches every file, also names without a
// dot. The dialog opens centred on the screen, in the folder of the files last chosen with
// it; the first time, or when that folder has gone, in the process's current directory.
// It never changes the current directory: the start directory and the log's place are
// read from it, and nothing else may follow the user's browsing by accident.
#include <string>
#include <vector>

#include "component.h"

// Options flags.
enum : unsigned {
    ofAllowMultiSelect = 1u << 0, // several files at once
    ofFileMustExist = 1u << 1,    // only existing files
    ofEnableSizing = 1u << 2,     // the dialog can be resized
};

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
    const char* ClassName() const noexcept override { return "TOpenDialog"; }

    // "Name|patterns|Name|patterns...", see vcl/file_filter.h.
    std::string Filter;
    // The entry selected when the dialog opens, counted from 1; out of range: the first.
    int FilterIndex = 1;
    unsigned Options = 0;
    std::string Title; // empty: Qt's own caption

    // The chosen files, full paths in the order the dialog returns them. Emptied every
    // time the dialog opens; filled only when the user confirms.
    const std::vector<std::string>& Files() const { return FFiles; }
    // The first chosen file ("" when none).
    const std::string& FileName() const { return FFileName; }

    // Shows the dialog modally. True when the user confirmed a choice.
    bool Execute();

private:
    std::vector<std::string> FFiles;
    std::string FFileName;
    std::string FLastFolder; // of the files last chosen; "" before the first choice
};
