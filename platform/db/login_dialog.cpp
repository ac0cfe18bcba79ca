#include "login_dialog.h"

#include <string_view>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "vcl/background_work.h"

namespace {

// Centred when shown, once its layout has given it its final size.
class TCentredDialog : public QDialog {
protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry(); // the window as seen, frame included
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

} // namespace

namespace {

// Moves the edit's text into password and overwrites every copy made on the way: the
// UTF-8 conversion, and the edit's own buffer (text() shares it, so it is overwritten
// in place before the edit lets it go). What the user typed character by character
// stays in the edit's undo steps as single characters, never as one string.
void TakePassword(QLineEdit& edit, TSecret& password) {
    const QString text = edit.text();
    QByteArray utf8 = text.toUtf8();
    password.Wipe();
    password.Append(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    WipeBytes(utf8.data(), static_cast<size_t>(utf8.size()));
    WipeBytes(const_cast<QChar*>(text.constData()), static_cast<size_t>(text.size()) * sizeof(QChar));
}

} // namespace

bool TLoginDialog::Login(const std::string& databaseName, std::string& userName, TSecret& password) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    // A run connects on a thread of its own; the dialog is the GUI thread's, which waits
    // in its event loop meanwhile.
    bool accepted = false;
    RunOnGuiThread([&] { accepted = Ask(databaseName, userName, password); });
    return accepted;
}

bool TLoginDialog::Ask(const std::string& databaseName, std::string& userName, TSecret& password) {

    TCentredDialog dialog;
    dialog.setObjectName("LoginDialog");
    dialog.setWindowTitle("Database Login");
    dialog.setModal(true);

    auto* layout = new QVBoxLayout(&dialog); // Qt parent-child ownership
    // The database's name is shown as it is, never read as markup.
    auto* database = new QLabel(QString("Database: %1").arg(QString::fromStdString(databaseName)));
    database->setTextFormat(Qt::PlainText);
    layout->addWidget(database);
    auto* form = new QFormLayout;
    auto* userEdit = new QLineEdit(QString::fromStdString(userName));
    userEdit->setObjectName("UserName");
    auto* passwordEdit = new QLineEdit;
    passwordEdit->setObjectName("Password");
    passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow("User Name:", userEdit);
    form->addRow("Password:", passwordEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    passwordEdit->setFocus();

    // A run shows the busy pointer while it blocks the window; the dialog asks for input,
    // so it gets the normal one until it closes.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QGuiApplication::restoreOverrideCursor();
    if (accepted) userName = userEdit->text().toStdString();
    TSecret answer;
    TakePassword(*passwordEdit, answer); // also when cancelled: the typed text is wiped
    if (accepted) password = std::move(answer);
    passwordEdit->clear();
    return accepted;
}
