/*
 * Checks the memory files. dmemfile_t is a growable buffer that can be written, read, seeked and
 * loaded from disk. smemfile_t is a fixed, read-only buffer that either belongs to the file or
 * stays the caller's. Most tests fill a dmemfile_t with MemoryWith and read it back with Contents,
 * which frees the copy GetText allocates. The tests pin down Seek's position rules, whole-item
 * counts for Read and Write, refusals beyond 32 bits, growth, read-only windows from create_part,
 * copies to another file_t, and who frees each buffer.
 */
#include "library/memfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteText;

// A memory file holding text, written through Write.
std::unique_ptr<dmemfile_t> MemoryWith(const std::string& text) {
    auto file = std::make_unique<dmemfile_t>();
    file->Write(text.data(), static_cast<long>(text.size()), 1);
    // Write leaves the position at the end, so it is set back to 0 for reading.
    file->Seek(0, 0);
    return file;
}

std::string Contents(file_t& file) {
    unsigned char* text = nullptr;
    long length = 0;
    // GetText gives a fresh copy of the whole file, whatever the position, ending in a zero; the
    // caller frees it with delete[].
    file.GetText(&text, length);
    std::string out(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    delete[] text;
    return out;
}

TEST(MemFile, CopiesAreNotAllowed) {
    // Two files on one buffer would free it twice.
    static_assert(!std::is_copy_constructible_v<dmemfile_t>);
    static_assert(!std::is_copy_assignable_v<dmemfile_t>);
    static_assert(!std::is_copy_constructible_v<smemfile_t>);
    static_assert(!std::is_copy_assignable_v<smemfile_t>);
}

TEST(MemFile, EmptyFile) {
    dmemfile_t file;
    // A new file reserves 1024 bytes while holding none.
    EXPECT_EQ(file.GetCapacity(), 1024);
    EXPECT_EQ(file.GetLen(), 0);
    EXPECT_NE(file.Eof(), 0);
    EXPECT_EQ(file.Getc(), -1);
    char line[8];
    EXPECT_EQ(file.Gets(line, sizeof line), nullptr);
    unsigned char* text = reinterpret_cast<unsigned char*>(line);
    long length = 5;
    // On an empty file GetText sets the pointer to null and the length to 0, overwriting what the
    // caller passed.
    file.GetText(&text, length);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(file.IsLodEntry());
    // A memory file cannot be opened for writing under a name.
    EXPECT_FALSE(file.OpenWrite("anything"));
}

TEST(MemFile, SeekTable) {
    struct Case {
        long offset;
        int whence;
        int result;
        long position;
    };
    // Each row starts at position 4 of ten bytes, where whence 0 counts from the start, 1 from the
    // position and 2 from the end. Targets 0 to 10 are taken, 10 being the end, so -3 from the end
    // gives 7 and 2 from 4 gives 6. A target outside that range, or whence 3, returns -1 and keeps
    // position 4.
    const Case cases[] = {
        {-3, 2, 0, 7},
        {1, 2, -1, 4},
        {11, 0, -1, 4},
        {10, 0, 0, 10},
        {0, 2, 0, 10},
        {-10, 2, 0, 0},
        {-11, 2, -1, 4},
        {2, 1, 0, 6},
        {-5, 1, -1, 4},
        {-4, 1, 0, 0},
        {7, 1, -1, 4},
        {0, 3, -1, 4},
        {-1, 0, -1, 4},
        // Offsets that would overflow a 32-bit position are refused, not wrapped.
        {LONG_MAX, 1, -1, 4},
        {LONG_MIN, 1, -1, 4},
        {LONG_MIN, 2, -1, 4},
        {0x100000004L, 0, -1, 4},
    };
    for (const Case& c : cases) {
        auto file = MemoryWith("0123456789");
        ASSERT_EQ(file->Seek(4, 0), 0);
        EXPECT_EQ(file->Seek(c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(file->Tell(), c.position) << c.offset << " " << c.whence;
    }
}

TEST(MemFile, ReadCountsWholeItems) {
    auto file = MemoryWith("0123456789");
    char buffer[12] = {};
    // Three items of 4 bytes ask for 12 of the 10 bytes: all 10 are copied and the position
    // reaches the end, but only 2 whole items are counted.
    EXPECT_EQ(file->Read(buffer, 4, 3), 2);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(file->Tell(), 10);
    EXPECT_NE(file->Eof(), 0);
    EXPECT_EQ(file->Read(buffer, 1, 1), 0);
    file->Seek(0, 0);
    EXPECT_EQ(file->Read(buffer, 5, 2), 2);
    // An item size of 0 counts no items.
    EXPECT_EQ(file->Read(buffer, 0, 2), 0);
    // Sizes whose product leaves 64 bits read what is there and count no whole item.
    file->Seek(8, 0);
    EXPECT_EQ(file->Read(buffer, LONG_MAX, LONG_MAX), 0);
    EXPECT_EQ(file->Tell(), 10);
}

TEST(MemFile, GetcAndGets) {
    auto file = MemoryWith("a\r\nb");
    char line[10];
    // Gets keeps the line-end characters, taking "\r\n" together with its line.
    EXPECT_STREQ(file->Gets(line, 10), "a\r\n");
    EXPECT_STREQ(file->Gets(line, 10), "b");
    EXPECT_EQ(file->Gets(line, 10), nullptr);
    file->Seek(0, 0);
    // A size of 3 leaves room for two characters and the zero, so the line splits into "a\r" and
    // "\n"; a size of 1 leaves no room and gives null.
    EXPECT_STREQ(file->Gets(line, 3), "a\r");
    EXPECT_STREQ(file->Gets(line, 3), "\n");
    file->Seek(0, 0);
    EXPECT_EQ(file->Gets(line, 1), nullptr);
    auto reversed = MemoryWith("x\n\ry\n");
    // A '\n' followed by '\r' also counts as one line end.
    EXPECT_STREQ(reversed->Gets(line, 10), "x\n\r");
    EXPECT_STREQ(reversed->Gets(line, 10), "y\n");
    EXPECT_EQ(reversed->Getc(), -1);
    reversed->Seek(0, 0);
    EXPECT_EQ(reversed->Getc(), 'x');
    auto high = MemoryWith("\xff");
    // Getc returns bytes as unsigned values, so 0xFF is 255 and stays apart from the -1 at end of
    // file.
    EXPECT_EQ(high->Getc(), 255);
}

TEST(MemFile, GetTextEndsInAZero) {
    auto file = MemoryWith("abc");
    unsigned char* text = nullptr;
    long length = 0;
    file->GetText(&text, length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(text[3], 0);  // the resource reader hands the text to the lexer as a string
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "abc");
    EXPECT_EQ(file->Tell(), 3);
    delete[] text;
}

TEST(MemFile, WritingGrowsTheBuffer) {
    dmemfile_t file;
    const std::vector<char> data(2000, 'x');
    EXPECT_EQ(file.Write(data.data(), 2000, 1), 1);
    // Writing 2000 bytes past the 1024 reserved grows the buffer to 3040 at once, so the following
    // Putc fits without growing again.
    EXPECT_EQ(file.GetCapacity(), 3040);
    EXPECT_EQ(file.Putc('y'), 'y');
    EXPECT_EQ(file.GetCapacity(), 3040);
    EXPECT_EQ(file.GetLen(), 2001);

    dmemfile_t small;
    EXPECT_EQ(small.Write("ab", 1, 2), 2);
    EXPECT_EQ(small.GetCapacity(), 1024);
    std::vector<char> kilo(1022, 'k');
    EXPECT_EQ(small.Write(kilo.data(), 1, 1022), 1022);  // reaches the capacity: grows by 1024
    EXPECT_EQ(small.GetCapacity(), 2048);
    EXPECT_EQ(small.Write("", 1, 0), 0);

    // Byte by byte through Putc: every byte kept, and the growth does not stay linear.
    dmemfile_t bytes;
    // Each Putc returns the byte it wrote, taken here from the low 8 bits of i.
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(bytes.Putc(i & 0xFF), i & 0xFF);
    EXPECT_EQ(bytes.GetLen(), 100000);
    const auto* stored = static_cast<const unsigned char*>(bytes.GetMemPtr());
    // Sampling every 997th byte checks positions spread through the whole buffer.
    for (int i = 0; i < 100000; i += 997) EXPECT_EQ(stored[i], i & 0xFF);
    EXPECT_LT(bytes.GetCapacity(), 200000);
}

TEST(MemFile, WriteOverwritesAndExtends) {
    auto file = MemoryWith("abcdef");
    file->Seek(4, 0);
    // Writing three bytes at position 4 of six overwrites "ef" and extends the length to 7.
    EXPECT_EQ(file->Write("XYZ", 3, 1), 1);
    EXPECT_EQ(file->GetLen(), 7);
    file->Seek(1, 0);
    EXPECT_EQ(file->Putc('-'), '-');
    EXPECT_EQ(Contents(*file), "a-cdXYZ");
}

TEST(MemFile, WriteRefusesSizesBeyond32Bits) {
    dmemfile_t file;
    char byte = 'x';
    // Negative sizes or counts are refused.
    EXPECT_EQ(file.Write(&byte, -1, 1), 0);
    EXPECT_EQ(file.Write(&byte, 1, -1), 0);
    EXPECT_EQ(file.Write(&byte, 65536, 65536), 0);     // 2^32: wrapped to 0 in 32 bits
    EXPECT_EQ(file.Write(&byte, 0x10000001L, 16), 0);  // wrapped to 16 in 32 bits
    EXPECT_EQ(file.Write(&byte, LONG_MAX, 2), 0);
    file.Seek(0, 2);
    EXPECT_EQ(file.Write(&byte, 1, 1), 1);
    EXPECT_EQ(file.Write(&byte, INT_MAX, 1), 0);  // the end would pass 2^31 - 1
    // After the refusals only the single byte is stored, and the buffer has not grown past its
    // 1024 bytes.
    EXPECT_EQ(file.GetLen(), 1);
    EXPECT_EQ(file.GetCapacity(), 1024);
    EXPECT_EQ(file.Write(nullptr, 1, 1), 0);
}

TEST(MemFile, PutsWritesTheZeroToo) {
    dmemfile_t file;
    // Puts writes the string and its zero, 4 bytes for "abc", and returns 1; an empty string
    // writes nothing, not even the zero, and returns 0.
    EXPECT_EQ(file.Puts("abc"), 1);
    EXPECT_EQ(file.GetLen(), 4);
    EXPECT_EQ(file.Puts(""), 0);
    EXPECT_EQ(file.GetLen(), 4);
    EXPECT_EQ(static_cast<const char*>(file.GetMemPtr())[3], 0);
}

TEST(MemFile, CreatePartTable) {
    struct Case {
        long length;
        long offset;
        const char* contents;  // null: refused
    };
    // Each row is a length and an offset into ten bytes: 4 at 6 gives "6789", -1 at 0 the whole
    // file, and 0 at 10 an empty window at the end. Windows reaching past the end, negative
    // offsets, -1 at a nonzero offset and sums that would overflow are refused.
    const Case cases[] = {
        {4, 6, "6789"},         {-1, 0, "0123456789"},  {-1, 1, nullptr}, {0, 10, ""},
        {5, 6, nullptr},        {-2, 0, nullptr},       {1, -1, nullptr}, {1, 11, nullptr},
        {LONG_MAX, 1, nullptr}, {1, LONG_MAX, nullptr},
    };
    auto file = MemoryWith("0123456789");
    for (const Case& c : cases) {
        std::unique_ptr<file_t> part(file->create_part("part", c.length, c.offset));
        if (!c.contents) {
            EXPECT_EQ(part, nullptr) << c.length << " " << c.offset;
            continue;
        }
        ASSERT_NE(part, nullptr) << c.length << " " << c.offset;
        if (*c.contents) {
            EXPECT_STREQ(part->GetName(), "part");  // an empty file keeps no name
        }
        EXPECT_EQ(Contents(*part), c.contents);
    }
    // A window reads the buffer in place and cannot write it.
    std::unique_ptr<file_t> part(file->create_part("part", 4, 6));
    // The window points into the parent's buffer at offset 6 rather than holding a copy.
    EXPECT_EQ(part->GetMemPtr(), static_cast<unsigned char*>(file->GetMemPtr()) + 6);
    EXPECT_EQ(part->Putc('x'), 0);
    EXPECT_EQ(part->Puts("x"), 0);
    EXPECT_EQ(part->Write("x", 1, 1), 0);
    EXPECT_EQ(part->GetLen(), 4);
    part.reset();
    EXPECT_EQ(Contents(*file), "0123456789");  // the window never frees the buffer
}

// A target that takes a write only when told to.
class Target : public file_t {
public:
    long Write(const void* data, long size, long count) override {
        // Each call records its byte count, so a test can see how many Write calls a copy took.
        calls.push_back(size * count);
        // Refusing returns 0 items, the count of a failed write.
        if (!accept) return 0;
        bytes.append(static_cast<const char*>(data), static_cast<size_t>(size * count));
        return count;
    }
    std::vector<long> calls;
    std::string bytes;
    bool accept = true;
};

TEST(MemFile, WriteToFileInOneWrite) {
    auto file = MemoryWith("0123456789");
    file->Seek(2, 0);
    Target target;
    // WriteToFile copies from the current position in a single Write: 3 bytes from position 2,
    // then -1 for the other 5 up to the end.
    EXPECT_EQ(file->WriteToFile(&target, 3), 3);
    EXPECT_EQ(target.bytes, "234");
    EXPECT_EQ(file->WriteToFile(&target, -1), 5);
    EXPECT_EQ(target.bytes, "23456789");
    EXPECT_EQ(target.calls, (std::vector<long>{3, 5}));
    // At the end nothing is left, and 0 is returned.
    EXPECT_EQ(file->WriteToFile(&target, -1), 0);
    file->Seek(8, 0);
    EXPECT_EQ(file->WriteToFile(&target, 100), 2);  // never past the end
    file->Seek(0, 0);
    target.accept = false;
    EXPECT_EQ(file->WriteToFile(&target, 4), 0);
    // When the target refuses, 0 is returned and the position still moves past the four bytes.
    EXPECT_EQ(file->Tell(), 4);
}

TEST(MemFile, OpenReadLoadsADiskFile) {
    TempDir dir;
    WriteText(dir.file("level.lvx"), "line one\r\nline two");
    dmemfile_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("level.lvx").c_str()));
    // OpenRead loads the whole file into a buffer sized to exactly its 18 bytes, not the 1024
    // reserved for a new file.
    EXPECT_EQ(file.GetLen(), 18);
    EXPECT_EQ(file.GetCapacity(), 18);
    EXPECT_EQ(std::string(file.GetName()), dir.file("level.lvx"));
    // The datum holds the disk file's time, so it is not zero.
    EXPECT_NE(file.GetDatum()->dwLowDateTime | file.GetDatum()->dwHighDateTime, 0u);
    char line[32];
    EXPECT_STREQ(file.Gets(line, sizeof line), "line one\r\n");
    // Contents still returns the whole text after Gets moved the position.
    EXPECT_EQ(Contents(file), "line one\r\nline two");

    WriteText(dir.file("empty.txt"), "");
    // An empty disk file is refused and leaves the file closed, with no length, no buffer and an
    // empty name.
    EXPECT_FALSE(file.OpenRead(dir.file("empty.txt").c_str()));
    EXPECT_EQ(file.GetLen(), 0);
    EXPECT_EQ(file.GetMemPtr(), nullptr);
    EXPECT_STREQ(file.GetName(), "");
    EXPECT_FALSE(file.OpenRead(dir.file("missing.txt").c_str()));
    // A closed memory file can be written again.
    EXPECT_EQ(file.Write("ab", 2, 1), 1);
    EXPECT_EQ(Contents(file), "ab");
}

TEST(MemFile, CloseEmptiesTheFile) {
    auto file = MemoryWith("abc");
    file->Close();
    EXPECT_EQ(file->GetLen(), 0);
    EXPECT_EQ(file->Tell(), 0);
    // Close frees the buffer, so the capacity is 0, unlike the 1024 of a new file.
    EXPECT_EQ(file->GetCapacity(), 0);
    EXPECT_EQ(file->GetMemPtr(), nullptr);
}

TEST(MemFile, StreamGivenBySetFpIsNeverClosed) {
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
        dmemfile_t file;
        // A stream handed over by SetFp stays the caller's: neither Close nor the destructor
        // closes it, and the test closes it itself.
        file.SetFp(stream);
        file.Close();
    }
    EXPECT_EQ(std::fputc('x', stream), 'x');  // still open
    std::fclose(stream);
}

