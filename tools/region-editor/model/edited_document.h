#pragma once
// EditedDocument: the document the editor works on, its one undo history, and the
// signals its views follow. Every change goes through push (or undo, redo, reset), so a
// view never compares copies to learn what changed: it listens.
//
// The history is Qt's QUndoStack (QtGui, no widgets): each EditCommand becomes one undo
// command; labels, the clean (saved) state and the Undo/Redo actions come from it.
// Consecutive commands with the same merge id become one step (a drag, typing in one
// line) until the step is closed: by closeStep, by undo or redo, or by reaching the saved
// state (QUndoStack never merges into the clean command).
#include <QObject>
#include <QUndoStack>

#include "document.h"
#include "edit_commands.h"

class EditedDocument : public QObject {
    Q_OBJECT
public:
    explicit EditedDocument(QObject* parent = nullptr);

    const Document& document() const { return document_; }
    QUndoStack& undoStack() { return stack_; }
    const QUndoStack& undoStack() const { return stack_; }

    // Applies command as an undo step, or merges it into the open step.
    void push(const EditCommand& command);
    // Ends merging: the next command starts a new step (after a click, a save).
    void closeStep() { ++step_; }
    void undo() { stack_.undo(); }
    void redo() { stack_.redo(); }
    // The document as it is now is the saved one.
    void setClean();
    bool modified() const { return !stack_.isClean(); }
    // A new document (new file, opened file): the history starts empty and clean.
    void reset(Document document);

signals:
    // The lines changed (an edit, undo, redo or reset).
    void linesChanged();
    // The named regions changed (an edit, undo, redo or reset).
    void namedRegionsChanged();

private:
    friend class DocumentCommand;
    // Applies or reverts command on the document and tells the views.
    void apply(const EditCommand& command, bool forward);

    Document document_;
    QUndoStack stack_;
    // Commands merge only within one step; a closed step bumps the number.
    unsigned step_ = 0;
    bool pushing_ = false;
};
