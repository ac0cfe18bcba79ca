#pragma once
// The panel that lists the document's named regions — what its T lines place by name —
// and edits one at a time: its name, a description of its own or a picture, and the
// extent alignment assumes (-1: its bounding box).
#include <QWidget>

#include "named_regions.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class NamedRegionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit NamedRegionsPanel(QWidget* parent = nullptr);

    void setRegions(const NamedRegions& regions);
    const NamedRegions& regions() const { return regions_; }
    // Folder the picture dialog opens in.
    void setPictureFolder(const QString& folder) { pictureFolder_ = folder; }

signals:
    void changed();

private:
    void addRegion(NamedRegion::Source source);
    void removeCurrent();
    void showCurrent();
    void storeCurrent();
    void refreshList();

    NamedRegions regions_;
    QListWidget* list_;
    QLineEdit* name_;
    QLabel* nameHint_;
    QPlainTextEdit* description_;
    QLineEdit* picture_;
    QPushButton* browse_;
    QSpinBox* width_;
    QSpinBox* height_;
    QWidget* details_;
    QString pictureFolder_;
    bool updating_ = false;
};
