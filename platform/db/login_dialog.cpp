#include "login_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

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

bool TLoginDialog::Login(const std::string& databaseName, std::string& userName,
                         std::string& password) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;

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
    if (accepted) {
        userName = userEdit->text().toStdString();
        password = passwordEdit->text().toStdString();
    }
    passwordEdit->clear();
    return accepted;
}
