#include "edited_document.h"

#include <QUndoCommand>
#include <stdexcept>

// One EditCommand on the undo stack of its document.
class DocumentCommand : public QUndoCommand {
public:
    DocumentCommand(EditedDocument& document, EditCommand command, unsigned step)
        : QUndoCommand(QString::fromStdString(command.label())), document_(document),
          command_(std::move(command)), step_(step) {}

    void redo() override { document_.apply(command_, true); }
    void undo() override { document_.apply(command_, false); }
    // QUndoStack merges commands of equal id() other than -1.
    int id() const override { return command_.mergeId() == 0 ? -1 : command_.mergeId(); }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = dynamic_cast<const DocumentCommand*>(other);
        return next && next->step_ == step_ && command_.mergeWith(next->command_);
    }

private:
    EditedDocument& document_;
    EditCommand command_;
    unsigned step_;
};

EditedDocument::EditedDocument(QObject* parent) : QObject(parent) {
    // Undo and redo close the step: typing after an undo is a step of its own.
    connect(&stack_, &QUndoStack::indexChanged, this, [this] {
        if (!pushing_) closeStep();
    });
}

void EditedDocument::push(const EditCommand& command) {
    // Checked before the stack applies it: a command that throws there would be lost.
    if (!command.fits(document_)) throw std::out_of_range("Line range out of range");
    pushing_ = true;
    stack_.push(new DocumentCommand(*this, command, step_)); // the stack owns its commands
    pushing_ = false;
}

void EditedDocument::setClean() {
    stack_.setClean();
    closeStep();
}

void EditedDocument::reset(Document document) {
    stack_.clear();
    closeStep();
    document_ = std::move(document);
    emit linesChanged();
    emit namedRegionsChanged();
}

void EditedDocument::apply(const EditCommand& command, bool forward) {
    if (forward)
        command.apply(document_);
    else
        command.revert(document_);
    if (command.changesNamedRegions())
        emit namedRegionsChanged();
    else
        emit linesChanged();
}
