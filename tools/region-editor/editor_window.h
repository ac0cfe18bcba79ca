#pragma once
// The region editor's main window: the description's text pane and the canvas side by
// side, the simulated window's panel, menus, tool bar and status bar.
//
// The EditedDocument is the one state and its undo stack the one history: typing becomes
// a text-edit command, mouse work and structure commands become line commands, and the
// views follow the document's signals (the text pane, the canvas through the evaluation,
// the named regions' list). The window holds menus, actions and the wiring of its parts;
// the rules of lines, handles and anchors are the model's.
// Evaluation runs on a short timer after typing, so typing never waits for it.
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "edited_document.h"
#include "editor_settings.h"
#include "evaluation.h"
#include "region_canvas.h"
#include "shape_handles.h"
#include "simulated_window.h"
#include "snapping.h"

class DescriptionEdit;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;
class TTryItForm;
class NamedRegionsPanel;
class ShapePanel;
class StructureView;
class SweepPanel;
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
    // Adds the straight-edged shapes of an SVG drawing after the selected line; false
    // (after telling the user) when it cannot be read.
    bool importSvgFile(const QString& path);
    // Shows the picture at path on the canvas to trace; false (after telling the user) when
    // it cannot be read.
    bool setTracingPictureFile(const QString& path);

    // Evaluates now instead of after the typing pause (tests, benchmarks).
    void evaluateNow();
    // Shows what the selected line adds and removes now instead of after the pause that
    // keeps typing and moving through lines fast (tests, benchmarks).
    void showContributionNow();
    // The debounce pause after a change, in milliseconds.
    void setEvaluationDelay(int milliseconds);

    DescriptionEdit* editor() const { return edit_; }
    RegionCanvas* canvas() const { return canvas_; }
    WindowPanel* windowPanel() const { return panel_; }
    ShapePanel* shapePanel() const { return shapePanel_; }
    StructureView* outline() const { return outline_; }
    SweepPanel* sweepPanel() const { return sweep_; }
    const Document& document() const { return document_.document(); }
    const Evaluation& evaluation() const { return evaluation_; }
    const SimulatedWindow& simulatedWindow() const { return window_; }
    QString statusText() const;
    TTryItForm* tryItForm() const { return tryIt_; }
    QAction* action(const QString& objectName) const;
    // Unsaved changes: of the lines, the named regions or the window in the panel.
    bool modified() const;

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
    void copyAsPngMask();
    // Shapes from outside: an SVG drawing's straight-edged shapes, a pasted list of points.
    void importSvg();
    void pastePoints();
    // A picture under the mouse to trace: on the canvas only, never in the description.
    void chooseTracingPicture();
    void updateTracingPicture();
    // New lines after the selected line (or in its place when it is blank), one undo step.
    void insertImportedLines(const std::vector<std::string>& lines, const QString& label);
    // The size sweep over the panel's range; its findings go beside their lines.
    void runSweep(int minWidth, int minHeight, int steps);
    void showHelp();
    void setCurrentFile(const QString& path);
    void showStatus(const QString& text);

    // Document changes.
    void push(const EditCommand& command, int selectLine = -1);
    void textEdited();
    // The views follow the document's lines.
    void linesChanged();
    void syncText(int selectLine);
    void scheduleEvaluation();
    void windowChanged();
    // Where "Try it" opens: beside the editor, on its screen.
    QPoint tryItPlace() const;
    std::filesystem::path baseFolder() const;

    // Evaluation results to the views.
    void showEvaluation();
    void showSelection();
    int selectedLine() const;

    // Canvas input.
    void canvasClicked(QPoint point);
    // Selects line in the text and shows it everywhere (a click on its shape, in the
    // outline or on a sweep finding).
    void showLine(int line);
    // L or W, by the tool bar's fill mode.
    LineCommand newPolygonCommand() const;
    // The canvas's keys for the selected shape.
    void nudgeSelected(QPoint delta);
    void deleteSelected();
    // No shape selected on the canvas (the text keeps its cursor) until a line is chosen.
    void deselect();
    void boxDrawn(CanvasTool tool, QRect box);
    void polygonDrawn(const QPolygon& points);
    void externalPlaced(QPoint point);
    void handleDragged(int handle, QPoint delta, bool finished);
    // Snapping: the targets of the document but line exclude (made once per change of the
    // document or window), how near counts at the current zoom, the guides of a snap.
    const SnapTargets& snapTargetsFor(std::optional<size_t> exclude);
    double snapTolerance() const;
    bool snappingOn() const;
    void showSnap(const PointSnap& snap);
    // The canvas's snapper for points of shapes being drawn.
    QPoint snapDrawnPoint(QPoint point, bool snap, bool keep);
    void anchorSelected(WindowEdge edge, Anchor anchor);
    // The Shape panel's edits of the selected shape line.
    void shapeValueEdited(int field, int value);
    void shapeAnchorChosen(int field, Anchor anchor);
    void fillModeChosen(LineCommand command);
    // The selected line when it holds a shape the editor can rewrite; else -1, after
    // saying why in the status bar.
    int editableSelectedShape();
    // What the selected line adds and removes, and a polygon's details when asked for.
    CanvasOverlay selectionOverlay(int line) const;
    // The selected line's shape as the canvas outlines it.
    QRegion lineOutline(int line) const;
    void insertShapeLine(const std::string& text, const QString& label);

    void updateTryIt();

    EditedDocument document_;
    SimulatedWindow window_;
    // The window as the file holds it (as opened or last saved): a change of the panel
    // leaves the document modified until it is saved with it.
    SimulatedWindow windowSaved_;
    Evaluation evaluation_;
    EditorSettings settings_;
    QString currentFile_;
    static constexpr int kNoLineShown = -2; // below any line the text pane can select
    int shownLine_ = kNoLineShown;          // the line whose shape the canvas shows
    bool deselected_ = false;               // the canvas shows no selection
    // The line a command selects once the text pane shows it (-1: the first changed line).
    int selectAfterChange_ = -1;
    // The change comes from the text pane: it shows it already, evaluation waits.
    bool typing_ = false;
    // The text pane is taking the document's lines (syncText).
    bool syncingText_ = false;

    DescriptionEdit* edit_;
    RegionCanvas* canvas_;
    QScrollArea* canvasArea_;
    WindowPanel* panel_;
    NamedRegionsPanel* named_;
    ShapePanel* shapePanel_;
    StructureView* outline_;
    SweepPanel* sweep_;
    // The last sweep's notes beside their lines (1-based), until the description changes.
    QMap<int, QString> sweepNotes_;
    QLabel* statusText_;
    QLabel* positionText_;
    QLabel* zoomText_;
    QTimer* evaluationTimer_;
    // The selected line's contribution takes two more evaluations: it is shown once the
    // user pauses, not at every keystroke or line passed.
    QTimer* contributionTimer_;
    QMenu* recentMenu_ = nullptr;
    QActionGroup* tools_ = nullptr;
    QComboBox* fillMode_ = nullptr;
    QSpinBox* gridPitch_ = nullptr;
    QImage tracing_;
    QToolBar* tracingBar_ = nullptr;
    QSpinBox* tracingX_ = nullptr;
    QSpinBox* tracingY_ = nullptr;
    QSpinBox* tracingOpacity_ = nullptr;
    // Snapping targets as last made, for the line they leave out; reset by every change.
    std::optional<SnapTargets> snapTargets_;
    std::optional<size_t> snapTargetsExclude_;
    // The window lines the points of the shape being drawn snapped to: they set its anchors.
    std::vector<SnapTarget> drawnSnapsX_, drawnSnapsY_;
    QSpinBox* cornerWidth_ = nullptr;
    QSpinBox* cornerHeight_ = nullptr;
    TTryItForm* tryIt_ = nullptr;
};
