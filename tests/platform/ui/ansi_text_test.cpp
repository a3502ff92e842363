#include "platform/ui/ansi_text.h"

#include <gtest/gtest.h>

TEST(AnsiText, UsesTheWindowsCodePage) {
    const QString text = QString::fromUtf8("Portugu\xC3\xAAs \xE2\x82\xAC \xC5\x93");  // ê, euro sign, oe
    const std::string bytes = plat::ToAnsi(text);
    EXPECT_EQ(bytes, std::string("Portugu\xEAs \x80 \x9C"));
    EXPECT_EQ(plat::FromAnsi(bytes), text);
}

TEST(AnsiText, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(plat::ToAnsi(QString::fromUtf8("\xE6\x97\xA5x\xF0\x9F\x98\x80")), "?x?");
}

TEST(AnsiText, EveryByteReadsBackTheSame) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(plat::ToAnsi(plat::FromAnsi(all)), all);
}
