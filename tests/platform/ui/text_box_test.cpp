/*
 * Checks plat::TextBox's typing limit, which caps what the user types or pastes but not text the
 * program sets; a limit of 0 means no limit.
 */
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

namespace {

void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Key code 0 with only the text set makes each press insert that one character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

}  // namespace

TEST(TextBox, TypingStopsAtTheLimit) {
    plat::TextBox box;
    box.setTypingLimit(3);
    Type(&box, "19216");
    EXPECT_EQ(box.text(), QStringLiteral("192"));
}

TEST(TextBox, APasteIsCutToFit) {
    plat::TextBox box;
    box.setTypingLimit(5);
    Type(&box, "ab");
    box.setCursorPosition(1);
    // With "ab" in the box and a limit of 5 there is room for 3, so only "123" goes in at the
    // cursor.
    box.insert("12345");
    EXPECT_EQ(box.text(), QStringLiteral("a123b"));
}

// Text the program puts in is kept whole; the user can shorten it but not
// make it longer.
TEST(TextBox, ProgramTextIsNotCut) {
    plat::TextBox box;
    box.setTypingLimit(3);
    box.setText("9000000000");
    EXPECT_EQ(box.text(), QStringLiteral("9000000000"));
    box.end(false);
    // With 10 characters against a limit of 3, typing adds nothing.
    Type(&box, "1");
    EXPECT_EQ(box.text(), QStringLiteral("9000000000"));
    box.backspace();
    EXPECT_EQ(box.text(), QStringLiteral("900000000"));
    box.setText("");
    Type(&box, "4567");
    EXPECT_EQ(box.text(), QStringLiteral("456"));
}

TEST(TextBox, NoLimitByDefault) {
    plat::TextBox box;
    EXPECT_EQ(box.typingLimit(), 0);
    Type(&box, "a rather long player name");
    EXPECT_EQ(box.text(), QStringLiteral("a rather long player name"));
}
