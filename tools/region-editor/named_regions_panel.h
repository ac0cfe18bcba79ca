#pragma once
// The panel that lists the document's named regions — what its T lines place by name —
// and edits one at a time: its name, a description of its own or a picture, and the
// extent alignment assumes (-1: its bounding box). It keeps no copy of the regions: the
// list is a view of the document's (NamedRegionsModel), and every edit is a command on
// the document, so undo and redo reach the panel like any other change.
#include <QWidget>

#include "named_regions.h"

class EditedDocument;
class NamedRegionsModel;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class NamedRegionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit NamedRegionsPanel(EditedDocument& document, QWidget* parent = nullptr);

    // Folder the picture dialog opens in.
    void setPictureFolder(const QString& folder) { pictureFolder_ = folder; }

private:
    const NamedRegions& regions() const;
    int currentRow() const;
    void selectRow(int row);
    void addRegion(NamedRegion::Source source);
    void removeCurrent();
    void showCurrent();
    void storeCurrent();
    // Pushes named as the document's named regions (one undo step with the edits around it).
    void store(NamedRegions named);
    // The document's regions changed: from elsewhere (undo, redo, a file) the list starts
    // again at its first region.
    void follow();

    EditedDocument& document_;
    NamedRegionsModel* model_;
    QListView* list_;
    QLineEdit* name_;
    QLabel* nameHint_;
    QPlainTextEdit* description_;
    QLineEdit* picture_;
    QPushButton* browse_;
    QSpinBox* width_;
    QSpinBox* height_;
    QWidget* details_;
    QString pictureFolder_;
    bool updating_ = false; // the fields are being set from the document
    bool storing_ = false;  // the document is changing by this panel's edit
};
