#pragma once
// The region editor's main window: the description's text pane and the canvas side by
// side, the simulated window's panel, menus, tool bar and status bar. The text is the
// source of truth; the canvas and the handles only ever change it through whole-line
// edits, each one undoable step of the text's own undo history.
#include <QMainWindow>
#include <QPointer>
#include <QString>

class DescriptionEdit;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QTimer;
class RegionCanvas;
class WindowPanel;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens path; false (after telling the user) when it cannot be read.
    bool openFile(const QString& path);
    bool saveFile(const QString& path);

    DescriptionEdit* editor() const { return edit_; }
    RegionCanvas* canvas() const { return canvas_; }
    WindowPanel* windowPanel() const { return panel_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void updateTitle();
    // Asks to save unsaved changes; false when the user cancels.
    bool maybeSave();
    void newDocument();
    void open();
    bool save();
    bool saveAs();
    void setCurrentFile(const QString& path);
    void showStatus(const QString& text);

    DescriptionEdit* edit_;
    RegionCanvas* canvas_;
    QScrollArea* canvasArea_;
    WindowPanel* panel_;
    QLabel* statusText_;
    QLabel* positionText_;
    QLabel* zoomText_;
    QString currentFile_;
};
