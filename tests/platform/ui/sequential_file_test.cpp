/*
 * Checks the text item files. SequentialWriter builds the bytes in memory, one item per CRLF line,
 * with numbers in NumberToText form and texts in quotes; Commit then writes them to a file.
 * SequentialReader reads items split at commas and line ends, either from a file or from bytes
 * given to OpenBytes.
 */
#include "platform/ui/sequential_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(SequentialFile, WritesOneItemALineWithCrLf) {
    plat::SequentialWriter writer;
    writer.WriteNumber(2);
    writer.WriteNumber(-1);
    writer.WriteNumber(0.5);
    writer.WriteString("Player 1");
    writer.WriteString("");
    EXPECT_EQ(writer.bytes(), "2\r\n-1\r\n.5\r\n\"Player 1\"\r\n\"\"\r\n");

    TempDir dir;
    ASSERT_TRUE(writer.Commit(dir.file("out.ini")));
    EXPECT_EQ(ReadText(dir.file("out.ini")), writer.bytes());
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SequentialFile, CommitReplacesTheFileOrLeavesItWhole) {
    TempDir dir;
    WriteText(dir.file("out.ini"), "old contents\r\n");
    plat::SequentialWriter writer;
    writer.WriteNumber(7);
    ASSERT_TRUE(writer.Commit(dir.file("out.ini")));
    EXPECT_EQ(ReadText(dir.file("out.ini")), "7\r\n");

    // A folder in the way cannot be replaced: failure, and no stray files.
    std::filesystem::create_directory(dir.file("busy.ini"));
    // Commit fails when a folder holds the name, and the folder is left as it was.
    EXPECT_FALSE(writer.Commit(dir.file("busy.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("busy.ini")));
    EXPECT_FALSE(writer.Commit(dir.file("no-such-folder/out.ini")));
    // Only out.ini and busy.ini remain, so neither failed Commit left a file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(SequentialFile, ReadsItemsUpToCommasAndLineEnds) {
    plat::SequentialReader reader;
    // Items end at a comma, a CRLF, a bare LF or a bare CR, as between "plain text  " and 5.
    reader.OpenBytes("1\r\n2,3\n  4  \r\n\"a, \"\"b\" tail\r\n\r\nplain text  \r5");
    double v = 0;
    std::string s;
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 3);
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 4);
    // A quoted text ends at the next quote; the rest of the item is dropped.
    ASSERT_TRUE(reader.ReadString(&s));
    // A doubled quote is no escape: the text stops at the first closing quote, and everything
    // after it up to the line end is skipped.
    EXPECT_EQ(s, "a, ");
    // A blank line is an empty item.
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(reader.ReadString(&s));
    // Unquoted text loses its trailing blanks.
    EXPECT_EQ(s, "plain text");
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 5);
    // Input past the end.
    EXPECT_FALSE(reader.ReadNumber(&v));
    EXPECT_FALSE(reader.ReadString(&s));
}

TEST(SequentialFile, QuotedTextsKeepTheirBlanks) {
    plat::SequentialReader reader;
    reader.OpenBytes("\"  two  blanks \"\r\n\"unterminated");
    std::string s;
    ASSERT_TRUE(reader.ReadString(&s));
    EXPECT_EQ(s, "  two  blanks ");
    ASSERT_TRUE(reader.ReadString(&s));
    // An unclosed quote runs to the end of the input.
    EXPECT_EQ(s, "unterminated");
    EXPECT_FALSE(reader.ReadString(&s));
}

TEST(SequentialFile, ItemsThatAreNotNumbersFail) {
    double v = 0;
    // A quoted empty text fails as a number, although a blank line reads as 0; input holding only
    // blanks fails too.
    for (const char* bytes : {"abc\r\n", "1x\r\n", "\"\"\r\n", "", "   "}) {
        plat::SequentialReader reader;
        reader.OpenBytes(bytes);
        EXPECT_FALSE(reader.ReadNumber(&v)) << bytes;
    }
    plat::SequentialReader reader;
    reader.OpenBytes("\"12\"\r\n");
    // Quotes around a number are accepted when reading it as a number.
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 12);
}

TEST(SequentialFile, OpenFailsForMissingFiles) {
    TempDir dir;
    plat::SequentialReader reader;
    EXPECT_FALSE(reader.Open(dir.file("missing.ini")));
    std::filesystem::create_directory(dir.file("folder.ini"));
    // A folder with that name cannot be opened as a file.
    EXPECT_FALSE(reader.Open(dir.file("folder.ini")));
    WriteText(dir.file("there.ini"), "3\n");
    ASSERT_TRUE(reader.Open(dir.file("there.ini")));
    double v = 0;
    ASSERT_TRUE(reader.ReadNumber(&v));
    EXPECT_EQ(v, 3);
}