TEST(SMemFile, OwnedZeroFilledBuffer) {
    // The size constructor allocates that many zero bytes, which belong to the file, and the file
    // refuses every write.
    smemfile_t file(5);
    EXPECT_EQ(file.GetLen(), 5);
    EXPECT_EQ(Contents(file), std::string(5, '\0'));
    EXPECT_EQ(file.Putc('x'), 0);
    EXPECT_EQ(file.Puts("x"), 0);
    EXPECT_EQ(file.Write("x", 1, 1), 0);
    EXPECT_EQ(file.GetLen(), 5);

    smemfile_t none;
    EXPECT_EQ(none.GetLen(), 0);
    EXPECT_EQ(none.GetMemPtr(), nullptr);
    // A negative size gives an empty file, as the default constructor does.
    smemfile_t negative(-4);
    EXPECT_EQ(negative.GetLen(), 0);
}

TEST(SMemFile, KeptBufferStaysTheCallers) {
    unsigned char data[] = {'a', 'b', 'c'};
    {
        // The last argument true keeps the buffer the caller's: the file reads it in place and
        // does not free it.
        smemfile_t file("entry", data, 3, true);
        EXPECT_STREQ(file.GetName(), "entry");
        EXPECT_EQ(file.GetMemPtr(), data);
        EXPECT_EQ(file.Getc(), 'a');
        EXPECT_TRUE(file.KeepsBuffer());
        // Close drops the pointer without freeing the array.
        file.Close();
        EXPECT_EQ(file.GetMemPtr(), nullptr);
    }
    { smemfile_t file("entry", data, 3, true); }
    EXPECT_EQ(data[0], 'a');  // under the address sanitizer, a free of this array would fail here
}

