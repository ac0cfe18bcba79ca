/*
 * Wires a text pane, a canvas, an outline and several panels around one edited document. Changes
 * made by mouse, panel or menu become commands that push() gives to the document; its linesChanged
 * signal then updates the text, evaluates the description for the simulated window and redraws.
 * Typing takes the same way but leaves the text pane alone and delays the evaluation. The text
 * cursor's line is the selection the views share, and deselected_ hides it without moving the
 * cursor. Actions are found by object name, so they have to exist before the tool bars and the
 * first evaluation.
 */
#include "editor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "description_edit.h"
#include "description_structure.h"
#include "file_transaction.h"
#include "help_window.h"
#include "line_contribution.h"
#include "named_regions_panel.h"
#include "polygon_analysis.h"
#include "region_mask.h"
#include "shape_fields.h"
#include "shape_import.h"
#include "shape_panel.h"
#include "shown_lines.h"
#include "size_sweep.h"
#include "snapped_drag.h"
#include "structure_view.h"
#include "sweep_panel.h"
#include "try_it_form.h"
#include "user/qt_region.h"
#include "vcl/application.h"
#include "vcl/exception.h"
#include "window_panel.h"

namespace {

// The panel's settings for a window.
WindowSettings windowSettings(const SimulatedWindow& window) {
    WindowSettings s;
    s.width = window.width;
    s.height = window.height;
    // The name is passed with its length, so the conversion does not depend on a terminating NUL.
    s.borderStyle = QString::fromLatin1(BorderStyleName(window.borderStyle).data(),
                                        qsizetype(BorderStyleName(window.borderStyle).size()));
    s.captionHeight = window.captionHeight;
    s.smallCaptionHeight = window.smallCaptionHeight;
    return s;
}

// Gives action the platform's keys for standard, and fallback when the platform has none.
void withDefaultKey(QAction* action, QKeySequence::StandardKey standard, const QKeySequence& fallback) {
    // The platform's keys stay in front, which makes one of them the key shown in the menu. The
    // fallback is appended whenever it is not among them, so it works beside the platform's keys
    // as well as in their absence. setShortcuts replaces whatever key the action had before.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    if (!keys.contains(fallback)) keys.append(fallback);
    action->setShortcuts(keys);
}

QVector<QRect> toRects(const std::vector<RECT>& rects) {
    QVector<QRect> out;
    out.reserve(qsizetype(rects.size()));
    for (const RECT& r : rects) out.push_back(ToQRect(r));
    return out;
}

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// An exception's whole message: what() ends at a NUL the message may hold.
QString messageOf(const std::exception& e) { return QString::fromStdString(MessageOf(e)); }

// Turns the handles of a shape into the canvas's own types. A coordinate anchored to the start
// gets kNoTie; for another anchor the tie is the anchor's position in this window, so the result
// holds for the given window size and has to be made again when that changes.
CanvasHandles canvasHandles(const ShapeHandles& shape, const SimulatedWindow& window) {
    CanvasHandles handles;
    switch (shape.layout) {
    case ShapeHandles::Layout::None: handles.kind = CanvasHandles::None; break;
    case ShapeHandles::Layout::Box: handles.kind = CanvasHandles::Box; break;
    case ShapeHandles::Layout::Points: handles.kind = CanvasHandles::Points; break;
    }
    for (const POINT& p : shape.points) handles.points << QPoint(p.x, p.y);
    auto tie = [&](Anchor anchor, FieldAxis axis) {
        return anchor == Anchor::Start ? CanvasHandles::kNoTie : int(anchorPosition(anchor, axis, window));
    };
    for (const Anchor a : shape.xAnchor) handles.xTie << tie(a, FieldAxis::X);
    for (const Anchor a : shape.yAnchor) handles.yTie << tie(a, FieldAxis::Y);
    handles.editable = shape.editable;
    return handles;
}

const char* const kFileFilter = "Region descriptions (*.rgn *.txt);;All files (*)";

} // namespace

// The widgets are made without a parent and get one when they are put into a splitter, a dock or
// the status bar. Layout comes first, then the connections, then actions and tool bars, and the
// views are filled at the end. Handlers connected here may therefore look up actions that do not
// exist yet, as long as they do so when they run and not when they are connected.
EditorWindow::EditorWindow(QWidget* parent)
    : QMainWindow(parent), edit_(new DescriptionEdit), canvas_(new RegionCanvas),
      canvasArea_(new QScrollArea), panel_(new WindowPanel), named_(new NamedRegionsPanel(document_)),
      shapePanel_(new ShapePanel), outline_(new StructureView), sweep_(new SweepPanel),
      statusText_(new QLabel), positionText_(new QLabel), zoomText_(new QLabel),
      evaluationTimer_(new QTimer(this)), contributionTimer_(new QTimer(this)) {
    edit_->setObjectName(QStringLiteral("description"));
    canvas_->setObjectName(QStringLiteral("canvas"));
    // The text with its outline under it, and the canvas beside them: the outline takes
    // no width from the canvas.
    auto* textColumn = new QSplitter(Qt::Vertical);
    textColumn->addWidget(edit_);
    textColumn->addWidget(outline_);
    textColumn->setStretchFactor(0, 3);
    textColumn->setStretchFactor(1, 1);
    textColumn->setChildrenCollapsible(false);
    auto* splitter = new QSplitter;
    splitter->addWidget(textColumn);
    splitter->addWidget(canvasArea_);
    canvas_->attachTo(canvasArea_);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 5);
    splitter->setSizes({360, 740});
    edit_->setMinimumWidth(220);
    setCentralWidget(splitter);
    auto* shapeDock = new QDockWidget(tr("Shape"));
    // saveState, called in closeEvent, records docks and tool bars under their object names, so
    // each of them needs a name of its own.
    shapeDock->setObjectName(QStringLiteral("shapeDock"));
    // A polygon of many points has many rows: they scroll, the window keeps its size.
    auto* shapeScroll = new QScrollArea;
    shapeScroll->setWidget(shapePanel_);
    shapeScroll->setWidgetResizable(true);
    shapeScroll->setFrameShape(QFrame::NoFrame);
    // Room for a box's rows at once; its sentences wrap to the dock's width rather than
    // scroll sideways.
    shapeScroll->setMinimumHeight(250);
    shapeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shapeDock->setWidget(shapeScroll);
    // DockWidgetClosable is left out, so this dock can be moved and floated but has no close
    // button; the other docks are set up the same way.
    shapeDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* dock = new QDockWidget(tr("Window"));
    dock->setObjectName(QStringLiteral("windowDock"));
    dock->setWidget(panel_);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* namedDock = new QDockWidget(tr("Named Regions"));
    namedDock->setObjectName(QStringLiteral("namedRegionsDock"));
    namedDock->setWidget(named_);
    namedDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* sweepDock = new QDockWidget(tr("Size Sweep"));
    sweepDock->setObjectName(QStringLiteral("sweepDock"));
    sweepDock->setWidget(sweep_);
    sweepDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The selected shape on top, what the user works on most; the window, the named
    // regions and the sweep below it, one tab each.
    addDockWidget(Qt::RightDockWidgetArea, shapeDock);
    splitDockWidget(shapeDock, dock, Qt::Vertical);
    tabifyDockWidget(dock, namedDock);
    tabifyDockWidget(namedDock, sweepDock);
    dock->raise();
    // The window's settings are a few rows; the shape's rows get the rest (once the docks
    // have their place: before that a size is not kept).
    QTimer::singleShot(0, this, [this, shapeDock, dock] {
        resizeDocks({shapeDock, dock}, {420, 220}, Qt::Vertical);
    });
    // Status texts are plain: a message may hold any character of the description.
    for (QLabel* label : {statusText_, positionText_, zoomText_}) label->setTextFormat(Qt::PlainText);
    statusText_->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addPermanentWidget(positionText_);
    statusBar()->addPermanentWidget(zoomText_);

    // A single-shot timer that scheduleEvaluation starts again at each edit typed. Starting a
    // running timer resets it, so a burst of keystrokes leads to one evaluation, 120 ms after the
    // last of them.
    evaluationTimer_->setSingleShot(true);
    evaluationTimer_->setInterval(120);
    connect(evaluationTimer_, &QTimer::timeout, this, &EditorWindow::evaluateNow);
    // The same pattern for the selected line's overlay, which may cost further evaluations:
    // walking quickly through ten lines computes it for the line where the cursor rests.
    contributionTimer_->setSingleShot(true);
    contributionTimer_->setInterval(150);
    connect(contributionTimer_, &QTimer::timeout, this, &EditorWindow::showContributionNow);

    connect(&document_, &EditedDocument::linesChanged, this, &EditorWindow::linesChanged);
    // A change of the named regions leaves the lines as they are, so this goes straight to the
    // evaluation and does not touch the text pane or the cursor.
    connect(&document_, &EditedDocument::namedRegionsChanged, this, &EditorWindow::evaluateNow);
    connect(&document_.undoStack(), &QUndoStack::cleanChanged, this,
            [this] { setWindowModified(modified()); });
    connect(edit_, &DescriptionEdit::userEdited, this, &EditorWindow::textEdited);
    connect(edit_, &DescriptionEdit::undoRequested, this, &EditorWindow::undo);
    connect(edit_, &DescriptionEdit::redoRequested, this, &EditorWindow::redo);
    connect(edit_, &DescriptionEdit::insertRefused, this, &EditorWindow::showStatus);
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // While the pane takes the document's lines its cursor passes other lines: the
        // selection is shown once it has settled.
        if (syncingText_) return;
        // Moving within a line changes nothing the views show. On a new line closeStep ends the
        // current undo step, so what is typed there does not merge with typing on the line before,
        // and the flag that hid the selection is dropped.
        if (selectedLine() != shownLine_) {
            document_.closeStep();
            deselected_ = false;
            showSelection();
        }
    });
    connect(canvas_, &RegionCanvas::nudged, this, &EditorWindow::nudgeSelected);
    connect(canvas_, &RegionCanvas::deleteRequested, this, &EditorWindow::deleteSelected);
    connect(canvas_, &RegionCanvas::deselectRequested, this, &EditorWindow::deselect);
    connect(canvas_, &RegionCanvas::clickedAt, this, &EditorWindow::canvasClicked);
    connect(canvas_, &RegionCanvas::boxDrawn, this, &EditorWindow::boxDrawn);
    connect(canvas_, &RegionCanvas::polygonDrawn, this, &EditorWindow::polygonDrawn);
    connect(canvas_, &RegionCanvas::externalPlaced, this, &EditorWindow::externalPlaced);
    connect(canvas_, &RegionCanvas::handleDragged, this, &EditorWindow::handleDragged);
    // The canvas calls back while a shape is drawn and uses the point returned. With keep set, the
    // guides that were hit are also remembered, and later decide the anchors of the finished
    // shape.
    canvas_->setPointSnapper(
        [this](QPoint point, bool snap, bool keep) { return snapDrawnPoint(point, snap, keep); });
    connect(canvas_, &RegionCanvas::readOnlyTouched, this, [this] {
        showStatus(tr("Line %1 holds an expression the editor cannot rewrite; change it in the text.")
                       .arg(selectedLine() + 1));
    });
    connect(canvas_, &RegionCanvas::contextMenuRequested, this, [this](QPoint globalPos) {
        QMenu menu;
        // The actions are looked up when the menu opens; at this point of the constructor
        // createActions has not run. They are the same objects as in the menu bar, so their check
        // marks and enabled state are already right.
        for (const char* name : {"anchorLeft", "anchorRight", "anchorTop", "anchorBottom"})
            menu.addAction(action(QString::fromLatin1(name)));
        menu.addSeparator();
        for (const char* name :
             {"operationOr", "operationAnd", "operationXor", "operationDiff", "wrapInBlock"})
            menu.addAction(action(QString::fromLatin1(name)));
        menu.exec(globalPos);
    });
    connect(canvas_, &RegionCanvas::hovered, this, [this](QPoint p) {
        positionText_->setText(p.x() < 0 ? QString() : QStringLiteral("%1, %2").arg(p.x()).arg(p.y()));
    });
    connect(canvas_, &RegionCanvas::zoomChanged, this, [this](double zoom, bool fit) {
        const QString percent = QStringLiteral("%1 %").arg(qRound(zoom * 100));
        zoomText_->setText(fit ? tr("Fit (%1)").arg(percent) : percent);
    });
    connect(panel_, &WindowPanel::changed, this, &EditorWindow::windowChanged);
    connect(shapePanel_, &ShapePanel::valueEdited, this, &EditorWindow::shapeValueEdited);
    connect(shapePanel_, &ShapePanel::anchorChosen, this, &EditorWindow::shapeAnchorChosen);
    connect(shapePanel_, &ShapePanel::fillModeChosen, this, &EditorWindow::fillModeChosen);
    connect(shapePanel_, &ShapePanel::operationChosen, this, &EditorWindow::setOperationOfSelectedShape);
    connect(outline_, &StructureView::lineActivated, this, &EditorWindow::showLine);
    connect(outline_, &StructureView::moveRequested, this, [this](int line, int direction) {
        // node points into this vector, so the vector has to stay alive until the node's line
        // numbers have been read below.
        const std::vector<StructureNode> nodes = describeStructure(document());
        const StructureNode* node = findNode(nodes, size_t(line));
        const std::optional<EditCommand> move = moveNode(document(), size_t(line), direction);
        if (!node || !move) return;
        // The node's lines lead the changed run when it moves up, and end it when it moves down.
        const size_t length = node->kind == StructureNode::Kind::Block ? node->endLine - node->line + 1 : 1;
        const size_t first = direction < 0 ? move->first() : move->first() + move->newLines().size() - length;
        push(*move, int(first));
    });
    connect(outline_, &StructureView::moveToRequested, this, [this](int line, int beforeLine) {
        if (const auto move = moveNodeTo(document(), size_t(line), size_t(beforeLine))) push(*move);
    });
    connect(sweep_, &SweepPanel::sweepRequested, this, &EditorWindow::runSweep);
    connect(sweep_, &SweepPanel::lineActivated, this, &EditorWindow::showLine);
    connect(sweep_, &SweepPanel::sizeChosen, this, [this](int width, int height) {
        // The change is made in a copy of the panel's current settings, so the border style and
        // the caption heights stay as the user set them.
        WindowSettings s = panel_->settings();
        s.width = width;
        s.height = height;
        panel_->setSettings(s);
    });

    // Errors of the "Try it" form (a description that fails at a new size) go to the
    // status bar: the editor already shows what is wrong, a box would only interrupt.
    Application().OnException = [this](TComponent*, const std::exception& error) {
        showStatus(tr("Try it: %1").arg(messageOf(error)));
    };

    // The order matters: createToolBars fetches actions by name, and updateTracingPicture reads
    // spin boxes and a bar that createToolBars makes.
    createActions();
    createToolBars();
    updateTracingPicture();
    // The caption heights come from window_, so that filling the panel does not replace them with
    // other defaults; the remaining values are those a new WindowSettings starts with.
    WindowSettings initial;
    initial.captionHeight = window_.captionHeight;
    initial.smallCaptionHeight = window_.smallCaptionHeight;
    panel_->setSettings(initial);
    // Taken after the panel has been filled, so that the window as it stands now counts as saved
    // and a fresh editor does not ask to save anything.
    windowSaved_ = window_;
    setWindowModified(false);
    if (!settings_.windowGeometry().isEmpty())
        restoreGeometry(settings_.windowGeometry());
    else
        resize(1180, 720);
    // The text pane has to hold the document's lines before the evaluation, since that marks
    // errors and notes by line number. The document has not changed yet, so no linesChanged signal
    // has done this.
    syncText(0);
    outline_->showDocument(document());
    evaluateNow();
    updateTitle();
    canvas_->setFocus();
}

