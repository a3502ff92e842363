/*
 * Exercises file_t, a wrapper around a C stream that opens files for reading or writing, reports
 * name, length and file time, and copies its remaining contents into another file_t. Most cases
 * use real files in a TempDir, written and read back with the support helpers. RecordingFile
 * overrides Write to log every request and to accept only a limited number of bytes, so
 * WriteToFile's chunking and its stop on a short write become visible. The cases cover the closed
 * state, case-insensitive path lookup, the 255-character name limit, the stream primitives and
 * copying.
 */
#include "library/file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

// A target that records the Write calls it receives and accepts at most `room` bytes in total.
class RecordingFile : public file_t {
public:
    // Logs the requested byte total, keeps at most `room` bytes and returns whole items accepted.
    // For example, size 1 and count 1024 with room 700 logs 1024, appends 700 bytes, drops room to
    // 0 and returns 700.
    long Write(const void* data, long size, long count) override {
        calls.push_back(size * count);
        const long n = std::min(size * count, room);
        bytes.append(static_cast<const char*>(data), static_cast<size_t>(n));
        room -= n;
        return n / size;
    }
    // One entry per Write call: size times count as requested, before `room` is applied.
    std::vector<long> calls;
    std::string bytes;
    // The default is 1073741824 bytes, far more than any test writes, so only tests that lower it
    // see short writes.
    long room = 1L << 30;
};

// Builds n bytes cycling through a..z, so Pattern(28) is "abc...zab". Chunks that are lost,
// repeated or reordered therefore show up when the copy is compared with the source.
std::string Pattern(size_t n) {
    std::string text(n, 0);
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(File, NewFileIsClosed) {
    file_t file;
    // A default object has an empty name, zero length, IsLodEntry true and no memory pointer.
    EXPECT_STREQ(file.GetName(), "");
    EXPECT_EQ(file.GetLen(), 0);
    EXPECT_TRUE(file.IsLodEntry());
    EXPECT_EQ(file.GetMemPtr(), nullptr);
    // Operations on a closed file fail instead of touching a null stream.
    EXPECT_EQ(file.Getc(), -1);
    EXPECT_EQ(file.Putc('x'), -1);
    EXPECT_EQ(file.Seek(0, 0), -1);
    EXPECT_EQ(file.Tell(), -1);
    // A closed file reports end-of-file as nonzero, not 0.
    EXPECT_NE(file.Eof(), 0);
    char line[8];
    EXPECT_EQ(file.Gets(line, sizeof line), nullptr);
    EXPECT_EQ(file.Read(line, 1, 4), 0);
    EXPECT_EQ(file.Write("ab", 1, 2), 0);
    // Only the sign of the result is checked, so any negative value counts as failure.
    EXPECT_LT(file.Puts("ab"), 0);
}

TEST(File, OpenReadTakesLengthAndTime) {
    TempDir dir;
    WriteText(dir.file("a.txt"), "hello");
    // The time is stamped on disk before opening, so OpenRead must pick it up for GetDatum. The
    // two words are the low and high halves of a FILETIME.
    FILETIME when;
    when.dwLowDateTime = 0xd4dfb580;
    when.dwHighDateTime = 0x01c0a22e;
    ASSERT_TRUE(file_t::set_file_time(dir.file("a.txt").c_str(), &when));

    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("a.txt").c_str()));
    EXPECT_STREQ(file.GetName(), dir.file("a.txt").c_str());
    EXPECT_EQ(file.GetLen(), 5);
    EXPECT_FALSE(file.IsLodEntry());
    EXPECT_EQ(file.GetDatum()->dwLowDateTime, when.dwLowDateTime);
    EXPECT_EQ(file.GetDatum()->dwHighDateTime, when.dwHighDateTime);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.Getc(), 'h');
    // Close returns the object to the state of a new one: empty name, zero length, IsLodEntry
    // true.
    file.Close();
    EXPECT_STREQ(file.GetName(), "");
    EXPECT_EQ(file.GetLen(), 0);
    EXPECT_TRUE(file.IsLodEntry());
}

