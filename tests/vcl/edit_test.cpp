// The one-line edit showing a text longer than its box (the chosen files' names): the
// beginning is what the user sees, as on the desktop this box comes from. Qt's line edit
// would put the cursor at the end of a new text and scroll the first names out of sight.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>
#include <string>

#include "vcl/edit.h"
#include "vcl/form.h"

namespace {

TEST(Edit, ShowsTheBeginningOfATextLongerThanTheBox) {
    ComponentPtr<TForm> form(Create<TForm>(nullptr));
    TEdit* edit = Create<TEdit>(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(8, 8, 120, 21);
    edit->SetReadOnly(true);
    form->Show();
    auto* line = qobject_cast<QLineEdit*>(edit->Widget());
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(line->window()));

    std::string names;
    for (int i = 0; i < 40; ++i) names += " \"script" + std::to_string(i) + ".sql\"";
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        if (focused) {
            line->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(line->window()));
            line->setFocus();
        }
        edit->SetText("");
        edit->SetText(names);
        ASSERT_GT(line->fontMetrics().horizontalAdvance(line->text()), line->width());
        EXPECT_EQ(line->cursorPosition(), 0);
        // Position 0 sits at the left edge of the text area: nothing is scrolled off.
        // (The line edit works out its scrolling when it paints.)
        line->grab();
        EXPECT_LT(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                  line->fontMetrics().averageCharWidth() + 4);
        EXPECT_FALSE(line->hasSelectedText());
    }
}

} // namespace
