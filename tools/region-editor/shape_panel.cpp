/*
 * Shows one line of a region description as editable widgets and reports the user's edits as
 * signals, without touching the document itself. The constructor builds the fixed part, and
 * showLine parses the line and fills everything in, calling rebuild for new field rows when the
 * command or the field count differs from what is shown. Both share rows_, whose index is the
 * field number carried by the signals. While showLine writes to the widgets, updating_ holds back
 * the signals, so showing a line is never mistaken for an edit.
 */
#include "shape_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "shape_fields.h"

namespace {

const LineCommand kOperations[] = {LineCommand::Or, LineCommand::And, LineCommand::Xor, LineCommand::Diff};

// Short, since the panel sits in a narrow dock; the tool tip says the rest.
QString anchorLabel(Anchor anchor, FieldAxis axis) {
    const bool x = axis == FieldAxis::X;
    switch (anchor) {
    case Anchor::Start: return x ? ShapePanel::tr("left (n)") : ShapePanel::tr("top (n)");
    case Anchor::End: return x ? ShapePanel::tr("right (W-n)") : ShapePanel::tr("bottom (H-n)");
    case Anchor::Centre:
        return x ? ShapePanel::tr("centre (W/2\u00b1n)") : ShapePanel::tr("centre (H/2\u00b1n)");
    case Anchor::ClientStart:
        return x ? ShapePanel::tr("client left (X\u00b1n)") : ShapePanel::tr("client top (C\u00b1n)");
    case Anchor::ClientEnd:
        return x ? ShapePanel::tr("client right (R\u00b1n)") : ShapePanel::tr("client bottom (B\u00b1n)");
    case Anchor::CaptionTop: return ShapePanel::tr("caption top (Y\u00b1n)");
    }
    // Reached only by a value outside the cases above; the label is then empty.
    return {};
}

} // namespace