TEST(File, OpenReadOfMissingFileLeavesItClosed) {
    TempDir dir;
    WriteText(dir.file("a.txt"), "hello");
    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("a.txt").c_str()));
    // A failed open on an object that already holds a file leaves it closed, not still on the
    // earlier file.
    EXPECT_FALSE(file.OpenRead(dir.file("missing.txt").c_str()));
    EXPECT_STREQ(file.GetName(), "");
    EXPECT_EQ(file.GetLen(), 0);
    EXPECT_TRUE(file.IsLodEntry());
    // A null path is refused outright.
    EXPECT_FALSE(file.OpenRead(nullptr));
    // A folder is not a file.
    EXPECT_FALSE(file.OpenRead(dir.path().string().c_str()));
}

TEST(File, MixedCaseNameOpensTheFile) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "sub");
    WriteText(dir.file("sub/file.txt"), "found");
    file_t file;
    // The file exists only as lower-case "sub/file.txt". Backslashes and a different case must
    // still resolve to it.
    ASSERT_TRUE(file.OpenRead((dir.path().string() + "\\SUB\\File.TXT").c_str()));
    EXPECT_EQ(file.GetLen(), 5);
    // The name keeps the spelling it was opened with.
    EXPECT_STREQ(file.GetName(), (dir.path().string() + "\\SUB\\File.TXT").c_str());

    // Writing through another spelling replaces the existing file instead of adding a second one.
    file_t out;
    // Forward slashes with yet another case mix resolve to the same entry on disk.
    ASSERT_TRUE(out.OpenWrite((dir.path().string() + "/Sub/FILE.txt").c_str()));
    EXPECT_GE(out.Puts("new"), 0);
    out.Close();
    EXPECT_EQ(ReadText(dir.file("sub/file.txt")), "new");
}

TEST(File, SystemPathIsThePathAnOpenUses) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "sub");
    WriteText(dir.file("sub/file.txt"), "found");
    const std::string base = dir.path().string();
    // SystemPath returns each existing component with its spelling on disk, which is the path
    // OpenRead and OpenWrite end up using.
    EXPECT_EQ(file_t::SystemPath((base + "\\SUB\\File.TXT").c_str()), dir.file("sub/file.txt"));
    // What is not there is kept as written, for a file about to be made.
    EXPECT_EQ(file_t::SystemPath((base + "\\Sub\\New.txt").c_str()), dir.file("sub/New.txt"));
    // A null path gives an empty string, not a crash.
    EXPECT_EQ(file_t::SystemPath(nullptr), "");
}

TEST(File, PathLongerThanTheNameFieldIsRefused) {
    TempDir dir;
    // A real file whose name is the first 255 characters of the long path: it must not be opened.
    std::string base = dir.path().string() + "/";
    // Pads the directory path with 'n' up to exactly 255 characters. This needs the temporary
    // directory's path to be shorter than that.
    const std::string cut = base + std::string(255 - base.size(), 'n');
    WriteText(cut, "wrong file");
    const std::string long_path = cut + "-more";
    ASSERT_GT(long_path.size(), 255u);

    file_t file;
    // The long path is refused rather than cut to 255 characters, which would open "wrong file"
    // instead.
    EXPECT_FALSE(file.OpenRead(long_path.c_str()));
    EXPECT_STREQ(file.GetName(), "");
    EXPECT_FALSE(file.OpenWrite(long_path.c_str()));
    // A refused OpenWrite creates nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(long_path));
    // A path of exactly 255 characters is fine.
    ASSERT_TRUE(file.OpenRead(cut.c_str()));
    EXPECT_EQ(std::strlen(file.GetName()), 255u);
}

