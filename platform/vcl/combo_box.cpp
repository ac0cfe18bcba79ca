#include "combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "ascii_text.h"
#include "string_list.h"

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return UpperCaseAscii(a) < UpperCaseAscii(b);
}

QComboBox* ComboOf(QWidget* widget) { return qobject_cast<QComboBox*>(widget); }

} // namespace

int TComboBoxItems::Add(const std::string& item) {
    auto& items = FCombo.FItems;
    auto at = items.end();
    if (FCombo.FSorted) at = std::upper_bound(items.begin(), items.end(), item, LessIgnoringCase);
    const int index = static_cast<int>(at - items.begin());
    items.insert(at, item);
    if (QComboBox* combo = ComboOf(FCombo.Widget())) {
        // Inserting into an empty editable QComboBox makes the item current and so
        // replaces the typed text; the text belongs to the user, not to the list.
        const QString text = combo->currentText();
        combo->insertItem(index, QString::fromStdString(item));
        combo->setEditText(text);
    }
    return index;
}

void TComboBoxItems::Clear() {
    const std::string text = FCombo.Text();
    FCombo.FItems.clear();
    if (QComboBox* combo = ComboOf(FCombo.Widget())) {
        combo->clear();
        combo->setEditText(QString::fromStdString(text));
    }
}

int TComboBoxItems::Count() const { return static_cast<int>(FCombo.FItems.size()); }

std::string TComboBoxItems::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return FCombo.FItems[static_cast<size_t>(index)];
}

std::string TComboBox::Text() const {
    if (QComboBox* combo = ComboOf(Widget())) return combo->currentText().toStdString();
    return FText;
}

void TComboBox::SetText(const std::string& value) {
    FText = value;
    if (QComboBox* combo = ComboOf(Widget())) combo->setEditText(QString::fromStdString(value));
}

void TComboBox::SetSorted(bool value) {
    FSorted = value;
    if (value) {
        std::stable_sort(FItems.begin(), FItems.end(), LessIgnoringCase);
        Refill();
    }
}

void TComboBox::SetItemHeight(int value) {
    FItemHeight = value;
    if (QComboBox* combo = ComboOf(Widget()))
        combo->view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { height: %1px; }").arg(value));
}

QWidget* TComboBox::CreateWidget(QWidget* area) {
    auto* combo = new QComboBox(area); // owned by the area (Qt parent), released by TControl
    combo->setEditable(true);
    // The text is the database a run goes to, so it stays exactly as typed: Qt's default
    // completer would finish a prefix with a listed name ("E2E" becomes "E2EDemo") and
    // respell a typed name after a list entry that differs only in case.
    combo->setCompleter(nullptr);
    // The list keeps its own order (Sorted); typed text never becomes an item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                     [this](const QString& t) { FText = t.toStdString(); });
    return combo;
}

void TComboBox::WidgetCreated() {
    TStdControl::WidgetCreated();
    Refill();
    SetItemHeight(FItemHeight);
}

void TComboBox::Refill() {
    QComboBox* combo = ComboOf(Widget());
    if (!combo) return;
    const std::string text = FText;
    combo->clear();
    for (const std::string& item : FItems) combo->addItem(QString::fromStdString(item));
    combo->setEditText(QString::fromStdString(text));
}