// grid_ is built on fieldsBox_, so fieldsBox_ must stay declared before grid_ in the class:
// members are initialised in declaration order, whatever the order written here.
ShapePanel::ShapePanel(QWidget* parent)
    : QWidget(parent), title_(new QLabel), operationLabel_(new QLabel(tr("Combined by"))),
      operation_(new QComboBox), operationNote_(new QLabel), fillModeLabel_(new QLabel(tr("Fill mode"))),
      fillMode_(new QComboBox), fieldsBox_(new QWidget), grid_(new QGridLayout(fieldsBox_)) {
    for (QLabel* label : {title_, operationNote_}) {
        label->setTextFormat(Qt::PlainText); // a line may hold any character
        label->setWordWrap(true);
    }
    title_->setObjectName(QStringLiteral("shapeTitle"));
    operation_->setObjectName(QStringLiteral("shapeOperation"));
    // Each item carries its command as data. The handler and showLine both go through that data,
    // so these four items can be reordered freely.
    operation_->addItem(tr("OR: adds the shape"), int(LineCommand::Or));
    operation_->addItem(tr("AND: keeps only the overlap"), int(LineCommand::And));
    operation_->addItem(tr("XOR: flips where it lies"), int(LineCommand::Xor));
    operation_->addItem(tr("DIFF: cuts the shape out"), int(LineCommand::Diff));
    operation_->setToolTip(tr("How this shape is combined with the shapes above it at its level"));
    operationNote_->setObjectName(QStringLiteral("shapeOperationNote"));
    fillMode_->setObjectName(QStringLiteral("shapeFillMode"));
    // The order of these two matters: showLine selects them by index, 0 for Polygon and 1 for
    // WindingPolygon.
    fillMode_->addItem(tr("ALTERNATE (L)"), int(LineCommand::Polygon));
    fillMode_->addItem(tr("WINDING (W)"), int(LineCommand::WindingPolygon));
    fillMode_->setToolTip(tr("Where the polygon's edges cross, ALTERNATE leaves every other area out; "
                             "WINDING fills every area the outline goes around"));
    auto* top = new QFormLayout;
    top->addRow(operationLabel_, operation_);
    top->addRow(QString(), operationNote_);
    top->addRow(fillModeLabel_, fillMode_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addLayout(top);
    layout->addWidget(fieldsBox_);
    layout->addStretch(1);

    // activated fires for a user's choice, not for setCurrentIndex, and it also fires when the
    // same item is picked again.
    connect(operation_, &QComboBox::activated, this, [this](int index) {
        if (!updating_) emit operationChosen(LineCommand(operation_->itemData(index).toInt()));
    });
    connect(fillMode_, &QComboBox::activated, this, [this](int index) {
        if (!updating_) emit fillModeChosen(LineCommand(fillMode_->itemData(index).toInt()));
    });
    // Line -1 puts the panel in its empty state, with the hint as title, before an owner shows
    // anything.
    showLine(Document(), -1, SimulatedWindow());
}

// With four rows, 0 to 3 give a box while -1 and 4 give nullptr. The pointer is good only until
// the next rebuild, which replaces the rows.
QSpinBox* ShapePanel::valueBox(int field) const {
    return field >= 0 && size_t(field) < rows_.size() ? rows_[size_t(field)].value : nullptr;
}

// Also nullptr for a valid field whose axis is neither X nor Y, since such a row gets no anchor
// box.
QComboBox* ShapePanel::anchorBox(int field) const {
    return field >= 0 && size_t(field) < rows_.size() ? rows_[size_t(field)].anchor : nullptr;
}

QLineEdit* ShapePanel::expressionBox(int field) const {
    return field >= 0 && size_t(field) < rows_.size() ? rows_[size_t(field)].expression : nullptr;
}

void ShapePanel::rebuild(const DescriptionLine& line) {
    // New rows in a new box; the old box goes once its events are done (one of its
    // fields may be the sender of the change that led here).
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* box = new QWidget;
    layout->replaceWidget(fieldsBox_, box);
    // Deletion waits for the event loop, so without hiding it the old box would stay visible over
    // the new one until then.
    fieldsBox_->hide();
    fieldsBox_->deleteLater();
    fieldsBox_ = box;
    grid_ = new QGridLayout(fieldsBox_);
    grid_->setContentsMargins(0, 0, 0, 0);
    // The old rows point into the box that is about to be deleted, so none may be kept.
    rows_.clear();
    const auto& fields = line.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const int field = int(i);
        // The braces null every pointer; anchor stays null unless the axis below calls for one,
        // and later code tests for that.
        Row row{};
        row.name = new QLabel;
        row.value = new QSpinBox;
        // Any 32-bit value the language can give; the keyboard commits on Enter or focus out,
        // arrows at once: each is one undo step.
        row.value->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        row.value->setKeyboardTracking(false);
        row.value->setSuffix(QStringLiteral(" px"));
        // The full 32-bit range would make the box as wide as "-2147483648 px": room for
        // the numbers windows have, more when the dock is wider.
        row.value->setMinimumWidth(row.value->fontMetrics().horizontalAdvance(QStringLiteral("-00000 px")) +
                                   32);
        row.value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row.value->setObjectName(QStringLiteral("shapeValue%1").arg(i));
        // Captures the field number by value, as row is a local that ends with each pass of the
        // loop.
        connect(row.value, &QSpinBox::valueChanged, this, [this, field](int value) {
            if (!updating_) emit valueEdited(field, value);
        });
        row.expression = new QLineEdit;
        row.expression->setReadOnly(true);
        row.expression->setToolTip(
            tr("An expression the editor shows but does not rewrite: change it in the text"));
        const FieldAxis axis = fields[i].axis;
        if (axis == FieldAxis::X || axis == FieldAxis::Y) {
            row.anchor = new QComboBox;
            row.anchor->setObjectName(QStringLiteral("shapeAnchor%1").arg(i));
            row.anchor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            row.anchor->setMinimumContentsLength(8);
            for (const Anchor anchor : anchorsFor(axis))
                row.anchor->addItem(anchorLabel(anchor, axis), int(anchor));
            row.anchor->setToolTip(tr("What the coordinate is measured from: the window's edges or centre "
                                      "line, the client area's edges or the caption's top. It keeps its "
                                      "distance to that line when the window changes size."));
            // The box is looked up through rows_ when the user picks, by which time the row has
            // been stored there under the same index.
            connect(row.anchor, &QComboBox::activated, this, [this, field](int index) {
                if (!updating_)
                    emit anchorChosen(field, Anchor(rows_[size_t(field)].anchor->itemData(index).toInt()));
            });
        }
        grid_->addWidget(row.name, field, 0);
        grid_->addWidget(row.value, field, 1);
        // Shares the cell of the spin box: showLine makes just one of the two visible, depending
        // on whether the field is editable.
        grid_->addWidget(row.expression, field, 1);
        if (row.anchor) grid_->addWidget(row.anchor, field, 2);
        rows_.push_back(row);
    }
    grid_->setColumnStretch(1, 1);
}

