#include "label.h"

#include <QLabel>

void TLabel::SetCaption(const std::string& value) {
    FCaption = value;
    if (auto* label = qobject_cast<QLabel*>(Widget())) label->setText(QString::fromStdString(value));
    AdjustSize();
}

void TLabel::FontChanged() {
    if (QWidget* w = Widget()) w->setFont(ToQFont(EffectiveFont(*this)));
    AdjustSize();
}

void TLabel::SetAutoSize(bool value) {
    FAutoSize = value;
    AdjustSize();
}

void TLabel::AdjustSize() {
    QWidget* w = Widget();
    if (!FAutoSize || !w) return;
    const QSize size = w->sizeHint();
    if (size.width() != Width() || size.height() != Height())
        SetBounds(Left(), Top(), size.width(), size.height());
}

QWidget* TLabel::CreateWidget(QWidget* area) {
    auto* label = new QLabel(area); // owned by the area (Qt parent), released by TControl
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void TLabel::WidgetCreated() {
    SetCaption(FCaption);
    FontChanged();
}
