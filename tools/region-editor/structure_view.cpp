#include "structure_view.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

#include <cstdlib>
#include <limits>
#include <map>

#include "document.h"

namespace {

// The drag's own format: the first line of the node dragged, in decimal.
const QString kLineFormat = QStringLiteral("application/x-vextal-structure-line");
constexpr int KindRole = Qt::UserRole + 2;
constexpr int ClosedRole = Qt::UserRole + 3;

// A description's text as shown in one line of the outline: a control character (a lone CR
// is an ordinary character of a line) is shown by its picture.
QString shownText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f)
            c = QChar(0x2421);
    }
    return shown;
}

// A tool tip that shows text as written: Qt takes a tool tip that looks like markup for
// rich text, and a line may hold "<b>".
QString plainToolTip(const QString& text) {
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString operationName(LineCommand operation) {
    switch (operation) {
    case LineCommand::And: return QStringLiteral("AND");
    case LineCommand::Xor: return QStringLiteral("XOR");
    case LineCommand::Diff: return QStringLiteral("DIFF");
    default: return QStringLiteral("OR");
    }
}

bool isMoveKey(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

int lineOf(const QTreeWidgetItem* item) { return item ? item->data(0, StructureView::LineRole).toInt() : -1; }
int endLineOf(const QTreeWidgetItem* item) { return item->data(0, StructureView::EndLineRole).toInt(); }
bool isBlock(const QTreeWidgetItem* item) {
    return item->data(0, KindRole).toInt() == int(StructureNode::Kind::Block);
}

} // namespace

StructureView::StructureView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("structureView"));
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setToolTip(tr("The description's shapes, blocks and operations. Ctrl+Up and Ctrl+Down move the "
                  "selected one; drag one to move it elsewhere or into a block."));
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!updating_ && item) emit lineActivated(lineOf(item));
    });
}

void StructureView::addNodes(QTreeWidgetItem* parent, const std::vector<StructureNode>& nodes) {
    using Kind = StructureNode::Kind;
    for (const StructureNode& node : nodes) {
        auto* item = new QTreeWidgetItem(parent);
        const QString label = shownText(node.label);
        item->setText(0, label);
        item->setData(0, LineRole, int(node.line));
        item->setData(0, EndLineRole, int(node.endLine));
        item->setData(0, KindRole, int(node.kind));
        item->setData(0, ClosedRole, node.closed);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const QString where = node.line == node.endLine
                                  ? tr("Line %1").arg(node.line + 1)
                                  : tr("Lines %1 to %2").arg(node.line + 1).arg(node.endLine + 1);
        const QString combined = node.first
                                     ? tr("%1: the first region of its level, not combined").arg(where)
                                     : tr("%1: combined by %2").arg(where, operationName(node.operation));
        switch (node.kind) {
        case Kind::Shape:
            flags |= Qt::ItemIsDragEnabled;
            item->setToolTip(0, plainToolTip(label + '\n' + combined));
            break;
        case Kind::Block:
            flags |= Qt::ItemIsDropEnabled;
            if (node.closed) {
                flags |= Qt::ItemIsDragEnabled;
                item->setToolTip(0, plainToolTip(label + '\n' + combined));
            } else {
                item->setToolTip(0, plainToolTip(label + '\n' +
                                                 tr("A block that is never closed gives no region: "
                                                    "add a \"}\" line where it ends.")));
            }
            addNodes(item, node.children);
            break;
        case Kind::Operation: {
            flags |= Qt::ItemIsDragEnabled;
            QFont italic = font();
            italic.setItalic(true);
            item->setFont(0, italic);
            item->setToolTip(0, plainToolTip(QString::fromStdString(operationExplanation(node.operation))));
            break;
        }
        case Kind::Other:
            // A "}" without "{" stays put: moved, it would close a block elsewhere.
            if (lines_.at(node.line).rfind('}', 0) != 0) flags |= Qt::ItemIsDragEnabled;
            item->setToolTip(
                0, plainToolTip(label + '\n' + tr("%1: the region language rejects this line").arg(where)));
            break;
        }
        item->setFlags(flags);
    }
}

QString StructureView::signatureOf(const QTreeWidgetItem* item) const {
    QString signature;
    for (int line = lineOf(item); line <= endLineOf(item) && size_t(line) < lines_.size(); ++line)
        signature += QString::fromStdString(lines_[size_t(line)]) + '\n';
    return signature;
}

