/*
 * Checks partof_file_t, the read-only window that file_t::create_part returns over a length and
 * offset of an open stream. Each window keeps its own position from 0 to its length. Reads, seeks,
 * Gets and WriteToFile stay inside the window, unaffected by other windows on the same stream or
 * by the owner moving it. Windows cannot be copied, refuse writes and opens, and closing one
 * leaves the owner's stream open.
 */
#include "library/partof_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "library/file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteText;

std::string Contents(file_t& file) {
    unsigned char* text = nullptr;
    long length = 0;
    // GetText hands over a new[] buffer holding length bytes plus a zero byte, which is checked
    // before the buffer is freed.
    file.GetText(&text, length);
    std::string out(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    if (text) {
        EXPECT_EQ(text[length], 0);
    }
    delete[] text;
    return out;
}

// A disk file of "0123456789abcdefghij" opened for reading.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(dir.file("archive.dat"), "0123456789abcdefghij");
        ASSERT_TRUE(disk.OpenRead(dir.file("archive.dat").c_str()));
    }
    std::unique_ptr<file_t> Part(long length, long offset) {
        // create_part returns a pointer the caller owns, or null when it refuses the range.
        return std::unique_ptr<file_t>(disk.create_part("entry", length, offset));
    }
    TempDir dir;
    file_t disk;
};

TEST_F(Window, CopiesAreNotAllowed) {
    static_assert(!std::is_copy_constructible_v<partof_file_t>);
    static_assert(!std::is_copy_assignable_v<partof_file_t>);
}

TEST_F(Window, CreatePartTable) {
    struct Case {
        long length;
        long offset;
        const char* contents;  // null: refused
    };
    // Length -1 reaches from offset 0 to the end of the file, and a zero-length window exactly at
    // the end is allowed. Ranges past the 20 bytes, negative values, and sums beyond LONG_MAX are
    // refused.
    const Case cases[] = {
        {4, 10, "abcd"},
        {-1, 0, "0123456789abcdefghij"},
        {0, 20, ""},
        {-1, 1, nullptr},
        {5, 16, nullptr},
        {1, -1, nullptr},
        {-5, 0, nullptr},
        {1, LONG_MAX, nullptr},
        {LONG_MAX, 2, nullptr},
    };
    for (const Case& c : cases) {
        auto part = Part(c.length, c.offset);
        if (!c.contents) {
            EXPECT_EQ(part, nullptr) << c.length << " " << c.offset;
            continue;
        }
        ASSERT_NE(part, nullptr) << c.length << " " << c.offset;
        EXPECT_STREQ(part->GetName(), "entry");
        // A window reports itself as a lod entry and has no memory pointer.
        EXPECT_TRUE(part->IsLodEntry());
        EXPECT_EQ(part->GetMemPtr(), nullptr);
        EXPECT_EQ(Contents(*part), c.contents);
    }
    file_t closed;
    EXPECT_EQ(closed.create_part("x", 0, 0), nullptr);
}

TEST_F(Window, ReadsStayInsideTheWindow) {
    auto part = Part(5, 10);  // "abcde"
    ASSERT_NE(part, nullptr);
    char buffer[16] = {};
    // Two items of 2 bytes read 4 bytes, and the count of whole items is returned.
    EXPECT_EQ(part->Read(buffer, 2, 2), 2);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(part->Tell(), 4);
    EXPECT_EQ(part->Eof(), 0);
    // Two items asked, one byte left: the byte is read, no whole item counted.
    EXPECT_EQ(part->Read(buffer, 2, 2), 0);
    EXPECT_EQ(buffer[0], 'e');
    EXPECT_EQ(part->Tell(), 5);
    EXPECT_NE(part->Eof(), 0);
    EXPECT_EQ(part->Read(buffer, 1, 1), 0);
    EXPECT_EQ(part->Getc(), -1);
    part->Seek(0, 0);
    EXPECT_EQ(part->Read(buffer, 1, 100), 5);
    part->Seek(0, 0);
    // Even a LONG_MAX by LONG_MAX request only reads the 5 window bytes and counts no whole item.
    EXPECT_EQ(part->Read(buffer, LONG_MAX, LONG_MAX), 0);
    EXPECT_EQ(part->Tell(), 5);
}

TEST_F(Window, InterleavedWindowsOnOneStream) {
    auto first = Part(3, 0);
    auto second = Part(3, 17);
    EXPECT_EQ(first->Getc(), '0');
    EXPECT_EQ(second->Getc(), 'h');
    EXPECT_EQ(first->Getc(), '1');
    // Whence 2 moves the owner's stream to its end. The next reads still come from each window's
    // own position.
    disk.Seek(0, 2);  // the owner moves the stream; the windows do not care
    EXPECT_EQ(second->Getc(), 'i');
    EXPECT_EQ(first->Getc(), '2');
    EXPECT_EQ(first->Getc(), -1);
    EXPECT_NE(first->Eof(), 0);
}

