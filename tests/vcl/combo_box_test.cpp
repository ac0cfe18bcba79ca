// The alias combo box driven with real key events (offscreen): the text the user typed
// is the text the program reads, letter for letter. Qt's editable QComboBox would
// otherwise complete a prefix to a listed name, match it ignoring case on Return and
// take a list entry's spelling: a run could then go to a database nobody typed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "vcl/combo_box.h"
#include "vcl/edit.h"
#include "vcl/form.h"

namespace {

struct ComboTyping : testing::Test {
    ComboTyping() {
        combo->SetParent(form.get());
        combo->SetBounds(8, 8, 200, 21);
        combo->SetSorted(true);
        other->SetParent(form.get());
        other->SetBounds(8, 40, 200, 21);
        for (const char* alias : {"E2EDemo", "Beta", "alpha"}) combo->Items().Add(alias);
        form->Show();
        Q()->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Q()->window()));
    }
    QComboBox* Q() const { return qobject_cast<QComboBox*>(combo->Widget()); }
    QLineEdit* Line() const { return Q()->lineEdit(); }

    ComponentPtr<TForm> form{Create<TForm>(nullptr)};
    TComboBox* combo = Create<TComboBox>(form.get());
    TEdit* other = Create<TEdit>(form.get()); // somewhere for the focus to go
};

enum class Then { Nothing, Return, FocusOut };

struct TypingCase {
    const char* typed;
    Then then;
};

TEST_F(ComboTyping, KeepsWhatWasTypedLetterForLetter) {
    const TypingCase cases[] = {
        {"E2E", Then::Nothing},     {"E2E", Then::Return},     {"E2E", Then::FocusOut},
        {"e2edemo", Then::Nothing}, {"e2edemo", Then::Return}, {"e2edemo", Then::FocusOut},
        {"b", Then::Return},        {"ALPHA", Then::Return},   {"E2EDemo ", Then::Return},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " then " + std::to_string(static_cast<int>(c.then)));
        combo->SetText("");
        Line()->setFocus();
        ASSERT_TRUE(Line()->hasFocus()) << "Qt completes only in a focused line";
        QTest::keyClicks(Line(), QString::fromLatin1(c.typed));
        if (c.then == Then::Return) QTest::keyClick(Line(), Qt::Key_Return);
        if (c.then == Then::FocusOut) {
            other->Widget()->setFocus(Qt::TabFocusReason);
            ASSERT_FALSE(Line()->hasFocus());
        }
        EXPECT_EQ(combo->Text(), c.typed);
        EXPECT_EQ(Line()->text().toStdString(), c.typed);
        EXPECT_EQ(Q()->count(), 3) << "typed text never becomes an item";
    }
}

TEST_F(ComboTyping, ChoosingFromTheListTakesTheEntry) {
    // With the keyboard: Down moves to the next entry of the list.
    combo->SetText("");
    Q()->setCurrentIndex(0); // "alpha"
    QTest::keyClick(Line(), Qt::Key_Down);
    EXPECT_EQ(combo->Text(), "Beta");

    // With the drop-down list.
    Q()->showPopup();
    QAbstractItemView* list = Q()->view();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(combo->Text(), "E2EDemo");
    EXPECT_FALSE(list->isVisible());

    // Typing over a chosen entry replaces it with exactly what was typed.
    Line()->selectAll();
    QTest::keyClicks(Line(), QStringLiteral("Be"));
    EXPECT_EQ(combo->Text(), "Be");
}

} // namespace