// The handler captures this and belongs to the application object, so it is taken away before the
// window goes. The form's OnResized captures this as well, which is why the form is freed here and
// not left to its owner.
EditorWindow::~EditorWindow() {
    Application().OnException = nullptr;
    if (tryIt_) tryIt_->Free();
}

// Searches the window's children for the name given in createActions. A misspelt or not yet
// created name gives null, and many callers use the result without a test, so renaming an action
// means changing each place that asks for it.
QAction* EditorWindow::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

QString EditorWindow::statusText() const { return statusText_->text(); }

void EditorWindow::createActions() {
    // triggered carries the checked state, but connect also accepts a slot without parameters.
    // Plain commands can thus ignore the state while checkable ones such as "snap" receive it, all
    // through this one helper. An empty key leaves the action without a shortcut.
    auto make = [this](const QString& name, const QString& text, const QKeySequence& key, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(make("fileNew", tr("&New"), QKeySequence::New, [this] { newDocument(); }));
    file->addAction(make("fileOpen", tr("&Open..."), QKeySequence::Open, [this] { open(); }));
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    file->addAction(make("fileSave", tr("&Save"), QKeySequence::Save, [this] { save(); }));
    file->addAction(make("fileSaveAs", tr("Save &As..."), QKeySequence::SaveAs, [this] { saveAs(); }));
    // The platform theme may have no key for these (a plain X session has none for Save As,
    // some themes none for Quit): the usual ones are always there.
    withDefaultKey(action(QStringLiteral("fileSaveAs")), QKeySequence::SaveAs,
                   QKeySequence(tr("Ctrl+Shift+S")));
    file->addSeparator();
    file->addAction(
        make("importSvg", tr("&Import SVG Shapes..."), QKeySequence(tr("Ctrl+I")), [this] { importSvg(); }));
    file->addAction(
        make("exportPng", tr("&Export PNG..."), QKeySequence(tr("Ctrl+E")), [this] { exportPngAs(); }));
    file->addSeparator();
    file->addAction(make("quit", tr("&Quit"), QKeySequence::Quit, [this] { close(); }));
    withDefaultKey(action(QStringLiteral("quit")), QKeySequence::Quit, QKeySequence(tr("Ctrl+Q")));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // Their texts name the step ("&Undo Move shape") and follow the history by themselves.
    QAction* undo = document_.undoStack().createUndoAction(this, tr("&Undo"));
    // The history makes and drives these two actions, so they do not pass through make and need
    // their object name and key set here.
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    edit->addAction(undo);
    QAction* redo = document_.undoStack().createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(make("cut", tr("Cu&t"), QKeySequence::Cut, [this] { edit_->cut(); }));
    edit->addAction(make("copy", tr("&Copy"), QKeySequence::Copy, [this] { edit_->copy(); }));
    edit->addAction(make("paste", tr("&Paste"), QKeySequence::Paste, [this] { edit_->paste(); }));
    edit->addAction(
        make("selectAll", tr("Select &All"), QKeySequence::SelectAll, [this] { edit_->selectAll(); }));
    edit->addSeparator();
    edit->addAction(
        make("copyAsText", tr("Copy as &Text"), QKeySequence(tr("Ctrl+Shift+C")), [this] { copyAsText(); }));
    edit->addAction(make("copyAsFormProperty", tr("Copy as &Form Property"), QKeySequence(tr("Ctrl+Alt+C")),
                         [this] { copyAsFormProperty(); }));
    edit->addAction(make("copyAsPngMask", tr("Copy as PNG &Mask"), QKeySequence(tr("Ctrl+Alt+M")),
                         [this] { copyAsPngMask(); }));
    edit->addAction(make("pastePoints", tr("Paste P&oints as Polygon"), QKeySequence(tr("Ctrl+Shift+V")),
                         [this] { pastePoints(); }));
    // The Cut/Copy/Paste shortcuts belong to the text pane when it has the focus.
    for (const char* name : {"cut", "copy", "paste", "selectAll"})
        action(QString::fromLatin1(name))->setShortcutContext(Qt::WidgetShortcut);

    QMenu* shape = menuBar()->addMenu(tr("&Shape"));
    // An action group is exclusive by default, so checking one tool unchecks the one before it.
    tools_ = new QActionGroup(this);
    const struct {
        const char* name;
        const char* text;
        CanvasTool tool;
        const char* key;
    } tools[] = {
        {"toolSelect", "&Select", CanvasTool::Select, "Alt+1"},
        {"toolRectangle", "&Rectangle", CanvasTool::Rectangle, "Alt+2"},
        {"toolEllipse", "&Ellipse", CanvasTool::Ellipse, "Alt+3"},
        {"toolRoundRectangle", "Rounded Rectan&gle", CanvasTool::RoundRectangle, "Alt+4"},
        {"toolPolygon", "&Polygon", CanvasTool::Polygon, "Alt+5"},
        {"toolExternal", "E&xternal Region", CanvasTool::External, "Alt+6"},
    };
    // The tool is copied into the handler: the table is a local array and is gone by the time a
    // menu item is chosen. The same holds for the edges and operations in the loops below.
    for (const auto& t : tools) {
        QAction* a =
            make(QString::fromLatin1(t.name), tr(t.text), QKeySequence(QString::fromLatin1(t.key)),
                 [this, tool = t.tool] {
                     canvas_->setTool(tool);
                     if (tool == CanvasTool::Polygon)
                         showStatus(tr("Polygon: click each corner; Enter or a double click closes it, "
                                       "Escape drops it."));
                 });
        a->setCheckable(true);
        // setChecked does not emit triggered, so marking the first tool here does not call the
        // canvas.
        a->setChecked(t.tool == CanvasTool::Select);
        tools_->addAction(a);
        shape->addAction(a);
    }
    shape->addSeparator();
    // Turning snapping off also clears the guides, since a guide drawn by the last mouse move
    // would otherwise stay on the canvas. The initial state below is set without emitting
    // triggered, so reading the setting does not write it back.
    QAction* snap = make("snap", tr("S&nap to Guides"), QKeySequence(), [this](bool on) {
        settings_.setSnapping(on);
        if (!on) canvas_->setSnapGuides({});
    });
    snap->setCheckable(true);
    snap->setChecked(settings_.snapping());
    snap->setToolTip(tr("Drawing and dragging snap to the window's edges and centre lines, the client "
                        "area, the other shapes and the grid; hold Ctrl to place freely"));
    shape->addAction(snap);
    shape->addSeparator();
    // Which window edge each coordinate of the selected shape is measured from.
    const struct {
        const char* name;
        const char* text;
        WindowEdge edge;
        const char* key;
    } anchors[] = {
        // Alt with an arrow: Ctrl+Alt and Shift+Alt with arrows switch workspaces on the
        // common desktops (openbox, GNOME, KDE), Super with arrows tiles windows.
        {"anchorLeft", "&Left Edge Follows Width (W-n)", WindowEdge::Left, "Alt+Left"},
        {"anchorRight", "Right Edge Follows &Width (W-n)", WindowEdge::Right, "Alt+Right"},
        {"anchorTop", "&Top Edge Follows Height (H-n)", WindowEdge::Top, "Alt+Up"},
        {"anchorBottom", "Bottom Edge Follows &Height (H-n)", WindowEdge::Bottom, "Alt+Down"},
    };
    for (const auto& a : anchors) {
        // Checking the item anchors the edge to the end of its axis, unchecking it returns the
        // edge to the start. For a shape from 10 to 80 in a window 100 wide, a right edge anchored
        // to the end lies 20 before W. updateActions keeps the check mark in step with the
        // selected line.
        QAction* act =
            make(QString::fromLatin1(a.name), tr(a.text), QKeySequence(QString::fromLatin1(a.key)),
                 [this, edge = a.edge](bool on) { anchorSelected(edge, on ? Anchor::End : Anchor::Start); });
        act->setCheckable(true);
        shape->addAction(act);
    }

    QMenu* structure = menuBar()->addMenu(tr("S&tructure"));
    // Each says what it does to the selected shape: its operator line goes before it and
    // combines it with everything above.
    const struct {
        const char* name;
        const char* text;
        const char* tip;
        LineCommand operation;
        const char* key;
    } operations[] = {
        {"operationOr", "&OR: Add the Shape", "The selected shape is added to the shapes above it (OR)",
         LineCommand::Or, "Ctrl+Shift+O"},
        {"operationAnd", "&AND: Keep Only the Overlap",
         "Only where the selected shape overlaps the shapes above it is kept (AND)", LineCommand::And,
         "Ctrl+Shift+A"},
        {"operationXor", "&XOR: Flip Where It Lies",
         "The selected shape adds where the shapes above it are not, and cuts where they are (XOR)",
         LineCommand::Xor, "Ctrl+Shift+X"},
        {"operationDiff", "&DIFF: Cut the Shape Out",
         "The selected shape is cut out of the shapes above it (DIFF)", LineCommand::Diff, "Ctrl+Shift+D"},
    };
    for (const auto& o : operations) {
        QAction* a = make(QString::fromLatin1(o.name), tr(o.text), QKeySequence(tr(o.key)),
                          [this, operation = o.operation] { setOperationOfSelectedShape(operation); });
        a->setStatusTip(tr(o.tip));
        // The explanation is kept as the action's data too, because createToolBars uses it as the
        // tool tip and setOperationOfSelectedShape repeats it in the status bar.
        a->setData(tr(o.tip));
        a->setIconText(a->text().section(QLatin1Char(':'), 0, 0).remove(QLatin1Char('&'))); // "OR" on the bar
        structure->addAction(a);
    }
    structure->addSeparator();
    structure->addAction(make("insertBlock", tr("Insert &Block"), QKeySequence(tr("Ctrl+Shift+B")),
                              [this] { insertBlock(); }));
    structure->addAction(make("wrapInBlock", tr("&Wrap Selected Lines in Block"), QKeySequence(tr("Ctrl+B")),
                              [this] { wrapSelectionInBlock(); }));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(make("zoomIn", tr("Zoom &In"), QKeySequence::ZoomIn, [this] { canvas_->zoomIn(); }));
    // setShortcuts replaces the key given by make, so the standard key is listed again here;
    // Ctrl+= adds zooming in without Shift on keyboards where plus shares the key with the equals
    // sign.
    action("zoomIn")->setShortcuts({QKeySequence::ZoomIn, QKeySequence(tr("Ctrl+="))});
    view->addAction(make("zoomOut", tr("Zoom &Out"), QKeySequence::ZoomOut, [this] { canvas_->zoomOut(); }));
    view->addAction(
        make("zoomFit", tr("&Fit"), QKeySequence(tr("Ctrl+0")), [this] { canvas_->zoomToFit(); }));
    view->addAction(make("zoomActual", tr("&Actual Size (100 %)"), QKeySequence(tr("Ctrl+1")),
                         [this] { canvas_->setZoom(1); }));
    view->addAction(make("zoomPixels", tr("&Pixels (800 %)"), QKeySequence(tr("Ctrl+8")),
                         [this] { canvas_->setZoom(8); }));
    view->addSeparator();
    // A checkable action has its new state before triggered is emitted, so showContributionNow
    // reads the right value from the action itself and redraws the overlay without waiting for the
    // timer.
    QAction* details = make("polygonDetails", tr("Polygon &Details"), QKeySequence(tr("Ctrl+Shift+P")),
                            [this] { showContributionNow(); });
    details->setCheckable(true);
    details->setToolTip(tr("For the selected polygon: which way each edge runs, where edges cross, and where "
                           "ALTERNATE and WINDING fill differently"));
    view->addAction(details);
    view->addSeparator();
    view->addAction(make("tracingPicture", tr("&Tracing Picture..."), QKeySequence(),
                         [this] { chooseTracingPicture(); }));
    view->addAction(make("removeTracingPicture", tr("&Remove Tracing Picture"), QKeySequence(), [this] {
        // A null image stands for "no picture": updateTracingPicture then hides the tracing bar
        // and disables this action.
        tracing_ = QImage();
        updateTracingPicture();
    }));

    QMenu* run = menuBar()->addMenu(tr("&Window"));
    run->addAction(
        make("tryIt", tr("&Try It on a Real Window"), QKeySequence(tr("F5")), [this] { tryIt(); }));
    // This reaches a form that already exists; one made later reads the action's state in tryIt().
    QAction* drag = make("clientDrag", tr("&Client Drag in Try It"), QKeySequence(), [this](bool on) {
        if (tryIt_) tryIt_->SetClientDrag(on);
    });
    drag->setCheckable(true);
    drag->setChecked(true);
    run->addAction(drag);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(make("help", tr("Region &Language"), QKeySequence::HelpContents, [this] { showHelp(); }));

    updateRecentMenu();
}

void EditorWindow::createToolBars() {
    QToolBar* bar = addToolBar(tr("Tools"));
    bar->setObjectName(QStringLiteral("toolsBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : tools_->actions()) bar->addAction(a);
    bar->addSeparator();
    cornerWidth_ = new QSpinBox;
    cornerHeight_ = new QSpinBox;
    // Both fields accept 0. The values are read when a rounded rectangle is finished, so changing
    // them does not affect shapes already in the text.
    for (QSpinBox* s : {cornerWidth_, cornerHeight_}) {
        s->setRange(0, 4096);
        s->setValue(20);
    }
    cornerWidth_->setObjectName(QStringLiteral("cornerWidth"));
    cornerHeight_->setObjectName(QStringLiteral("cornerHeight"));
    cornerWidth_->setToolTip(tr("Corner width of a new rounded rectangle"));
    cornerHeight_->setToolTip(tr("Corner height of a new rounded rectangle"));
    // Labels with a mnemonic: Alt+R and Alt+G reach the fields from the keyboard.
    auto* cornerLabel = new QLabel(tr(" Co&rner "));
    cornerLabel->setBuddy(cornerWidth_);
    bar->addWidget(cornerLabel);
    bar->addWidget(cornerWidth_);
    bar->addWidget(new QLabel(QStringLiteral(" \u00d7 ")));
    bar->addWidget(cornerHeight_);
    fillMode_ = new QComboBox;
    fillMode_->setObjectName(QStringLiteral("fillMode"));
    fillMode_->addItems({tr("ALTERNATE (L)"), tr("WINDING (W)")});
    fillMode_->setToolTip(tr("Fill mode of new polygons, and of the selected polygon"));
    // activated is emitted for a choice by the user, not for setCurrentIndex. fillModeChosen can
    // therefore set the index itself without being called again. Index 1 has to stay WINDING,
    // which newPolygonCommand relies on too.
    connect(fillMode_, &QComboBox::activated, this, [this](int index) {
        fillModeChosen(index == 1 ? LineCommand::WindingPolygon : LineCommand::Polygon);
    });
    bar->addWidget(new QLabel(tr(" Polygon ")));
    bar->addWidget(fillMode_);
    gridPitch_ = new QSpinBox;
    gridPitch_->setObjectName(QStringLiteral("gridPitch"));
    gridPitch_->setRange(0, 1024);
    gridPitch_->setSuffix(QStringLiteral(" px"));
    gridPitch_->setSpecialValueText(tr("no grid"));
    gridPitch_->setValue(settings_.gridPitch());
    gridPitch_->setToolTip(tr("Pitch of the grid that drawing and dragging snap to (window pixels)"));
    // Connected after setValue, so that loading the stored pitch does not write it back to the
    // settings.
    connect(gridPitch_, &QSpinBox::valueChanged, this, [this](int pitch) { settings_.setGridPitch(pitch); });

    addToolBarBreak();
    QToolBar* structure = addToolBar(tr("Structure"));
    structure->setObjectName(QStringLiteral("structureBar"));
    for (const char* name :
         {"operationOr", "operationAnd", "operationXor", "operationDiff", "insertBlock", "wrapInBlock"})
        structure->addAction(action(QString::fromLatin1(name)));
    structure->addSeparator();
    structure->addAction(action(QStringLiteral("tryIt")));
    // The picture being traced: where it lies and how much of it shows.
    tracingBar_ = addToolBar(tr("Tracing Picture"));
    tracingBar_->setObjectName(QStringLiteral("tracingBar"));
    tracingX_ = new QSpinBox;
    tracingY_ = new QSpinBox;
    tracingOpacity_ = new QSpinBox;
    tracingX_->setObjectName(QStringLiteral("tracingX"));
    tracingY_->setObjectName(QStringLiteral("tracingY"));
    tracingOpacity_->setObjectName(QStringLiteral("tracingOpacity"));
    for (QSpinBox* spin : {tracingX_, tracingY_}) {
        spin->setRange(-16384, 16384);
        spin->setSuffix(QStringLiteral(" px"));
    }
    tracingOpacity_->setRange(5, 100);
    tracingOpacity_->setSingleStep(5);
    tracingOpacity_->setSuffix(QStringLiteral(" %"));
    tracingOpacity_->setValue(50);
    tracingBar_->addWidget(new QLabel(tr(" Picture at x ")));
    tracingBar_->addWidget(tracingX_);
    tracingBar_->addWidget(new QLabel(tr(" y ")));
    tracingBar_->addWidget(tracingY_);
    tracingBar_->addWidget(new QLabel(tr(" opacity ")));
    tracingBar_->addWidget(tracingOpacity_);
    tracingBar_->addAction(action(QStringLiteral("removeTracingPicture")));
    // Connected after the ranges and the opacity are set, so filling the fields triggers no
    // update; the constructor makes the first one. From then on a change of any of the three
    // passes all of them to the canvas together.
    for (QSpinBox* spin : {tracingX_, tracingY_, tracingOpacity_})
        connect(spin, &QSpinBox::valueChanged, this, [this] { updateTracingPicture(); });
    QToolBar* snapping = addToolBar(tr("Snapping"));
    snapping->setObjectName(QStringLiteral("snappingBar"));
    snapping->setToolButtonStyle(Qt::ToolButtonTextOnly);
    snapping->addAction(action(QStringLiteral("snap")));
    auto* gridLabel = new QLabel(tr(" &Grid "));
    gridLabel->setBuddy(gridPitch_);
    snapping->addWidget(gridLabel);
    snapping->addWidget(gridPitch_);
    // Tool tips are set once the actions are in place, with the mnemonic ampersand removed, since
    // a tip would show it as a character.
    for (QAction* a : findChildren<QAction*>())
        if (!a->toolTip().isEmpty()) a->setToolTip(a->text().remove(QLatin1Char('&')));
    // The operators' tips say what they do to the selected shape.
    for (const char* name : {"operationOr", "operationAnd", "operationXor", "operationDiff"})
        action(QString::fromLatin1(name))->setToolTip(action(QString::fromLatin1(name))->data().toString());
}

// Document changes -----------------------------------------------------------------

void EditorWindow::push(const EditCommand& command, int selectLine) {
    // A command is a step of its own: it never merges with typing around it.
    document_.closeStep();
    // linesChanged runs from within document_.push and takes its target line from this member.
    // Resetting it afterwards covers a push that brought no change: a later undo would otherwise
    // jump to a line meant for this command.
    selectAfterChange_ = selectLine;
    document_.push(command);
    selectAfterChange_ = -1;
    // Closed again, so that typing after the command starts a step of its own and undoing it
    // leaves the command in place.
    document_.closeStep();
}

// Carries typing from the pane into the document. All lines are compared, not just the cursor's,
// because a paste or a cut can touch many of them; what differs becomes a single edit.
void EditorWindow::textEdited() {
    std::vector<std::string> shown;
    for (const QString& line : edit_->lines()) shown.push_back(line.toStdString());
    // Lines the user did not touch keep their bytes, UTF-8 or not.
    const std::vector<std::string> lines = linesAfterPaneEdit(document().lines(), shown);
    // Equal lines mean there is nothing to record, and pushing anyway would leave an undo step
    // that does nothing visible.
    if (lines == document().lines()) return;
    // Tells linesChanged, which runs during the push, that the pane already shows this text and
    // must not be written to.
    typing_ = true;
    document_.push(textEdit(document(), lines));
    typing_ = false;
}

// Reached after each change of the lines, whether typed, pushed or undone. What was derived from
// the old lines is dropped first: the snap targets, which hold positions of shapes, and the notes
// of the last sweep, whose line numbers may no longer fit.
void EditorWindow::linesChanged() {
    snapTargets_.reset();
    outline_->showDocument(document());
    // A sweep's findings are about the description as it was.
    sweep_->clear();
    sweepNotes_.clear();
    if (typing_) {
        // While the user types, the pane keeps its own text and cursor. Depths and title are cheap
        // and follow at once; the evaluation waits for a pause.
        const std::vector<int> depths = document().blockDepths();
        edit_->setDepths(QVector<int>(depths.begin(), depths.end()));
        updateTitle();
        scheduleEvaluation();
        return;
    }
    // exchange reads the wished line and resets it in one step, so it serves for one change. An
    // undo has no wish and passes -1, which sends the cursor to the place that changed.
    syncText(std::exchange(selectAfterChange_, -1));
    evaluateNow();
}

// Makes the pane show the document's lines and places the cursor: on selectLine when that is 0 or
// more, else on the first changed line, else where it was. The views are updated afterwards if the
// cursor's line is not the one they show.
void EditorWindow::syncText(int selectLine) {
    QStringList lines;
    for (const std::string& line : document().lines()) lines << fromStd(line);
    // Replacing text moves the cursor, and its signal would show selections for lines that are
    // half replaced. The flag silences that handler until the cursor has its final place.
    syncingText_ = true;
    const int first = edit_->setLines(lines);
    const int target = selectLine >= 0 ? selectLine : first;
    // The target may lie past the end after lines were removed: with three lines left, a target of
    // 3 becomes 2, the last index.
    if (target >= 0) edit_->selectLine(qMin(target, int(document().lineCount()) - 1));
    syncingText_ = false;
    if (selectedLine() != shownLine_) {
        deselected_ = false;
        showSelection();
    }
    const std::vector<int> depths = document().blockDepths();
    edit_->setDepths(QVector<int>(depths.begin(), depths.end()));
    updateTitle();
}

void EditorWindow::scheduleEvaluation() { evaluationTimer_->start(); }

// With 0 the evaluation runs at the next turn of the event loop, still after the edit that asked
// for it has finished.
void EditorWindow::setEvaluationDelay(int milliseconds) { evaluationTimer_->setInterval(milliseconds); }

void EditorWindow::undo() { document_.undo(); }

void EditorWindow::redo() { document_.redo(); }

// Copies the panel's settings into window_ and passes on what follows from them. Snap targets
// include the window's edges, so they are dropped; the client area, the caption and the guides are
// computed again, and the description is evaluated, since its coordinates may depend on the
// window's size.
void EditorWindow::windowChanged() {
    snapTargets_.reset();
    sweep_->setWindowSize(panel_->settings().width, panel_->settings().height);
    const WindowSettings s = panel_->settings();
    window_.width = s.width;
    window_.height = s.height;
    // A name that is no border style falls back to bsSingle, so window_ keeps a valid style.
    window_.borderStyle = BorderStyleFromName(s.borderStyle.toStdString()).value_or(bsSingle);
    window_.captionHeight = s.captionHeight;
    window_.smallCaptionHeight = s.smallCaptionHeight;
    const RECT client = window_.clientRect(), caption = window_.captionRect();
    panel_->showClient(client.left, client.top, client.right - client.left, client.bottom - client.top);
    CanvasGuides guides;
    guides.window = QSize(window_.width, window_.height);
    // This QRect constructor takes two corners that both belong to the rectangle, hence the -1.
    // With a window 100 wide and a frame of 4 it runs from 4 to 95, which is 92 pixels.
    guides.frameInner =
        QRect(QPoint(window_.frameX(), window_.frameY()),
              QPoint(window_.width - window_.frameX() - 1, window_.height - window_.frameY() - 1));
    // A RECT's right and bottom lie just outside it, so here plain differences give the width and
    // height.
    guides.caption =
        QRect(caption.left, caption.top, caption.right - caption.left, caption.bottom - caption.top);
    guides.client = QRect(client.left, client.top, client.right - client.left, client.bottom - client.top);
    canvas_->setGuides(guides);
    evaluateNow();
    if (tryIt_ && tryIt_->Visible()) tryIt(); // shows the panel's frame and size
    // The window is saved with the description, so changing the panel alone can make the document
    // count as modified, and setting it back can undo that.
    setWindowModified(modified());
}

// The folder that evaluation, sweep and the try-it form are given: that of the current file, or
// the working directory while the document has no file. Because of this, the current file has to
// be set before a newly loaded document is evaluated.
std::filesystem::path EditorWindow::baseFolder() const {
    if (currentFile_.isEmpty()) return std::filesystem::current_path();
    return std::filesystem::path(QFileInfo(currentFile_).absolutePath().toStdString());
}

// Evaluation -------------------------------------------------------------------------

void EditorWindow::evaluateNow() {
    // An evaluation still waiting from typing would repeat this one, so it is cancelled.
    evaluationTimer_->stop();
    evaluation_.evaluate(document(), window_, baseFolder());
    showEvaluation();
    updateTryIt();
}

// Shows the evaluation already held in evaluation_ and starts no new one, so runSweep can call it
// again just to have its notes drawn. Notes are gathered in a map keyed by line numbers from 1, as
// the text pane expects, and the selection is refreshed at the end.
void EditorWindow::showEvaluation() {
    canvas_->setRegion(toRects(evaluation_.boxes()), evaluation_.stale());
    // A message names a region no T line finds: it goes beside each such line too.
    QMap<int, QString> notes;
    for (const std::string& m : evaluation_.messages())
        for (size_t i = 0; i < document().lineCount(); ++i) {
            // The message holds the name in capitals, so the line's name is raised the same way
            // before comparing: a line that names nosuch matches "External region NOSUCH not
            // found". Each line with that name gets the note, not just the first.
            const DescriptionLine line = document().parsedLine(i);
            if (line.command() == LineCommand::External &&
                m == "External region " +
                         QString::fromStdString(line.externalName()).toUpper().toStdString() + " not found")
                notes.insert(int(i) + 1, fromStd(m));
        }
    // A block never closed: the language drops its lines without a word; the editor says so.
    const auto markOpen = [&](const auto& self, const std::vector<StructureNode>& nodes) -> void {
        // A lambda cannot name itself, so it receives itself as self; that lets it go down into
        // the children and find open blocks inside other blocks, closed or not.
        for (const StructureNode& node : nodes) {
            if (node.kind != StructureNode::Kind::Block) continue;
            if (!node.closed)
                notes.insert(
                    int(node.line) + 1,
                    tr("This block is never closed: the language drops its lines. Add a \"}\" line."));
            self(self, node.children);
        }
    };
    markOpen(markOpen, describeStructure(document()));
    // A line can carry one note, and the notes of the current evaluation come first: a sweep
    // finding for a line that already has one is left out.
    for (auto it = sweepNotes_.cbegin(); it != sweepNotes_.cend(); ++it)
        if (!notes.contains(it.key())) notes.insert(it.key(), it.value());
    edit_->setNotes(notes);
    if (const auto& error = evaluation_.error()) {
        edit_->setError(int(error->line), fromStd(error->message));
        showStatus(fromStd(error->message));
    } else {
        edit_->setError(0, QString());
        // This list is the text for the status bar and hides the map of the same name above.
        // Messages are shown together here, including those that belong to no line.
        QStringList notes;
        for (const std::string& m : evaluation_.messages()) notes << fromStd(m);
        if (notes.isEmpty() && !evaluation_.region())
            notes << tr("No region: a form keeps its rectangular outline. Draw a shape or type a command.");
        showStatus(notes.join(QStringLiteral("; ")));
    }
    shownLine_ = kNoLineShown;
    // The cursor may not have moved, but the outline and the handles depend on the evaluation and
    // the window's size, so the selection is shown again regardless.
    showSelection();
}

// Block numbers start at 0 and the pane holds one block for each line, so the number serves
// directly as the index into the document.
int EditorWindow::selectedLine() const { return edit_->textCursor().blockNumber(); }

void EditorWindow::showContributionNow() {
    // The "Polygon Details" action calls this directly, and a timer still running would compute
    // the same overlay a second time.
    contributionTimer_->stop();
    const int line = selectedLine();
    canvas_->setOverlay(deselected_ || line < 0 ? CanvasOverlay() : selectionOverlay(line));
}

CanvasOverlay EditorWindow::selectionOverlay(int line) const {
    CanvasOverlay overlay;
    // An overlay needs a line the document has and an evaluation that fits the text, so a failing
    // description gets none.
    if (size_t(line) >= document().lineCount() || evaluation_.stale()) return overlay;
    const DescriptionLine parsed = document().parsedLine(size_t(line));
    if (!parsed.isShape() && !parsed.isOperation()) return overlay;
    // Two more evaluations of the description: nothing for one of real size, a noticeable
    // pause for one far beyond (the editor opens up to a megabyte).
    constexpr size_t kContributionLimit = size_t(64) * 1024;
    // A description of exactly 65536 bytes is still compared. Above that the added and removed
    // areas stay empty, while the polygon details below are drawn all the same, as they need just
    // the one line.
    if (document().description().size() <= kContributionLimit) {
        const LineContribution c = lineContribution(document(), size_t(line), window_, baseFolder());
        overlay.added = toRects(c.added);
        overlay.removed = toRects(c.removed);
        // A shape that only adds itself says nothing the highlight does not.
        QRegion added;
        // The same area can be cut into rectangles in more than one way, so the boxes are united
        // into a region first and the areas are compared, not the lists.
        for (const QRect& r : overlay.added) added += r;
        if (overlay.removed.isEmpty() && added == lineOutline(line)) overlay.added.clear();
    }
    const QAction* details = action(QStringLiteral("polygonDetails"));
    if (details && details->isChecked()) {
        // A line that is no polygon yields no result here, so the details can stay switched on
        // while other shapes are selected.
        if (const auto polygon = analysePolygon(parsed, window_)) {
            for (const auto& e : polygon->edges) overlay.edges << QLine(e.from.x, e.from.y, e.to.x, e.to.y);
            for (const auto& c : polygon->crossings) overlay.crossings << QPointF(c.x, c.y);
            overlay.fillDifference = toRects(polygon->fillDifference);
        }
    }
    return overlay;
}

// Gives the area of one line as evaluation_ holds it. During a drag that is the evaluation of the
// preview, so the highlight follows the mouse although the document has not changed.
QRegion EditorWindow::lineOutline(int line) const {
    const OwnedRegion own(evaluation_.lineRegion(size_t(line)));
    return ToQRegion(own.Get());
}

// Brings the canvas, the shape panel, the outline and the anchor actions to the cursor's line.
// With deselected_ set they get an empty region, no handles and line -1. It changes neither the
// document nor the cursor, so it can be called as often as needed.
void EditorWindow::showSelection() {
    const int line = selectedLine();
    // Remembered even when the line is hidden by deselected_: the cursor handler compares against
    // it and reacts when the cursor reaches another line.
    shownLine_ = line;
    ShapeHandles handles;
    QRegion highlight;
    if (!deselected_ && line >= 0 && size_t(line) < document().lineCount()) {
        highlight = lineOutline(line);
        handles = shapeHandles(document().parsedLine(size_t(line)), window_);
        // The status bar has room for one text, and an error that names a line matters more than
        // this notice, so the notice is held back then. Without an error the default
        // EvaluationError supplies the line to compare.
        if (handles.layout != ShapeHandles::Layout::None && !handles.editable &&
            evaluation_.error().value_or(EvaluationError{}).line == 0)
            showStatus(tr("Line %1 holds an expression the editor cannot rewrite: its handles are read-only.")
                           .arg(line + 1));
    }
    canvas_->setHighlight(highlight);
    canvas_->setHandles(canvasHandles(handles, window_));
    // What the line does is shown after a pause; nothing of another line meanwhile.
    canvas_->setOverlay({});
    // Starting the timer again restarts its pause. When the selection is hidden, a timer already
    // running may still fire, and showContributionNow then sets an empty overlay.
    if (!deselected_ && line >= 0) contributionTimer_->start();
    shapePanel_->showLine(document(), deselected_ ? -1 : line, window_);
    outline_->selectLine(deselected_ ? -1 : line);
    updateActions();
}

// Canvas input -------------------------------------------------------------------------

void EditorWindow::canvasClicked(QPoint point) {
    const auto line = evaluation_.lineAt(point.x(), point.y());
    if (!line) return deselect(); // a click on no shape
    showLine(int(*line));
}

void EditorWindow::showLine(int line) {
    // The flag is cleared first, because moving the cursor can call showSelection through its
    // signal. The call at the end covers the case without that signal: clicking a shape that was
    // just deselected leaves the cursor in the line where it already is.
    deselected_ = false;
    edit_->selectLine(line);
    showSelection();
}

LineCommand EditorWindow::newPolygonCommand() const {
    return fillMode_->currentIndex() == 1 ? LineCommand::WindingPolygon : LineCommand::Polygon;
}

void EditorWindow::deselect() {
    // The cursor stays in its line, so typing goes on there; moving to another line or clicking a
    // shape makes the selection visible again.
    deselected_ = true;
    showSelection();
}

// Moves the whole selected shape by delta as one undo step. Snapping plays no part here, so the
// arrow keys can reach positions beside a guide. A line that is no shape is ignored without a
// word, one with an expression is explained in the status bar.
void EditorWindow::nudgeSelected(QPoint delta) {
    const int line = selectedLine();
    if (deselected_ || line < 0 || size_t(line) >= document().lineCount()) return;
    const DescriptionLine parsed = document().parsedLine(size_t(line));
    if (!parsed.isShape()) return;
    if (!parsed.editable()) {
        showStatus(tr("Line %1 holds an expression the editor cannot rewrite; change it in the text.")
                       .arg(line + 1));
        return;
    }
    if (const auto command = dragEdit(document(), size_t(line), kWholeShape, delta.x(), delta.y(), window_))
        push(*command, line);
}

void EditorWindow::deleteSelected() {
    const int line = selectedLine();
    if (deselected_ || line < 0 || size_t(line) >= document().lineCount()) return;
    if (!document().parsedLine(size_t(line)).isShape()) return;
    // After the removal the last index is one lower, hence the -2: with five lines, deleting line
    // index 4 selects 3, and deleting 2 selects the line that moves up to 2. With a single line
    // the result is -1, which push takes as no wish.
    push(removeLines(document(), size_t(line), 1), qMin(line, int(document().lineCount()) - 2));
}

// The common end of drawing, placing and inserting an operator line. The callers compute their
// anchors from the remembered snaps before they call, since these are cleared here. placeShapeLine
// decides where the text goes relative to the cursor's line and says which line to select.
void EditorWindow::insertShapeLine(const std::string& text, const QString& label) {
    // The next shape starts with no snaps of its own.
    drawnSnapsX_.clear();
    drawnSnapsY_.clear();
    const PlacedEdit edit =
        placeShapeLine(document(), size_t(qMax(0, selectedLine())), text, label.toStdString());
    push(edit.command, int(edit.selectLine));
    // Back to selecting, so the new shape's handles answer the mouse at once.
    action(QStringLiteral("toolSelect"))->trigger();
}

void EditorWindow::boxDrawn(CanvasTool tool, QRect box) {
    // The language's right and bottom are computed from the size, since QRect::right() is one
    // less: a box at 10 with a width of 30 gives 40 here, where right() would give 39.
    std::vector<int32_t> values = {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    LineCommand command = LineCommand::Rectangle;
    if (tool == CanvasTool::Ellipse) command = LineCommand::Ellipse;
    if (tool == CanvasTool::RoundRectangle) {
        command = LineCommand::RoundRect;
        // The corner size follows the four box coordinates, width before height.
        values.push_back(cornerWidth_->value());
        values.push_back(cornerHeight_->value());
    }
    // Edges that were drawn onto a guide can be anchored to the window's far side, so the finished
    // line follows the window's size without a further step by the user.
    const std::vector<Anchor> anchors = anchorsOfDrawnShape(command, values, drawnSnapsX_, drawnSnapsY_);
    insertShapeLine(shapeLineText(command, values, window_, anchors), tr("Add shape"));
}

void EditorWindow::polygonDrawn(const QPolygon& points) {
    // The points become one flat list, x before y: (5, 6) and (7, 8) turn into 5, 6, 7, 8.
    std::vector<int32_t> values;
    for (const QPoint& p : points) {
        values.push_back(p.x());
        values.push_back(p.y());
    }
    const LineCommand command = newPolygonCommand();
    const std::vector<Anchor> anchors = anchorsOfDrawnShape(command, values, drawnSnapsX_, drawnSnapsY_);
    insertShapeLine(shapeLineText(command, values, window_, anchors), tr("Add polygon"));
}

void EditorWindow::externalPlaced(QPoint point) {
    const auto& items = document().namedRegions().items;
    // Without a named region the dialog would have nothing to choose, so it is not opened.
    if (items.empty()) {
        showStatus(tr("The document has no named regions yet: add one in the Named Regions panel."));
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(tr("External Region"));
    auto* name = new QComboBox;
    for (const NamedRegion& r : items) name->addItem(fromStd(r.name));
    auto* horizontal = new QComboBox;
    horizontal->addItems({tr("L  left edge at x"), tr("C  centre at x"), tr("R  right edge at x")});
    auto* vertical = new QComboBox;
    vertical->addItems({tr("T  top edge at y"), tr("C  centre at y"), tr("B  bottom edge at y")});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(tr("Named region"), name);
    form->addRow(tr("Horizontal alignment"), horizontal);
    form->addRow(tr("Vertical alignment"), vertical);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    // The index of the chosen entry picks the letter, so the entries above have to stay in the
    // order of these strings: index 2 gives R for horizontal and B for vertical.
    const char h = "LCR"[horizontal->currentIndex()];
    const char v = "TCB"[vertical->currentIndex()];
    insertShapeLine(externalLineText(h, v, point.x(), point.y(), name->currentText().toStdString()),
                    tr("Add external region"));
}

// Called for each mouse move of a drag and once more with finished set. delta counts from the
// press, not from the last call, because it is applied to the unchanged document each time. Moves
// are shown through a preview; the release pushes one command or puts the real evaluation back.
void EditorWindow::handleDragged(int handle, QPoint delta, bool finished) {
    const int line = selectedLine();
    std::optional<EditCommand> command;
    // A press and release without a move (a click that selects) never moves the shape,
    // however near a guide it lies.
    if (line >= 0 && delta != QPoint() && snappingOn() && !canvas_->snapSuppressed()) {
        const SnappedDrag drag =
            snappedDragEdit(document(), size_t(line), handle, delta.x(), delta.y(), window_,
                            snapTargetsFor(size_t(line)), gridPitch_->value(), snapTolerance());
        command = drag.command;
        showSnap(drag.snap);
        // From here on delta is the distance after snapping: a drag of 47 that is pulled 3 further
        // by a guide counts as 50, and one pulled back to its start counts as no move.
        delta = QPoint(drag.dx, drag.dy);
    } else {
        canvas_->setSnapGuides({});
        if (line >= 0) command = dragEdit(document(), size_t(line), handle, delta.x(), delta.y(), window_);
    }
    if (finished) canvas_->setSnapGuides({});
    if (!finished) {
        // While the button is down only a copy changes: one drag is one undo step.
        if (!command) return;
        // The command is applied to a copy, so the document, its history and the text pane do not
        // change while the button is down. evaluation_ does hold the preview from here on, and the
        // release has to replace it.
        Document preview = document();
        command->apply(preview);
        canvas_->setOverlay({}); // shown again for the line as it is after the drag
        evaluation_.evaluate(preview, window_, baseFolder());
        canvas_->setRegion(toRects(evaluation_.boxes()), evaluation_.stale());
        canvas_->setHighlight(lineOutline(line));
        const ShapeHandles moved = shapeHandles(preview.parsedLine(size_t(line)), window_);
        // A preview line without handles leaves those drawn last, so the user does not lose the
        // handle in the middle of a drag.
        if (moved.layout != ShapeHandles::Layout::None) canvas_->setHandles(canvasHandles(moved, window_));
        return;
    }
    // Dragging a shape away and back ends without a change and must not add an undo step. The
    // evaluation still belongs to the last preview then, so it is made again from the document;
    // after a push linesChanged does that.
    if (command && delta != QPoint() && command->newLines() != command->oldLines())
        push(*command, line);
    else
        evaluateNow();
}

// Building the targets goes through the whole document, too much to repeat at each mouse move, so
// they are kept until the lines, the window or the excluded line change. A dragged shape is
// excluded so that it does not snap to its own edges; drawing excludes none. The reference holds
// until the cache is next rebuilt.
const SnapTargets& EditorWindow::snapTargetsFor(std::optional<size_t> exclude) {
    if (!snapTargets_ || snapTargetsExclude_ != exclude) {
        snapTargets_ = snapTargets(document(), window_, exclude);
        snapTargetsExclude_ = exclude;
    }
    return *snapTargets_;
}

// Positions are compared in window pixels, so the screen distance is divided by the zoom: at a
// zoom of 3 the tolerance is 2 window pixels, at 0.5 it is 12.
double EditorWindow::snapTolerance() const {
    // Six screen pixels, whatever the zoom.
    return 6.0 / canvas_->zoom();
}

bool EditorWindow::snappingOn() const {
    const QAction* snap = action(QStringLiteral("snap"));
    return snap && snap->isChecked();
}

namespace {

// vertical describes the guide line, which marks an x position; the far edge of the window is
// therefore W on a vertical guide and H on a horizontal one. Lines are named by their number from
// 1, while target.line counts from 0.
QString guideLabel(const SnapTarget& target, bool vertical) {
    switch (target.kind) {
    case SnapKind::WindowStart: return QStringLiteral("0");
    case SnapKind::WindowEnd: return vertical ? QStringLiteral("W") : QStringLiteral("H");
    case SnapKind::WindowCentre: return vertical ? QStringLiteral("W/2") : QStringLiteral("H/2");
    case SnapKind::ClientStart: return vertical ? QStringLiteral("X") : QStringLiteral("C");
    case SnapKind::ClientEnd: return vertical ? QStringLiteral("R") : QStringLiteral("B");
    case SnapKind::CaptionTop: return QStringLiteral("Y");
    case SnapKind::ShapeEdge: return EditorWindow::tr("line %1").arg(target.line + 1);
    case SnapKind::ShapeCentre: return EditorWindow::tr("centre of line %1").arg(target.line + 1);
    case SnapKind::Grid: return EditorWindow::tr("grid");
    }
    return {};
}

} // namespace

void EditorWindow::showSnap(const PointSnap& snap) {
    // The axes snap independently, so there may be two guides, one or none. The empty list is
    // passed on as well, since that removes the guides of the previous move.
    QVector<SnapGuide> guides;
    if (snap.x.target)
        guides << SnapGuide{Qt::Vertical, snap.x.target->position, guideLabel(*snap.x.target, true)};
    if (snap.y.target)
        guides << SnapGuide{Qt::Horizontal, snap.y.target->position, guideLabel(*snap.y.target, false)};
    canvas_->setSnapGuides(guides);
}

// Snaps a point of a shape being drawn and returns where it lands. The canvas passes keep for a
// point that becomes part of the shape; just these are remembered, so guides touched on the way
// have no effect on the anchors.
QPoint EditorWindow::snapDrawnPoint(QPoint point, bool snap, bool keep) {
    if (!snap || !snappingOn()) {
        canvas_->setSnapGuides({});
        return point;
    }
    const PointSnap s = snapPoint(POINT{point.x(), point.y()}, snapTargetsFor(std::nullopt),
                                  gridPitch_->value(), snapTolerance());
    showSnap(s);
    if (keep) {
        if (s.x.target) drawnSnapsX_.push_back(*s.x.target);
        if (s.y.target) drawnSnapsY_.push_back(*s.y.target);
    }
    // Each axis moves by its own distance: x = 97 near a guide at 100 has a delta of 3 and lands
    // on 100, while y may stay where it is.
    return point + QPoint(s.x.delta, s.y.delta);
}

void EditorWindow::anchorSelected(WindowEdge edge, Anchor anchor) {
    const int line = selectedLine();
    if (line < 0) return;
    const DescriptionLine parsed = document().parsedLine(size_t(line));
    if (!parsed.isShape() || !parsed.editable()) {
        showStatus(tr("Select a shape line whose coordinates are numbers to anchor it."));
        // Choosing the action has already flipped its check mark, so a refusal has to set it back
        // to what the line says.
        updateActions();
        return;
    }
    if (const auto edit = anchorEdge(document(), size_t(line), edge, anchor, window_)) push(*edit, line);
}

// Gives the selected line if it is a shape, or -1. It does not test whether the coordinates can be
// rewritten: shapeValueEdited and shapeAnchorChosen find that out from the exception an edit
// raises.
int EditorWindow::editableSelectedShape() {
    const int line = selectedLine();
    if (deselected_ || line < 0 || size_t(line) >= document().lineCount()) return -1;
    const DescriptionLine parsed = document().parsedLine(size_t(line));
    if (!parsed.isShape()) return -1;
    return line;
}

void EditorWindow::shapeValueEdited(int field, int value) {
    const int line = editableSelectedShape();
    if (line < 0) return;
    try {
        // The command is built before push is called, so an exception from building it leaves the
        // document and its history untouched. showSelection then puts the line's real values back
        // into the panel.
        push(setFieldValue(document(), size_t(line), size_t(field), value, window_), line);
    } catch (const std::exception&) {
        // The field became an expression under the user's hands: the text says what it is.
        showSelection();
    }
}

void EditorWindow::shapeAnchorChosen(int field, Anchor anchor) {
    const int line = editableSelectedShape();
    if (line < 0) return;
    try {
        const EditCommand command = setFieldAnchor(document(), size_t(line), size_t(field), anchor, window_);
        // Choosing the anchor a field already has gives equal lines, which would otherwise cost an
        // undo step without effect.
        if (command.newLines() != command.oldLines()) push(command, line);
    } catch (const std::exception&) {
        showSelection();
    }
}

// Serves both the tool bar's list and the shape panel, and keeps the list in step with either.
void EditorWindow::fillModeChosen(LineCommand command) {
    // The tool bar's fill mode is the one new polygons get; a selected polygon takes it too.
    fillMode_->setCurrentIndex(command == LineCommand::WindingPolygon ? 1 : 0);
    const int line = editableSelectedShape();
    if (line < 0) return;
    const LineCommand current = document().parsedLine(size_t(line)).command();
    // Just polygon lines have a fill mode; with another shape selected the choice still applies to
    // the next polygon drawn.
    if (!isPolygonCommand(current)) return;
    if (current != command) push(setFillMode(document(), size_t(line), command), line);
}

// Structure ----------------------------------------------------------------------------

void EditorWindow::insertCommandLine(LineCommand command) {
    // An operator line is placed like a new shape, which also clears the remembered snaps and
    // returns to the Select tool.
    insertShapeLine(commandLineText(command), tr("Insert operation"));
}

void EditorWindow::setOperationOfSelectedShape(LineCommand operation) {
    const auto line = size_t(qMax(0, selectedLine()));
    // With the cursor on a line that is no shape there is nothing to combine, so the operator line
    // itself is inserted there.
    if (!document().parsedLine(line).isShape()) return insertCommandLine(operation);
    const PlacedEdit edit = setOperation(document(), line, operation);
    push(edit.command, int(edit.selectLine));
    // Said, since the operator line goes before the shape, not after it.
    const char* name = operation == LineCommand::Or    ? "operationOr"
                       : operation == LineCommand::And ? "operationAnd"
                       : operation == LineCommand::Xor ? "operationXor"
                                                       : "operationDiff";
    // Shown after the push, because the evaluation the push brings on writes its own text to the
    // status bar. The explanation comes from the action's data.
    showStatus(
        tr("Line %1: %2").arg(edit.selectLine + 1).arg(action(QString::fromLatin1(name))->data().toString()));
}

void EditorWindow::insertBlock() {
    const PlacedEdit edit = insertEmptyBlock(document(), size_t(qMax(0, selectedLine())));
    push(edit.command, int(edit.selectLine));
}

void EditorWindow::wrapSelectionInBlock() {
    // Both ends belong to the selection. Without one they are the cursor's line, so that a single
    // line is wrapped, and the cursor goes to the first line of the result.
    const int first = edit_->firstSelectedLine(), last = edit_->lastSelectedLine();
    push(wrapInBlock(document(), size_t(first), size_t(last)), first);
}

// Files --------------------------------------------------------------------------------

void EditorWindow::updateTitle() {
    // Qt replaces [*] by an asterisk while the window counts as modified and by nothing otherwise,
    // so it has to stay in the title.
    setWindowTitle((currentFile_.isEmpty() ? tr("Untitled") : QFileInfo(currentFile_).fileName()) +
                   QStringLiteral("[*]"));
    setWindowModified(modified());
    updateActions();
}

void EditorWindow::updateActions() {
    const int line = selectedLine();
    const bool onLine = line >= 0 && size_t(line) < document().lineCount();
    // Outside the document an empty line is parsed instead, so the code below needs no case of its
    // own for "no line".
    const DescriptionLine parsed =
        onLine ? document().parsedLine(size_t(line)) : DescriptionLine(std::string());
    const struct {
        const char* name;
        WindowEdge edge;
    } anchors[] = {{"anchorLeft", WindowEdge::Left},
                   {"anchorRight", WindowEdge::Right},
                   {"anchorTop", WindowEdge::Top},
                   {"anchorBottom", WindowEdge::Bottom}};
    for (const auto& a : anchors) {
        QAction* act = action(QString::fromLatin1(a.name));
        if (!act) continue;
        act->setEnabled(parsed.editable() && !anchorFields(parsed, a.edge).empty());
        // setChecked does not emit triggered, so bringing the marks up to date does not call
        // anchorSelected and change the line.
        act->setChecked(parsed.editable() && followsFarEdge(parsed, a.edge));
    }
}

void EditorWindow::updateRecentMenu() {
    recentMenu_->clear();
    const QStringList files = settings_.recentFiles();
    for (const QString& file : files) {
        QAction* a = recentMenu_->addAction(file);
        // The path is captured by value, as the list it comes from is gone when the entry is
        // chosen. The question about unsaved changes is asked here, because openFile does not ask.
        connect(a, &QAction::triggered, this, [this, file] {
            if (maybeSave()) openFile(file);
        });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

// Returns true when the current document may be replaced or closed. Choosing Save counts when the
// file was really written: a cancelled Save As dialog or a failed write gives false, and the
// caller has to stop.
bool EditorWindow::maybeSave() {
    if (!modified()) return true;
    const auto answer = QMessageBox::warning(
        this, tr("Unsaved Changes"),
        tr("The description %1 has unsaved changes. Save them?")
            .arg(currentFile_.isEmpty() ? tr("Untitled") : QFileInfo(currentFile_).fileName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) return save();
    return answer == QMessageBox::Discard;
}

void EditorWindow::newDocument() {
    if (!maybeSave()) return;
    // The name is cleared before the reset, since the evaluation that follows takes its base
    // folder from it.
    setCurrentFile(QString());
    // Sends the cursor to the first line once the new document's lines are shown.
    selectAfterChange_ = 0;
    document_.reset(Document());
    windowSaved_ = window_; // a new document starts with the window as the panel shows it
    setWindowModified(modified());
}

void EditorWindow::open() {
    if (!maybeSave()) return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Description"), settings_.lastFolder(), tr(kFileFilter));
    if (!path.isEmpty()) openFile(path);
}

// Replaces the document without asking about unsaved changes, so callers run maybeSave first.
// Returns false when the file could not be loaded; the open document, its name and the recent
// files are then as before.
bool EditorWindow::openFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        // A new file: the document starts empty and Save writes it there.
        setCurrentFile(QFileInfo(path).absoluteFilePath());
        selectAfterChange_ = 0;
        document_.reset(Document());
        showStatus(tr("New file %1").arg(path));
        return true;
    }
    // Loading goes into a local document, so that an exception halfway leaves the one on screen
    // whole.
    Document loaded;
    try {
        loaded = Document::load(std::filesystem::path(path.toStdString()));
    } catch (const std::exception& e) {
        QMessageBox box(QMessageBox::Warning, tr("Open Description"), messageOf(e), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    setCurrentFile(QFileInfo(path).absoluteFilePath());
    selectAfterChange_ = 0;
    // The file's window, when it keeps one, before its lines are shown (they are evaluated
    // for it); a file without one keeps the panel as it is.
    if (const auto& designed = loaded.simulatedWindow()) panel_->setSettings(windowSettings(*designed));
    document_.reset(std::move(loaded));
    // Taken after the panel has received the file's window, so a file just opened does not count
    // as modified. For a file without a window the panel's present one becomes the saved state.
    windowSaved_ = window_;
    setWindowModified(modified());
    settings_.addRecentFile(path);
    updateRecentMenu();
    return true;
}

bool EditorWindow::save() { return currentFile_.isEmpty() ? saveAs() : saveFile(currentFile_); }

bool EditorWindow::saveAs() {
    QFileDialog dialog(this, tr("Save Description As"), settings_.lastFolder(), tr(kFileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("rgn"));
    if (!currentFile_.isEmpty()) dialog.selectFile(currentFile_);
    // Cancelling gives false, which maybeSave passes on, so that closing the editor stops too.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    return saveFile(dialog.selectedFiles().constFirst());
}

bool EditorWindow::saveFile(const QString& path) {
    if (isReadOnlyFile(std::filesystem::path(path.toStdString()))) {
        // Never replaced without the user's say: the user chooses another name.
        const auto answer = QMessageBox::question(
            this, tr("Save Description"),
            tr("%1 is read-only. Save the description under another name?").arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // saveAs calls this method again with the new path, so choosing another read-only file
        // brings the same question once more.
        return answer == QMessageBox::Yes && saveAs();
    }
    try {
        // The window the description is designed for goes with it.
        Document saved = document();
        // The window is set in a copy, which keeps the document being edited and its history out
        // of it.
        saved.setSimulatedWindow(window_);
        saved.save(std::filesystem::path(path.toStdString()));
    } catch (const std::exception& e) {
        QMessageBox box(QMessageBox::Warning, tr("Save Description"), messageOf(e), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    // Set before setClean, whose signal asks modified() and would still find the old window
    // different. The mark is set once more below, because no signal comes when just the window had
    // changed and the history was already clean.
    windowSaved_ = window_;
    document_.setClean();
    setWindowModified(modified());
    setCurrentFile(QFileInfo(path).absoluteFilePath());
    settings_.addRecentFile(path);
    updateRecentMenu();
    showStatus(tr("Saved %1").arg(path));
    return true;
}

// Two things can be unsaved: the lines and named regions, followed by the document, and the
// window's settings, compared with those last loaded or saved.
bool EditorWindow::modified() const { return document_.modified() || !(window_ == windowSaved_); }

void EditorWindow::setCurrentFile(const QString& path) {
    currentFile_ = path;
    // A document without a file has no folder of its own, so the panel gets the last one used.
    named_->setPictureFolder(path.isEmpty() ? settings_.lastFolder() : QFileInfo(path).absolutePath());
    updateTitle();
}

void EditorWindow::exportPngAs() {
    QFileDialog dialog(this, tr("Export PNG"), settings_.lastFolder(), tr("PNG pictures (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // The suggestion keeps all but the last suffix: door.v2.rgn becomes door.v2.png.
    if (!currentFile_.isEmpty())
        dialog.selectFile(QFileInfo(currentFile_).completeBaseName() + QStringLiteral(".png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered once the picture is written, so a failed export does not change
    // where the next dialog opens.
    if (exportPng(path)) settings_.setLastFolderFromFile(path);
}

bool EditorWindow::exportPng(const QString& path) {
    // The region held now would not match the text on screen, so no picture is written from it,
    // and the message gives the reason.
    if (evaluation_.stale()) {
        showStatus(tr("Not exported: the description has an error (%1).")
                       .arg(fromStd(evaluation_.error()->message)));
        return false;
    }
    try {
        // The picture has the size of the simulated window, not of the shape, so the outline keeps
        // its place in it.
        exportRegionMask(evaluation_.region(), window_.width, window_.height,
                         std::filesystem::path(path.toStdString()));
    } catch (const std::exception& e) {
        showStatus(messageOf(e));
        return false;
    }
    showStatus(tr("Exported %1 (%2 \u00d7 %3)").arg(path).arg(window_.width).arg(window_.height));
    return true;
}

void EditorWindow::copyAsText() {
    QApplication::clipboard()->setText(fromStd(document().copyAsText()));
    showStatus(tr("Copied the description as text."));
}

void EditorWindow::copyAsFormProperty() {
    QApplication::clipboard()->setText(fromStd(document().copyAsFormProperty()));
    showStatus(tr("Copied the Region property for a form file."));
}

void EditorWindow::copyAsPngMask() {
    // Refused for the same reason as an export; the clipboard keeps what it held.
    if (evaluation_.stale()) {
        showStatus(
            tr("Not copied: the description has an error (%1).").arg(fromStd(evaluation_.error()->message)));
        return;
    }
    QApplication::clipboard()->setImage(regionMask(evaluation_.region(), window_.width, window_.height));
    showStatus(
        tr("Copied the outline as a %1 \u00d7 %2 mask picture.").arg(window_.width).arg(window_.height));
}

// Puts several lines in as one command, so one undo removes a whole import. A blank line under the
// cursor is replaced: with the cursor on index 2 the lines go to 2 if it is blank, else to 3. No
// lines means no command and no undo step.
void EditorWindow::insertImportedLines(const std::vector<std::string>& lines, const QString& label) {
    if (lines.empty()) return;
    const auto line = size_t(qMax(0, selectedLine()));
    const bool blank = document().line(line).find_first_not_of(" \t") == std::string::npos;
    const size_t at = blank ? line : line + 1;
    std::vector<std::string> old;
    if (blank) old.push_back(document().line(line));
    // old lists the lines that are replaced; left empty, the command is a pure insertion at this
    // index.
    push(EditCommand(label.toStdString(), at, old, lines), int(at));
}

void EditorWindow::importSvg() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Import SVG Shapes"), settings_.lastFolder(),
                                                      tr("SVG drawings (*.svg);;All files (*)"));
    if (!path.isEmpty() && importSvgFile(path)) settings_.setLastFolderFromFile(path);
}

bool EditorWindow::importSvgFile(const QString& path) {
    QFile file(path);
    // One byte over the limit is enough to refuse it with the importer's own message.
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, tr("Import SVG Shapes"),
                             tr("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.read(qint64(kMaxSvgImportBytes) + 1);
    ShapeImport imported;
    try {
        // The leading :: picks the free function, as the member of the same name would hide it.
        // The view refers to bytes without copying them, so bytes has to live until the call
        // returns. window_ is passed for the coordinates of the new lines.
        imported = ::importSvg(std::string_view(bytes.constData(), size_t(bytes.size())), window_);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, tr("Import SVG Shapes"), messageOf(e));
        return false;
    }
    // Inserted before the result is reported: the evaluation this brings on writes to the status
    // bar and would cover the summary.
    insertImportedLines(imported.lines, tr("Import SVG shapes"));
    const size_t count = imported.lines.size();
    const QString name = QFileInfo(path).fileName();
    const QString summary = count == 1 ? tr("Imported 1 shape from %1.").arg(name)
                                       : tr("Imported %1 shapes from %2.").arg(count).arg(name);
    if (imported.skipped.empty()) {
        showStatus(summary);
        return true;
    }
    // What was left out is said, each element by name: curves are not approximated behind
    // the user's back.
    QStringList skipped;
    for (const std::string& s : imported.skipped) skipped << fromStd(s);
    const QString left = skipped.size() == 1
                             ? tr("1 element not imported (see the details).")
                             : tr("%1 elements not imported (see the details).").arg(skipped.size());
    QMessageBox box(QMessageBox::Information, tr("Import SVG Shapes"), summary + QLatin1Char(' ') + left,
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(skipped.join(QLatin1Char('\n')));
    box.exec();
    return true;
}

void EditorWindow::chooseTracingPicture() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Tracing Picture"), settings_.lastFolder(),
                                     tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.svg);;All files (*)"));
    if (!path.isEmpty() && setTracingPictureFile(path)) settings_.setLastFolderFromFile(path);
}

bool EditorWindow::setTracingPictureFile(const QString& path) {
    QImage picture(path);
    // A file that cannot be read gives a null image. The picture shown so far stays in place then,
    // since tracing_ is assigned after this test.
    if (picture.isNull()) {
        QMessageBox::warning(this, tr("Tracing Picture"),
                             tr("%1 is not a picture the editor can read.").arg(path));
        return false;
    }
    tracing_ = picture;
    updateTracingPicture();
    showStatus(
        tr("Tracing %1 (%2 \u00d7 %3): it is shown on the canvas only, never saved with the description.")
            .arg(QFileInfo(path).fileName())
            .arg(picture.width())
            .arg(picture.height()));
    return true;
}

void EditorWindow::updateTracingPicture() {
    // The opacity field holds percent and the canvas takes a fraction, so 50 becomes 0.5. A null
    // image is passed on as well, which takes the old picture off the canvas.
    canvas_->setTracingPicture(tracing_, QPoint(tracingX_->value(), tracingY_->value()),
                               tracingOpacity_->value() / 100.0);
    tracingBar_->setVisible(!tracing_.isNull());
    action(QStringLiteral("removeTracingPicture"))->setEnabled(!tracing_.isNull());
}

void EditorWindow::pastePoints() {
    const QString text = QApplication::clipboard()->text();
    const LineCommand command = newPolygonCommand();
    try {
        // Text that is no list of points throws here, before anything is inserted, so the document
        // stays as it was. The polygon gets the fill mode chosen in the tool bar.
        const ShapeImport imported = importPoints(text.toStdString(), command);
        insertImportedLines(imported.lines, tr("Paste points"));
        showStatus(tr("Pasted the points as a polygon."));
    } catch (const std::exception& e) {
        showStatus(tr("Not pasted: %1").arg(messageOf(e)));
    }
}

// Evaluates the description over a range of window sizes and keeps the findings as notes beside
// their lines. They stay until the lines change or another sweep runs; window_ itself is not
// changed.
void EditorWindow::runSweep(int minWidth, int minHeight, int steps) {
    const SweepResult result =
        sweep(document(), window_, sweepSizes(window_, minWidth, minHeight, steps), baseFolder());
    sweep_->showResult(result);
    sweepNotes_.clear();
    for (const SweepFinding& finding : result.findings) {
        // A finding without a line has no place in the text and appears in the sweep panel alone.
        if (finding.line == SweepFinding::kNoLine) continue;
        const int line = int(finding.line) + 1;
        const QString message = fromStd(finding.message);
        // Several findings for one line are joined: "a" and then "b" are shown as "a; b".
        sweepNotes_[line] =
            sweepNotes_.contains(line) ? sweepNotes_[line] + QStringLiteral("; ") + message : message;
    }
    // Draws the notes together with those of the evaluation already at hand, without making a new
    // one.
    showEvaluation();
}

void EditorWindow::showHelp() {
    const QString path = HelpWindow::referencePath();
    if (path.isEmpty()) {
        showStatus(tr("The language reference (region-language.md) is not installed."));
        return;
    }
    // A help window made earlier is a child of this one and is used again, so choosing the command
    // twice does not open two.
    auto* help = findChild<HelpWindow*>();
    if (!help) help = new HelpWindow(path, this);
    help->show();
    help->raise();
    help->activateWindow();
}

void EditorWindow::showStatus(const QString& text) { statusText_->setText(text); }

// Try it ---------------------------------------------------------------------------------

void EditorWindow::tryIt() {
    // The simulated window's frame can only be given to a window being made.
    if (tryIt_ && tryIt_->BorderStyle() != window_.borderStyle) {
        // The pointer is cleared as well, so that the code below makes a new form with the new
        // border style.
        tryIt_->Free();
        tryIt_ = nullptr;
    }
    // Worked out before the form is made and shown: a new or hidden form gets a fresh place, while
    // a visible one stays where the user has moved it.
    const bool opening = !tryIt_ || !tryIt_->Visible();
    if (!tryIt_) {
        tryIt_ = Create<TTryItForm>(&Application());
        tryIt_->SetBorderStyle(window_.borderStyle);
        // The menu's switch reaches just a form that exists, so a new one takes over the current
        // state here.
        tryIt_->SetClientDrag(action(QStringLiteral("clientDrag"))->isChecked());
        tryIt_->OnResized = [this](int width, int height) {
            showStatus(tr("Try it: %1 \u00d7 %2").arg(width).arg(height));
        };
    }
    tryIt_->SetCaption("Try it - " + (currentFile_.isEmpty()
                                          ? std::string("Untitled")
                                          : QFileInfo(currentFile_).fileName().toStdString()));
    // It shows the simulated window: the panel's size, beside the editor, never over it.
    const QPoint at = opening ? tryItPlace() : QPoint(tryIt_->Left(), tryIt_->Top());
    tryIt_->SetBounds(at.x(), at.y(), window_.width, window_.height);
    // The outline is set before the form is shown, so it does not first appear as a plain
    // rectangle when the description is valid.
    updateTryIt();
    tryIt_->Show();
    if (window_.borderStyle != bsSizeable && window_.borderStyle != bsSizeToolWin)
        showStatus(tr("Try it: a %1 window cannot be resized by dragging; set its size in the Window panel")
                       .arg(fromStd(std::string(BorderStyleName(window_.borderStyle)))));
}

QPoint EditorWindow::tryItPlace() const {
    const QRect editor = frameGeometry();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : editor;
    const int gap = 12;
    // right() is the last pixel inside, hence the +1. An editor ending at 1279 puts the form at
    // 1279 + 1 + 12 = 1292; with a width of 300 it needs 1592 pixels, which fits on a screen 1920
    // wide. If it did not fit, the left side would be tried.
    int x = editor.right() + 1 + gap; // to the right of the editor
    if (x + window_.width > screen.right() + 1) x = editor.left() - gap - window_.width; // else left
    if (x < screen.left()) x = screen.right() + 1 - window_.width; // no room: at the screen's edge
    // clamp needs a lower bound that is not above the upper one. For a form taller than the screen
    // the inner max makes both the screen's top, so its upper part stays visible.
    const int y =
        std::clamp(editor.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - window_.height));
    // A form wider than the screen would start left of it after the last attempt, so x is held at
    // the screen's left edge.
    return {std::max(x, screen.left()), y};
}

void EditorWindow::updateTryIt() {
    // While the description has an error the form keeps the last outline that worked, so it does
    // not flicker at each half-typed line.
    if (!tryIt_ || evaluation_.stale()) return;
    try {
        tryIt_->SetDescription(document().description(), document().namedRegions(), baseFolder());
    } catch (const std::exception& e) {
        showStatus(tr("Try it: %1").arg(messageOf(e)));
    }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    // Saved once the closing is certain; a cancelled close leaves the stored layout alone.
    settings_.setWindowState(saveGeometry(), saveState());
    // The form is hidden with the editor, as it would otherwise stay on the screen alone; the
    // destructor frees it.
    if (tryIt_) tryIt_->SetVisible(false);
    event->accept();
}