TEST_F(Window, GetsStopsAtTheWindowEnd) {
    WriteText(dir.file("lines.txt"), "one\ntwo\nthree\n");
    file_t lines;
    ASSERT_TRUE(lines.OpenRead(dir.file("lines.txt").c_str()));
    // This window over "two\nth" starts at file offset 4.
    std::unique_ptr<file_t> part(lines.create_part("lines", 6, 4));  // "two\nth"
    char line[32];
    EXPECT_STREQ(part->Gets(line, sizeof line), "two\n");
    EXPECT_EQ(part->Tell(), 4);
    // At the window end, Gets returns the partial line without a newline, and the next call
    // returns null.
    EXPECT_STREQ(part->Gets(line, sizeof line), "th");
    EXPECT_EQ(part->Gets(line, sizeof line), nullptr);
    part->Seek(0, 0);
    // A size of 3 leaves room for two characters and the terminator. A size of 0 gives null.
    EXPECT_STREQ(part->Gets(line, 3), "tw");
    EXPECT_EQ(part->Gets(line, 0), nullptr);
}

TEST_F(Window, SeekFollowsTheMemoryRules) {
    auto part = Part(10, 5);
    // Whences 0, 1 and 2 count from the start, the current position and the end. The result is 0
    // on success and -1 on refusal. Here 10 - 3 = 7 maps to file offset 12, which is 'c'.
    EXPECT_EQ(part->Seek(-3, 2), 0);
    EXPECT_EQ(part->Tell(), 7);
    EXPECT_EQ(part->Getc(), 'c');
    EXPECT_EQ(part->Seek(1, 2), -1);
    EXPECT_EQ(part->Seek(11, 0), -1);
    EXPECT_EQ(part->Seek(LONG_MIN, 1), -1);
    EXPECT_EQ(part->Seek(LONG_MAX, 1), -1);
    // Each refused seek leaves the position at 8, where the Getc left it.
    EXPECT_EQ(part->Tell(), 8);
}

TEST_F(Window, WritesNothing) {
    auto part = Part(4, 0);
    EXPECT_EQ(part->Putc('x'), 0);
    EXPECT_EQ(part->Puts("xy"), 0);
    EXPECT_EQ(part->Write("xy", 1, 2), 0);
    EXPECT_FALSE(part->OpenWrite(dir.file("other.txt").c_str()));
    EXPECT_FALSE(part->OpenRead(dir.file("archive.dat").c_str()));
    EXPECT_EQ(Contents(*part), "0123");
}

TEST_F(Window, SubWindows) {
    auto part = Part(10, 5);  // "56789abcde"
    // Sub-window offsets count from the parent window, so offset 4 maps to file offset 9.
    std::unique_ptr<file_t> sub(part->create_part("sub", 3, 4));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Contents(*sub), "9ab");
    std::unique_ptr<file_t> rest(part->create_part("rest", -1, 0));
    EXPECT_EQ(Contents(*rest), "56789abcde");
    // 7 + 4 = 11 passes the parent's length of 10.
    EXPECT_EQ(part->create_part("x", 4, 7), nullptr);  // would reach past the window
    EXPECT_EQ(part->create_part("x", -1, 1), nullptr);
}

class Target : public file_t {
public:
    // Records the byte count of each call and reports every item as written.
    long Write(const void* data, long size, long count) override {
        calls.push_back(size * count);
        bytes.append(static_cast<const char*>(data), static_cast<size_t>(size * count));
        return count;
    }
    std::vector<long> calls;
    std::string bytes;
};

TEST_F(Window, WriteToFileCopiesInChunks) {
    std::string big(3000, 0);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    WriteText(dir.file("big.dat"), "head" + big + "tail");
    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("big.dat").c_str()));
    std::unique_ptr<file_t> part(file.create_part("big", 3000, 4));
    Target target;
    EXPECT_EQ(part->WriteToFile(&target, -1), 3000);
    // 3000 bytes go out in 1024-byte chunks: 1024 + 1024 + 952.
    EXPECT_EQ(target.calls, (std::vector<long>{1024, 1024, 952}));
    EXPECT_EQ(target.bytes, big);
    // With count -1 the window copies everything left, which is nothing after the first copy.
    EXPECT_EQ(part->WriteToFile(&target, -1), 0);
    part->Seek(2998, 0);
    EXPECT_EQ(part->WriteToFile(&target, 100), 2);  // never past the window
    EXPECT_EQ(target.bytes.substr(3000), big.substr(2998));
}

TEST_F(Window, ClosingAWindowLeavesTheStreamOpen) {
    {
        auto part = Part(4, 0);
        part->Close();
        // A closed window reports length 0, an empty name and end of data.
        EXPECT_EQ(part->GetLen(), 0);
        EXPECT_STREQ(part->GetName(), "");
        EXPECT_EQ(part->Getc(), -1);
    }
    char buffer[4];
    disk.Seek(0, 0);
    EXPECT_EQ(disk.Read(buffer, 1, 4), 4);  // the disk file's stream still works
}

TEST(WindowRange, BadRangesGiveAnEmptyWindow) {
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fputs("abc", stream);
    // Constructed directly on a FILE*, bad ranges do not fail but give an empty window.
    for (auto [length, offset] : {std::pair{-1L, 0L}, {1L, -1L}, {2L, static_cast<long>(INT_MAX) - 1}}) {
        partof_file_t window("w", stream, length, offset);
        EXPECT_EQ(window.GetLen(), 0);
        EXPECT_EQ(window.Getc(), -1);
    }
    partof_file_t fine("w", stream, 2, 1);
    // After fputs the stream sits at its end, yet the window reads from its own offset 1.
    EXPECT_EQ(fine.Getc(), 'b');
    std::fclose(stream);
}

}  // namespace