TEST(SMemFile, AdoptedBufferIsFreedOnce) {
    auto* owned = new unsigned char[4]{'d', 'a', 't', 'a'};
    {
        // With false the file takes over the new[] buffer and frees it when destroyed, and a
        // window into it reads bytes 1 and 2, "at".
        smemfile_t file("entry", owned, 4, false);
        EXPECT_EQ(Contents(file), "data");
        std::unique_ptr<file_t> part(file.create_part("p", 2, 1));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(Contents(*part), "at");
    }
    // Refused data handed over to be freed is freed, not leaked.
    smemfile_t refused("entry", new unsigned char[2], 0, false);
    EXPECT_EQ(refused.GetLen(), 0);
    // Null data gives an empty file whatever length is passed.
    smemfile_t null_data("entry", nullptr, 4, false);
    EXPECT_EQ(null_data.GetLen(), 0);
}

TEST(SMemFile, OpenReadTakesItsOwnBuffer) {
    TempDir dir;
    WriteText(dir.file("a.txt"), "disk");
    unsigned char data[] = {'k', 'e', 'p', 't'};
    smemfile_t file("kept", data, 4, true);
    // OpenRead replaces a kept buffer with one the file loads and owns, so KeepsBuffer turns false
    // and the caller's array stays as it was.
    ASSERT_TRUE(file.OpenRead(dir.file("a.txt").c_str()));
    EXPECT_FALSE(file.KeepsBuffer());
    EXPECT_EQ(Contents(file), "disk");
    EXPECT_EQ(data[0], 'k');
}

}  // namespace
