#pragma once
// The size-sweep panel: the range the description is checked over (the smallest window
// and the number of sizes up to twice the current one), the region at each size as a strip
// of thumbnails, and what goes wrong on the way as a list of sentences. It only shows: the
// editor runs the sweep when asked (sweepRequested) and hands the result back (showResult).
//
// The thumbnails are the document in the canvas's fixed colours, so they read the same in
// light and dark themes; a size at which something first goes wrong is framed, a size at
// which the description fails is crossed out.
#include <QWidget>

#include "size_sweep.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

class SweepPanel : public QWidget {
    Q_OBJECT
public:
    explicit SweepPanel(QWidget* parent = nullptr);

    // The current window's size: the smallest width and height follow it (a quarter of it)
    // until the user sets them.
    void setWindowSize(int width, int height);

    // Shows a sweep's snapshots and findings in place of what was shown.
    void showResult(const SweepResult& result);
    // The description changed: what was shown no longer holds.
    void clear();

signals:
    void sweepRequested(int minWidth, int minHeight, int steps);
    // A finding's line (0-based) was clicked.
    void lineActivated(int line);
    // A thumbnail was clicked: the size it shows.
    void sizeChosen(int width, int height);

private:
    void findingClicked(QListWidgetItem* item);
    void thumbnailClicked(QListWidgetItem* item);

    QSpinBox* minWidth_;
    QSpinBox* minHeight_;
    QSpinBox* steps_;
    QPushButton* sweep_;
    QLabel* status_;
    QListWidget* thumbnails_;
    QListWidget* findings_;
    // The smallest width and height the user set; until then they follow the window.
    bool minWidthSet_ = false;
    bool minHeightSet_ = false;
    bool updating_ = false;
};
