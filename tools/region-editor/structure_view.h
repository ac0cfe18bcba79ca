#pragma once
// StructureView: the description as an outline — one item per shape, block and operation
// line, blocks expandable — from which a line is picked, and moved with the keyboard
// (Ctrl+Up, Ctrl+Down) or by drag and drop. The view never changes the description or
// itself: it asks, and its owner pushes the command and shows the document again.
#include <QPointer>
#include <QTreeWidget>

#include <optional>
#include <vector>

#include "description_structure.h"

class Document;
class QMimeData;

class StructureView : public QTreeWidget {
    Q_OBJECT
public:
    // The item data roles: the node's first line and its last (0-based).
    static constexpr int LineRole = Qt::UserRole;
    static constexpr int EndLineRole = Qt::UserRole + 1;

    explicit StructureView(QWidget* parent = nullptr);

    // Shows document's structure. A block keeps being collapsed, and the selected node
    // stays selected, when it is still there (found by its lines' text); blocks are
    // expanded at first.
    void showDocument(const Document& document);
    // Selects the innermost node that holds line (a block's "}" selects the block), or
    // nothing for a line outside every node. Emits no signal.
    void selectLine(int line);
    // The first line of the selected node; -1 when none is selected.
    int selectedLine() const;
    // The item of the node that starts at line (or the block that ends there); nullptr if none.
    QTreeWidgetItem* itemForLine(int line) const;
    // The line before which a node dropped at pos (viewport coordinates) goes: above or
    // below an item, into a block at its end, or to the end of the document below the last
    // item.
    int dropLineAt(const QPoint& pos) const;

signals:
    // The user picked the node starting at line (click, Return, or moving the current item
    // with the keyboard).
    void lineActivated(int line);
    // Ctrl+Up (-1) or Ctrl+Down (+1) on the node starting at line.
    void moveRequested(int line, int direction);
    // The node starting at line dropped before beforeLine.
    void moveToRequested(int line, int beforeLine);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    void addNodes(QTreeWidgetItem* parent, const std::vector<StructureNode>& nodes);
    // The text of the node's lines: what finds it again after a change elsewhere.
    QString signatureOf(const QTreeWidgetItem* item) const;

    std::vector<std::string> lines_;
    size_t lineCount_ = 0;
    // Set while the view fills or selects itself: no signals then.
    bool updating_ = false;
    // The data of the drag this view started; a drop carrying other data is not ours.
    mutable QPointer<QMimeData> dragData_;
};
