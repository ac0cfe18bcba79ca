#include "bit_btn.h"

#include <QPushButton>
#include <QShortcut>

#include "user/window.h"

void TBitBtn::SetCaption(const std::string& value) {
    FCaption = value;
    if (auto* button = qobject_cast<QPushButton*>(Widget())) button->setText(QString::fromStdString(value));
}

void TBitBtn::SetCancel(bool value) {
    FCancel = value;
    ApplyCancel();
}

void TBitBtn::ApplyCancel() {
    auto* button = qobject_cast<QPushButton*>(Widget());
    if (!button) return;
    auto* shortcut = button->findChild<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shortcut) {
        if (!FCancel) return;
        shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), button); // owned by the button (Qt parent)
        shortcut->setContext(Qt::WindowShortcut);
        // Through the button, so a disabled button ignores it and the handler's exceptions
        // take the path of a real click.
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled()) button->click();
        });
    }
    shortcut->setEnabled(FCancel);
}

void TBitBtn::Click() {
    if (OnClick) OnClick(this);
}

QWidget* TBitBtn::CreateWidget(QWidget* area) {
    auto* button = new QPushButton(area); // owned by the area (Qt parent), released by TControl
    button->setAutoDefault(false);
    button->setDefault(false);
    // A handler's exception must not unwind through Qt's signal dispatch.
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        try {
            Click();
        } catch (...) {
            HandleWindowException(std::current_exception());
        }
    });
    return button;
}

void TBitBtn::WidgetCreated() {
    TStdControl::WidgetCreated();
    SetCaption(FCaption);
    ApplyCancel();
}
