#pragma once
// Drives the real (Qt, non-native) file dialog from a test: the action runs as soon as
// the dialog is the active modal widget, inside its nested loop.
#include <functional>
#include <string>
#include <vector>

class QFileDialog;

void WhenFileDialogOpens(std::function<void(QFileDialog&)> action);

// Types names (files of the dialog's folder) into its file-name field, each in quotation
// marks, and accepts: a choice of thousands of files. The field's completion is blocked
// meanwhile (it would look up, and select in the view, each typed name as the text
// changes: half a minute for a thousand names; accepting reads the names from the text
// all the same), and the field takes more than its default 32767 characters.
void AcceptTypedNames(QFileDialog& dialog, const std::vector<std::string>& names);
