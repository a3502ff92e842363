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

// Text with file names: a name's UTF-8 reads as the file system's, the
// editor's own code-page bytes read as before, also side by side; a sequence
// that is no valid UTF-8 (cut, overlong, a surrogate) reads byte by byte.
TEST(AnsiText, NameTextReadsFileNamesAsUtf8) {
    const std::string name =
        "Gr\xC3\xB6\xC3\x9F"
        "e Halle \xC3\xB1.lvx";
    EXPECT_EQ(plat::FromNameText(name), QString::fromUtf8(name.c_str()));
    EXPECT_EQ(plat::FromNameText("Can't write \x93" + name + "\x94 \xE9"),
              QString::fromUtf8("Can't write \xE2\x80\x9C") + QString::fromUtf8(name.c_str()) +
                  QString::fromUtf8("\xE2\x80\x9D \xC3\xA9"));
    EXPECT_EQ(plat::FromNameText("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80"));
    for (const char* bytes : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF5\x80\x80\x80"})
        EXPECT_EQ(plat::FromNameText(bytes), plat::FromAnsi(bytes)) << bytes;
}
