/*
 * Picks file dialogs out of the modal widgets that open, and enters a whole list of names before
 * accepting it.
 */
#include "file_dialog_driver.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSignalBlocker>

#include "modal_watch.h"

void WhenFileDialogOpens(std::function<void(QFileDialog&)> action) {
    WhenModalOpens([action = std::move(action)](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog) action(*dialog);
        return dialog != nullptr;
    });
}

void AcceptTypedNames(QFileDialog& dialog, const std::vector<std::string>& names) {
    QString typed;
    for (const std::string& name : names)
        typed += QStringLiteral("\"%1\" ").arg(QString::fromStdString(name));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QSignalBlocker blocker(edit);
    // The limit is raised before the text is set, since a line edit cuts off what exceeds it.
    edit->setMaxLength(typed.size());
    edit->setText(typed.trimmed());
    // QFileDialog declares accept() protected; through QDialog it is public, and the virtual call
    // still runs the file dialog's own.
    static_cast<QDialog&>(dialog).accept();
}
