#pragma once
// The Shape panel: the selected shape line as numbers — each coordinate with what it is
// measured from, the corner sizes, a polygon's fill mode and the operation that combines
// the shape with the shapes before it. It shows; the editor window turns what the user
// changes here into undoable commands (the signals), and shows the result back.
#include <QWidget>
#include <vector>

#include "description_line.h"
#include "document.h"
#include "simulated_window.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

class ShapePanel : public QWidget {
    Q_OBJECT
public:
    explicit ShapePanel(QWidget* parent = nullptr);

    // Shows line (0-based) of document as evaluated for window; a line that is no shape,
    // or -1, shows what to do instead. Keeps the widgets (and the focus in them) while the
    // line keeps its command and number of fields.
    void showLine(const Document& document, int line, const SimulatedWindow& window);

    // The row widgets of field index (tests): its value, its anchor, or, for an
    // expression the editor cannot rewrite, its text.
    QSpinBox* valueBox(int field) const;
    QComboBox* anchorBox(int field) const;
    QLineEdit* expressionBox(int field) const;
    QComboBox* operationBox() const { return operation_; }
    QComboBox* fillModeBox() const { return fillMode_; }

signals:
    void valueEdited(int field, int value);
    void anchorChosen(int field, Anchor anchor);
    void fillModeChosen(LineCommand command);
    void operationChosen(LineCommand operation);

private:
    struct Row {
        QLabel* name;
        QSpinBox* value;
        QComboBox* anchor; // null for a corner size
        QLineEdit* expression;
    };
    void rebuild(const DescriptionLine& line);

    QLabel* title_;
    QLabel* operationLabel_;
    QComboBox* operation_;
    QLabel* operationNote_;
    QLabel* fillModeLabel_;
    QComboBox* fillMode_;
    QWidget* fieldsBox_;
    QGridLayout* grid_;
    std::vector<Row> rows_;
    LineCommand shownCommand_ = LineCommand::Empty;
    bool updating_ = false;
};
