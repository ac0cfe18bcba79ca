#include "editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "description_edit.h"
#include "region_canvas.h"
#include "window_panel.h"

EditorWindow::EditorWindow(QWidget* parent)
    : QMainWindow(parent), edit_(new DescriptionEdit), canvas_(new RegionCanvas),
      canvasArea_(new QScrollArea), panel_(new WindowPanel), statusText_(new QLabel),
      positionText_(new QLabel), zoomText_(new QLabel) {
    auto* splitter = new QSplitter;
    splitter->addWidget(edit_);
    splitter->addWidget(canvasArea_);
    canvas_->attachTo(canvasArea_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);
    auto* dock = new QDockWidget(tr("Window"));
    dock->setObjectName(QStringLiteral("windowDock"));
    dock->setWidget(panel_);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    for (QLabel* label : {statusText_, positionText_, zoomText_}) label->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addPermanentWidget(positionText_);
    statusBar()->addPermanentWidget(zoomText_);
    createActions();
    resize(1100, 700);
    updateTitle();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::createActions() {}
void EditorWindow::createMenus() {}

void EditorWindow::updateTitle() {
    setWindowTitle((currentFile_.isEmpty() ? tr("Untitled") : currentFile_) + QStringLiteral("[*]"));
}

bool EditorWindow::maybeSave() { return true; }
void EditorWindow::newDocument() {}
void EditorWindow::open() {}
bool EditorWindow::save() { return false; }
bool EditorWindow::saveAs() { return false; }
bool EditorWindow::openFile(const QString&) { return false; }
bool EditorWindow::saveFile(const QString&) { return false; }
void EditorWindow::setCurrentFile(const QString& path) { currentFile_ = path; }
void EditorWindow::showStatus(const QString& text) { statusText_->setText(text); }

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}