TEST(File, StreamConstructorKeepsAtMost256Characters) {
    TempDir dir;
    WriteText(dir.file("s.bin"), "abc");
    FILE* stream = std::fopen(dir.file("s.bin").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    const std::string long_name(300, 'q');
    // The name is cut to 256 characters (300 in, 256 kept), while the given stream and length are
    // used as passed. The fourth argument is not inspected here.
    file_t file(long_name.c_str(), stream, 3, 99);
    EXPECT_EQ(std::strlen(file.GetName()), 256u);
    EXPECT_EQ(file.GetLen(), 3);
    EXPECT_EQ(file.Getc(), 'a');
    // The destructor closes the stream (LeakSanitizer would report it otherwise).
}

TEST(File, OpenWriteTruncatesAndWrites) {
    TempDir dir;
    WriteText(dir.file("w.txt"), "old contents");
    file_t file;
    ASSERT_TRUE(file.OpenWrite(dir.file("w.txt").c_str()));
    // The 12 old bytes are gone as soon as the file is opened for writing.
    EXPECT_EQ(file.GetLen(), 0);
    EXPECT_EQ(file.Putc('A'), 'A');
    EXPECT_GE(file.Puts("bc"), 0);
    EXPECT_EQ(file.Write("def", 1, 3), 3);
    // Size 2 and count 2 write the four bytes "ghij" and return 2 items. The running total is
    // 1+2+3+4 = 10 bytes, hence Tell gives 10.
    EXPECT_EQ(file.Write("ghij", 2, 2), 2);
    EXPECT_EQ(file.Tell(), 10);
    file.Close();
    EXPECT_EQ(ReadText(dir.file("w.txt")), "Abcdefghij");
    // OpenWrite does not create missing folders.
    EXPECT_FALSE(file.OpenWrite(dir.file("no/such/folder/x").c_str()));
}

TEST(File, EofOnlyAfterAFailedRead) {
    TempDir dir;
    WriteText(dir.file("e.txt"), "xy");
    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("e.txt").c_str()));
    EXPECT_EQ(file.Eof(), 0);
    EXPECT_EQ(file.Getc(), 'x');
    EXPECT_EQ(file.Getc(), 'y');
    EXPECT_EQ(file.Eof(), 0);
    // As with feof, the end flag is set only by the read that fails, not by the one that takes the
    // last byte.
    EXPECT_EQ(file.Getc(), -1);
    EXPECT_NE(file.Eof(), 0);
}

