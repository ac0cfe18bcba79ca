/*
 * Turns a set of input widgets into a WindowSettings value and back, and reports edits through
 * changed(). A user's edit arrives as a widget signal and is passed on at once, while setSettings
 * holds the widgets' signals back with updating_ and emits changed() once at the end. The
 * client-area label is output only: showClient writes it and settings() doesn't read it.
 */
#include "window_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "vcl/border_style.h"

const QStringList& WindowPanel::borderStyles() {
    // Built on the first call and shared afterwards. The combo box is filled from this list in the
    // same order, so an index here is also the combo box's index, which setSettings relies on.
    static const QStringList styles = [] {
        QStringList names;
        for (TFormBorderStyle style : kBorderStyles) {
            const std::string_view name = BorderStyleName(style);
            names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        }
        return names;
    }();
    return styles;
}

namespace {
QSpinBox* makeSpin(int min, int max, const QString& suffix) {
    auto* spin = new QSpinBox;
    spin->setRange(min, max);
    spin->setSuffix(suffix);
    spin->setAccelerated(true);
    return spin;
}
} // namespace

WindowPanel::WindowPanel(QWidget* parent)
    : QWidget(parent), width_(makeSpin(1, 16384, QStringLiteral(" px"))),
      height_(makeSpin(1, 16384, QStringLiteral(" px"))), borderStyle_(new QComboBox),
      caption_(makeSpin(0, 200, QStringLiteral(" px"))),
      smallCaption_(makeSpin(0, 200, QStringLiteral(" px"))), client_(new QLabel) {
    width_->setObjectName(QStringLiteral("windowWidth"));
    height_->setObjectName(QStringLiteral("windowHeight"));
    borderStyle_->setObjectName(QStringLiteral("borderStyle"));
    // A fixed list: not editable, so nothing completes what the user types.
    borderStyle_->setEditable(false);
    borderStyle_->addItems(borderStyles());
    client_->setTextFormat(Qt::PlainText);
    client_->setObjectName(QStringLiteral("clientArea"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Width (W)"), width_);
    form->addRow(tr("Height (H)"), height_);
    form->addRow(tr("Border style"), borderStyle_);
    form->addRow(tr("Caption height"), caption_);
    form->addRow(tr("Small caption"), smallCaption_);
    form->addRow(tr("Client area"), client_);
    // valueChanged also fires when code sets a value, hence the updating_ test: without it,
    // loading settings would announce half-loaded states.
    for (QSpinBox* spin : {width_, height_, caption_, smallCaption_})
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            if (!updating_) emit changed();
        });
    connect(borderStyle_, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_) emit changed();
    });
    // Nothing outside can be connected during construction, so this first changed() reaches no
    // listener.
    setSettings(WindowSettings{});
}

WindowSettings WindowPanel::settings() const {
    WindowSettings s;
    s.width = width_->value();
    s.height = height_->value();
    s.borderStyle = borderStyle_->currentText();
    s.captionHeight = caption_->value();
    s.smallCaptionHeight = smallCaption_->value();
    return s;
}

void WindowPanel::setSettings(const WindowSettings& s) {
    updating_ = true;
    width_->setValue(s.width);
    height_->setValue(s.height);
    // An unknown style name gives index -1, which is raised to 0, so the first style is selected
    // and settings() then returns that one.
    borderStyle_->setCurrentIndex(
        static_cast<int>(qMax(qsizetype{0}, borderStyles().indexOf(s.borderStyle))));
    caption_->setValue(s.captionHeight);
    smallCaption_->setValue(s.smallCaptionHeight);
    updating_ = false;
    // Emitted even when no value differs, so a slot on changed() that calls setSettings would
    // recurse without end.
    emit changed();
}

void WindowPanel::showClient(int left, int top, int width, int height) {
    client_->setText(
        QStringLiteral("origin %1, %2 \u2014 size %3 \u00d7 %4").arg(left).arg(top).arg(width).arg(height));
}
