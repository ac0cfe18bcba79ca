#include "edited_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_test_support.h"

namespace {

using LineList = std::vector<std::string>;

class EditedDocumentTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        QObject::connect(&Edited, &EditedDocument::linesChanged, [this] { Heard.push_back("lines"); });
        QObject::connect(&Edited, &EditedDocument::namedRegionsChanged, [this] { Heard.push_back("named"); });
    }
    EditedDocument Edited;
    std::vector<std::string> Heard; // the signals in the order they came
};

// Views follow the document by its signals alone: each change, undo and redo says what
// changed, after the document holds it.
TEST_F(EditedDocumentTest, EveryChangeUndoAndRedoIsAnnounced) {
    LineList seen;
    QObject::connect(&Edited, &EditedDocument::linesChanged, [&] { seen = Edited.document().lines(); });
    Edited.push(insertLine(Edited.document(), 0, "R0,0,W,H"));
    EXPECT_EQ(seen, LineList{"R0,0,W,H"});
    NamedRegions named;
    named.items.push_back(NamedRegion{"Logo", NamedRegion::Source::Description, "E0,0,9,9"});
    Edited.push(setNamedRegions(Edited.document(), named));
    Edited.undo();
    Edited.undo();
    EXPECT_EQ(seen, LineList{""});
    Edited.redo();
    EXPECT_EQ(Heard, (std::vector<std::string>{"lines", "named", "named", "lines", "lines"}));
    Heard.clear();
    Edited.reset(Document::fromDescription("E1,1,5,5"));
    EXPECT_EQ(seen, LineList{"E1,1,5,5"});
    EXPECT_EQ(Heard, (std::vector<std::string>{"lines", "named"}));
    EXPECT_FALSE(Edited.undoStack().canUndo());
    EXPECT_FALSE(Edited.modified());
}

// Typing after an undo starts a step of its own, even where it continues the text the
// step before it left.
TEST_F(EditedDocumentTest, UndoAndRedoCloseTheOpenStep) {
    Edited.push(textEdit(Edited.document(), {"E"}));
    Edited.closeStep();
    Edited.push(textEdit(Edited.document(), {"E1"}));
    Edited.undo();
    Edited.push(textEdit(Edited.document(), {"E2"}));
    Edited.undo();
    EXPECT_EQ(Edited.document().lines(), LineList{"E"});
    Edited.redo();
    Edited.push(textEdit(Edited.document(), {"E23"}));
    Edited.undo();
    EXPECT_EQ(Edited.document().lines(), LineList{"E2"});
}

TEST_F(EditedDocumentTest, ACommandOutsideTheDocumentIsRefusedAndLeavesNoStep) {
    const EditCommand beyond("Edit line", 3, {"x"}, {"y"});
    EXPECT_THROW(Edited.push(beyond), std::out_of_range);
    EXPECT_FALSE(Edited.undoStack().canUndo());
    EXPECT_TRUE(Heard.empty());
}

} // namespace
