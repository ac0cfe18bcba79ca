#include "edit.h"

#include <QLineEdit>

std::string TEdit::Text() const {
    if (auto* edit = qobject_cast<QLineEdit*>(Widget())) return edit->text().toStdString();
    return FText;
}

void TEdit::SetText(const std::string& value) {
    FText = value;
    if (auto* edit = qobject_cast<QLineEdit*>(Widget())) {
        edit->setText(QString::fromStdString(value));
        // Qt leaves the cursor at the end and scrolls a long text to its end; the box
        // shows the beginning of a new text (the first of the chosen names).
        edit->setCursorPosition(0);
    }
}

void TEdit::SetReadOnly(bool value) {
    FReadOnly = value;
    if (auto* edit = qobject_cast<QLineEdit*>(Widget())) edit->setReadOnly(value);
}

QWidget* TEdit::CreateWidget(QWidget* area) {
    auto* edit = new QLineEdit(area); // owned by the area (Qt parent), released by TControl
    // The user's edits are the text: keep FText current for when the widget goes.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [this](const QString& t) { FText = t.toStdString(); });
    return edit;
}

void TEdit::WidgetCreated() {
    TStdControl::WidgetCreated();
    SetText(FText);
    SetReadOnly(FReadOnly);
}