TEST(File, GetTextOfEmptyAndShortFiles) {
    TempDir dir;
    WriteText(dir.file("empty"), "");
    testing_support::WriteBytes(dir.file("three"), {'a', 0, 'b'});

    file_t file;
    // Both outputs start with junk, so the test proves GetText overwrites them even for an empty
    // file.
    unsigned char* text = reinterpret_cast<unsigned char*>(1);
    long length = 7;
    ASSERT_TRUE(file.OpenRead(dir.file("empty").c_str()));
    file.GetText(&text, length);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0);

    ASSERT_TRUE(file.OpenRead(dir.file("three").c_str()));
    EXPECT_EQ(file.Getc(), 'a');  // GetText reads from the start whatever the position
    file.GetText(&text, length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 3);
    // Four bytes are compared: the three file bytes, with their embedded zero, plus a zero GetText
    // adds after the data. memcmp is needed because a string compare would stop at the embedded
    // zero.
    EXPECT_EQ(std::memcmp(text, "a\0b\0", 4), 0);
    // The caller owns the buffer and frees it with delete[].
    delete[] text;
    // The stream is left at the end.
    EXPECT_EQ(file.Tell(), 3);

    file.Close();
    // On a closed file GetText clears both outputs.
    file.GetText(&text, length);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(File, SeekTellGetsAndRead) {
    TempDir dir;
    WriteText(dir.file("lines"), "one\r\ntwo\nthree");
    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("lines").c_str()));
    char line[32];
    // Gets keeps the line end, "\r\n" included, as fgets does.
    ASSERT_NE(file.Gets(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "one\r\n");
    // A buffer of 3 holds two characters plus the terminator, so only "tw" is read.
    ASSERT_NE(file.Gets(line, 3), nullptr);
    EXPECT_STREQ(line, "tw");
    // Whence 2 counts from the end. The file has 5+4+5 = 14 bytes, so -5 lands on 9, the start of
    // "three".
    EXPECT_EQ(file.Seek(-5, 2), 0);
    EXPECT_EQ(file.Tell(), 9);
    ASSERT_NE(file.Gets(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "three");
    EXPECT_EQ(file.Gets(line, sizeof line), nullptr);

    // Absolute 1, then 2 more relative to that, gives offset 3, which is the '\r' of "one\r\n".
    EXPECT_EQ(file.Seek(1, 0), 0);
    EXPECT_EQ(file.Seek(2, 1), 0);
    EXPECT_EQ(file.Getc(), '\r');
    // An unknown whence is rejected with -1.
    EXPECT_EQ(file.Seek(0, 7), -1);

    EXPECT_EQ(file.Seek(0, 0), 0);
    char buffer[16] = {};
    // Whole items only: 15 bytes hold three items of 4.
    EXPECT_EQ(file.Read(buffer, 4, 10), 3);
    // An item size of zero reads nothing and returns 0.
    EXPECT_EQ(file.Read(buffer, 0, 10), 0);
}

TEST(File, WriteToFileCopiesInChunksOf1024) {
    TempDir dir;
    const std::string data = Pattern(3000);
    WriteText(dir.file("big"), data);
    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("big").c_str()));
    RecordingFile target;
    // -1 means everything from the current position: 3000 = 1024 + 1024 + 952.
    EXPECT_EQ(file.WriteToFile(&target, -1), 3000);
    EXPECT_EQ(target.calls, (std::vector<long>{1024, 1024, 952}));
    EXPECT_EQ(target.bytes, data);
    // At the end of the source nothing is copied and Write is never called.
    EXPECT_EQ(file.WriteToFile(&target, -1), 0);
    EXPECT_EQ(target.calls.size(), 3u);
}

TEST(File, WriteToFileCountsAndStopsOnShortWrites) {
    TempDir dir;
    WriteText(dir.file("big"), Pattern(3000));
    file_t file;
    ASSERT_TRUE(file.OpenRead(dir.file("big").c_str()));
    RecordingFile target;
    // A count of zero copies nothing.
    EXPECT_EQ(file.WriteToFile(&target, 0), 0);
    // 1500 = 1024 + 476: the last chunk is shortened to the requested count.
    EXPECT_EQ(file.WriteToFile(&target, 1500), 1500);
    EXPECT_EQ(target.calls, (std::vector<long>{1024, 476}));
    // The rest is what the first call left.
    RecordingFile short_target;
    short_target.room = 700;
    // 1500 bytes remain. The first chunk asks for 1024, the target takes 700, and the copy stops
    // there without a second call.
    EXPECT_EQ(file.WriteToFile(&short_target, -1), 700);
    EXPECT_EQ(short_target.calls, (std::vector<long>{1024}));
    // A null target copies nothing and returns 0.
    EXPECT_EQ(file.WriteToFile(nullptr, -1), 0);
}

TEST(File, WriteToFileIntoADiskFile) {
    TempDir dir;
    const std::string data = Pattern(2500);
    WriteText(dir.file("src"), data);
    file_t source, target;
    ASSERT_TRUE(source.OpenRead(dir.file("src").c_str()));
    ASSERT_TRUE(target.OpenWrite(dir.file("dst").c_str()));
    // The target's own Write puts the chunks into a real file.
    EXPECT_EQ(source.WriteToFile(&target, -1), 2500);
    target.Close();
    EXPECT_EQ(ReadText(dir.file("dst")), data);
}

}  // namespace