void StructureView::showDocument(const Document& document) {
    // What to find again: the collapsed blocks and the selected node, by their text.
    std::map<QString, int> collapsed;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (isBlock(*it) && !(*it)->isExpanded()) ++collapsed[signatureOf(*it)];
    const QTreeWidgetItem* selected = selectedItems().value(0);
    const QString selectedSignature = selected ? signatureOf(selected) : QString();
    const int selectedAt = lineOf(selected);

    updating_ = true;
    clear();
    lines_ = document.lines();
    lineCount_ = document.lineCount();
    addNodes(invisibleRootItem(), describeStructure(document));
    QTreeWidgetItem* reselect = nullptr;
    int distance = std::numeric_limits<int>::max();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem* item = *it;
        const QString signature = signatureOf(item);
        if (isBlock(item)) {
            auto found = collapsed.find(signature);
            const bool keepCollapsed = found != collapsed.end() && found->second > 0;
            if (keepCollapsed) --found->second;
            item->setExpanded(!keepCollapsed);
        }
        if (selected && signature == selectedSignature && std::abs(lineOf(item) - selectedAt) < distance) {
            distance = std::abs(lineOf(item) - selectedAt);
            reselect = item;
        }
    }
    if (reselect) setCurrentItem(reselect);
    updating_ = false;
}

QTreeWidgetItem* StructureView::itemForLine(int line) const {
    for (QTreeWidgetItemIterator it(const_cast<StructureView*>(this)); *it; ++it)
        if (lineOf(*it) == line || (isBlock(*it) && endLineOf(*it) == line)) return *it;
    return nullptr;
}

void StructureView::selectLine(int line) {
    // The innermost node that holds line, as deep as the expanded blocks show.
    QTreeWidgetItem* found = nullptr;
    QTreeWidgetItem* level = invisibleRootItem();
    while (level) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < level->childCount(); ++i) {
            QTreeWidgetItem* child = level->child(i);
            if (line >= lineOf(child) && line <= endLineOf(child)) {
                found = child;
                if (isBlock(child) && child->isExpanded()) next = child;
                break;
            }
        }
        level = next;
    }
    updating_ = true;
    if (found) {
        setCurrentItem(found);
        scrollToItem(found);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
    updating_ = false;
}

int StructureView::selectedLine() const { return lineOf(selectedItems().value(0)); }

int StructureView::dropLineAt(const QPoint& pos) const {
    QTreeWidgetItem* item = itemAt(pos);
    if (!item) return int(lineCount_);
    const QRect rect = visualItemRect(item);
    if (isBlock(item)) {
        // The margins Qt draws the drop indicator with: above, below, or on the block.
        const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
        if (pos.y() - rect.top() < margin) return lineOf(item);
        if (rect.bottom() - pos.y() < margin) {
            // Below an open block's row is above its first node: at the start of the block.
            if (item->isExpanded() && item->childCount() > 0) return lineOf(item) + 1;
            return endLineOf(item) + 1;
        }
        // Onto the block: at its end, before its "}".
        return item->data(0, ClosedRole).toBool() ? endLineOf(item) : endLineOf(item) + 1;
    }
    return pos.y() < rect.center().y() ? lineOf(item) : endLineOf(item) + 1;
}

QMimeData* StructureView::mimeData(const QList<QTreeWidgetItem*>& items) const {
    QMimeData* data = QTreeWidget::mimeData(items);
    if (data && !items.isEmpty()) {
        data->setData(kLineFormat, QByteArray::number(lineOf(items.first())));
        dragData_ = data;
    }
    return data;
}

void StructureView::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    // Only a node of this view, dragged from it, moves; the view itself stays as it is
    // until its owner shows the changed document.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    // What the item view's own drop ends with: no drop indicator, no scrolling on.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (!data || data != dragData_ || !data->hasFormat(kLineFormat)) return;
    bool ok = false;
    const int line = data->data(kLineFormat).toInt(&ok);
    if (!ok) return;
    emit moveToRequested(line, dropLineAt(event->position().toPoint()));
}

bool StructureView::event(QEvent* event) {
    // Ctrl+Up and Ctrl+Down move the node: no shortcut of the window takes them from the view.
    if (event->type() == QEvent::ShortcutOverride && isMoveKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

void StructureView::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* current = currentItem();
    if (isMoveKey(event)) {
        if (current) emit moveRequested(lineOf(current), event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current) {
        emit lineActivated(lineOf(current));
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != current && currentItem() && !updating_) emit lineActivated(lineOf(currentItem()));
}
