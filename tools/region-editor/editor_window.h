#pragma once
// The region editor's main window: the description's text pane and the canvas side by
// side, the simulated window's panel, menus, tool bar and status bar.
//
// The model's Document is the source of truth and its EditStack the one undo history:
// typing becomes a text-edit command, mouse work and structure commands become line
// commands, and the text pane is made to show the document after each of them.
// Evaluation runs on a short timer after the last change, so typing never waits for it.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <optional>

#include "document.h"
#include "edit_commands.h"
#include "editor_settings.h"
#include "evaluation.h"
#include "region_canvas.h"
#include "simulated_window.h"

class DescriptionEdit;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QTimer;
class TTryItForm;
class NamedRegionsPanel;
class WindowPanel;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens path; false (after telling the user in a box) when it cannot be read.
    bool openFile(const QString& path);
    // Saves to path; false (after telling the user) when it cannot be written.
    bool saveFile(const QString& path);
    bool exportPng(const QString& path);

    // Evaluates now instead of after the typing pause (tests, benchmarks).
    void evaluateNow();
    // The debounce pause after a change, in milliseconds.
    void setEvaluationDelay(int milliseconds);

    DescriptionEdit* editor() const { return edit_; }
    RegionCanvas* canvas() const { return canvas_; }
    WindowPanel* windowPanel() const { return panel_; }
    const Document& document() const { return document_; }
    const Evaluation& evaluation() const { return evaluation_; }
    const SimulatedWindow& simulatedWindow() const { return window_; }
    QString statusText() const;
    TTryItForm* tryItForm() const { return tryIt_; }
    QAction* action(const QString& objectName) const;

    // Line commands as the menus give them (the selection is the text pane's).
    void insertCommandLine(LineCommand command);
    void insertBlock();
    void wrapSelectionInBlock();
    // Switches the selected line's shape... to the operation: inserts the operation line
    // before it (XOR, AND, DIFF, OR), replacing an operation line already there.
    void setOperationOfSelectedShape(LineCommand operation);
    void undo();
    void redo();
    void tryIt();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createToolBars();
    void updateTitle();
    void updateActions();
    void updateRecentMenu();
    // Asks to save unsaved changes; false when the user cancels.
    bool maybeSave();
    void newDocument();
    void open();
    bool save();
    bool saveAs();
    void exportPngAs();
    void copyAsText();
    void copyAsFormProperty();
    void showHelp();
    void setCurrentFile(const QString& path);
    void showStatus(const QString& text);
    bool modified() const;

    // Document changes.
    void push(EditCommand command, int selectLine = -1);
    void textEdited();
    void syncText(int selectLine);
    void scheduleEvaluation();
    void windowChanged();
    std::filesystem::path baseFolder() const;

    // Evaluation results to the views.
    void showEvaluation();
    void showSelection();
    int selectedLine() const;

    // Canvas input.
    void canvasClicked(QPoint point);
    void boxDrawn(CanvasTool tool, QRect box);
    void polygonDrawn(const QPolygon& points);
    void externalPlaced(QPoint point);
    void handleDragged(int handle, QPoint delta, bool finished);
    std::optional<EditCommand> dragCommand(int handle, QPoint delta) const;
    enum class AnchorSide { Left, Top, Right, Bottom };
    // The fields of line that the side's anchor action changes.
    static std::vector<size_t> anchorFields(const DescriptionLine& line, AnchorSide side);
    void anchorSelected(AnchorSide side, Anchor anchor);
    void insertShapeLine(const std::string& text, const QString& label);

    void updateTryIt();

    Document document_;
    EditStack stack_;
    SimulatedWindow window_;
    Evaluation evaluation_;
    EditorSettings settings_;
    QString currentFile_;
    int shownLine_ = -2; // the line whose shape the canvas shows

    DescriptionEdit* edit_;
    RegionCanvas* canvas_;
    QScrollArea* canvasArea_;
    WindowPanel* panel_;
    NamedRegionsPanel* named_;
    QLabel* statusText_;
    QLabel* positionText_;
    QLabel* zoomText_;
    QTimer* evaluationTimer_;
    QMenu* recentMenu_ = nullptr;
    QActionGroup* tools_ = nullptr;
    QComboBox* fillMode_ = nullptr;
    QSpinBox* cornerWidth_ = nullptr;
    QSpinBox* cornerHeight_ = nullptr;
    TTryItForm* tryIt_ = nullptr;
};