void ShapePanel::showLine(const Document& document, int line, const SimulatedWindow& window) {
    // A spin box emits valueChanged for setValue too. Without this flag, showing a line would send
    // valueEdited back to the owner as if the user had typed.
    updating_ = true;
    const bool onLine = line >= 0 && size_t(line) < document.lineCount();
    // Off the document, an empty text is parsed instead, so the code below needs no separate path
    // for a missing line.
    const DescriptionLine parsed =
        onLine ? document.parsedLine(size_t(line)) : DescriptionLine(std::string());
    const bool shape = parsed.isShape();
    if (!shape) {
        title_->setText(
            onLine ? tr("Line %1 holds no shape. Select a shape on the canvas or its line in the text.")
                         .arg(line + 1)
                   : tr("Select a shape on the canvas or its line in the text."));
    } else {
        title_->setText(
            tr("Line %1: %2").arg(line + 1).arg(QString::fromStdString(shapeKindName(parsed.command()))));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{operationLabel_, operation_, operationNote_})
        w->setVisible(shape);
    const bool polygon = isPolygonCommand(parsed.command());
    fillModeLabel_->setVisible(polygon);
    fillMode_->setVisible(polygon);
    if (shape) {
        const ShapeOperation op = operationInForce(document, size_t(line));
        for (int i = 0; i < operation_->count(); ++i)
            if (LineCommand(operation_->itemData(i).toInt()) == op.operation) operation_->setCurrentIndex(i);
        operationNote_->setText(op.first ? tr("The first shape of its level: it starts the outline, the "
                                              "operation applies to the shapes after it.")
                                         : QString());
        operationNote_->setVisible(op.first);
    }
    if (polygon) fillMode_->setCurrentIndex(parsed.command() == LineCommand::WindingPolygon ? 1 : 0);

    // Reusing the rows keeps the focus where it is. A reused row also keeps its anchor choices,
    // which relies on the axis at each index being settled by the command and the number of
    // fields.
    if (parsed.command() != shownCommand_ || parsed.fields().size() != rows_.size()) rebuild(parsed);
    shownCommand_ = parsed.command();
    const std::vector<ShapeField> fields = shapeFields(parsed, window);
    // rows_ was sized from parsed.fields(), so shapeFields must not return more entries than that.
    for (size_t i = 0; i < fields.size(); ++i) {
        const ShapeField& f = fields[i];
        Row& row = rows_[i];
        row.name->setText(QString::fromStdString(f.name));
        row.value->setVisible(f.editable);
        row.expression->setVisible(!f.editable);
        // Writes only a number that is present and differs, so a refresh with the same value
        // leaves the box alone.
        if (f.editable && f.value && row.value->value() != *f.value) row.value->setValue(*f.value);
        row.expression->setText(QString::fromStdString(f.text));
        if (row.anchor) {
            row.anchor->setEnabled(f.editable);
            // findData gives -1 for an anchor not offered on this axis; qMax turns that into the
            // first entry.
            row.anchor->setCurrentIndex(qMax(0, row.anchor->findData(int(f.anchor))));
        }
    }
    fieldsBox_->setVisible(shape);
    // Must come after the last widget write; from here on edits are reported again.
    updating_ = false;
}
