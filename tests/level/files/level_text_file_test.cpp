/*
 * Tests CLevelTextFile, which gathers text and puts it at the target path only on Commit. Print
 * and Write convert each LF to CRLF, and Written counts the text before conversion. Commit can
 * move the previous file aside as a backup and keeps the target's permissions. It fails, leaving
 * the old file and no stray file, when any write failed or the target became a folder. A file
 * destroyed without Commit leaves the target as it was. SetStreamOpener is a global hook for how
 * the stream is opened, and OpenerScope restores the default.
 */
#include "level/files/level_text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

// The names in the folder, sorted.
std::string Listing(const TempDir& dir) {
    // Listing shows exactly which files a commit left behind, temporary ones included.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += n + ";";
    return out;
}

// The opener is static state, so restoring it in a destructor keeps a failing test from affecting
// later ones.
class OpenerScope {
public:
    explicit OpenerScope(CLevelTextFile::StreamOpener opener) { CLevelTextFile::SetStreamOpener(opener); }
    ~OpenerScope() { CLevelTextFile::SetStreamOpener(nullptr); }
};

TEST(LevelTextFile, WritesCrLfLineEndsOnlyOnCommit) {
    TempDir dir;
    const std::string path = dir.file("a.lvx");
    CLevelTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Print("blocks %d\n", 3);
    file.Write("x\n\ny");
    EXPECT_FALSE(std::filesystem::exists(path));
    // "blocks 3\n" is 9 characters and "x\n\ny" is 4, making 13. Line ends are not yet doubled.
    EXPECT_EQ(file.Written(), 13);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadText(path), "blocks 3\r\nx\r\n\r\ny");
    EXPECT_EQ(Listing(dir), "a.lvx;");
}

TEST(LevelTextFile, LongFormattedTextIsWrittenWhole) {
    TempDir dir;
    const std::string path = dir.file("long.txt");
    const std::string word(2000, 'w');
    CLevelTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // The formatted text is 2003 characters and must come out uncut.
    file.Print("<%s>\n", word.c_str());
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadText(path), "<" + word + ">\r\n");
}

TEST(LevelTextFile, CommitKeepsThePreviousFileAsBackup) {
    TempDir dir;
    const std::string path = dir.file("level.lvx"), backup = dir.file("level.bak");
    WriteText(path, "old");
    WriteText(backup, "older");
    CLevelTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Write("new");
    ASSERT_TRUE(file.Commit(backup.c_str()));
    EXPECT_EQ(ReadText(path), "new");
    // The old content moves into the backup, replacing what the backup held.
    EXPECT_EQ(ReadText(backup), "old");
    EXPECT_EQ(Listing(dir), "level.bak;level.lvx;");
}

TEST(LevelTextFile, WithoutAPreviousFileTheBackupStaysAsItWas) {
    TempDir dir;
    const std::string path = dir.file("level.lvx"), backup = dir.file("level.bak");
    WriteText(backup, "older");
    CLevelTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Write("new");
    ASSERT_TRUE(file.Commit(backup.c_str()));
    // With no previous file there is nothing to move, so the backup keeps its content.
    EXPECT_EQ(ReadText(backup), "older");
}

TEST(LevelTextFile, ReplacingKeepsTheFilesPermissions) {
    TempDir dir;
    const std::string path = dir.file("level.lvx");
    WriteText(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    CLevelTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Write("new");
    ASSERT_TRUE(file.Commit());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A folder made at the target while the file was being written is neither
// moved aside as the backup nor replaced.
TEST(LevelTextFile, AFolderThatAppearsAtTheTargetStays) {
    TempDir dir;
    const std::string path = dir.file("level.lvx");
    CLevelTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Write("new");
    // The folder appears after Open and before Commit.
    std::filesystem::create_directories(dir.file("level.lvx/inside"));
    // The commit fails and no backup is made.
    EXPECT_FALSE(file.Commit(dir.file("level.bak").c_str()));
    EXPECT_EQ(Listing(dir), "level.lvx;");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("level.lvx/inside")));
}

TEST(LevelTextFile, DiscardLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("level.lvx");
    WriteText(path, "old");
    {
        CLevelTextFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        file.Write("half");
    }
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(Listing(dir), "level.lvx;");
}

TEST(LevelTextFile, AMissingFolderCannotBeOpened) {
    TempDir dir;
    CLevelTextFile file;
    EXPECT_FALSE(file.Open(dir.file("no/such/level.lvx").c_str()));
    // An empty path and a null path are refused too.
    EXPECT_FALSE(file.Open(""));
    EXPECT_FALSE(file.Open(nullptr));
    // The failure stays recorded, so Commit refuses.
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.Commit());
}

TEST(LevelTextFile, AFullDiskFailsTheCommitAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("level.lvx"), backup = dir.file("level.bak");
    WriteText(path, "old");
    WriteText(backup, "older");
    // Small writes fail only when the buffer is flushed, large ones at once.
    for (size_t size : {size_t(10), size_t(100000)}) {
        // The opener is set anew each round. Writes to /dev/full fail for lack of space.
        OpenerScope full([](const char*) { return std::fopen("/dev/full", "wb"); });
        CLevelTextFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        file.Write(std::string(size, 'x'));
        EXPECT_FALSE(file.Commit(backup.c_str())) << size;
        EXPECT_EQ(ReadText(path), "old");
        // A failed commit touches neither the target nor the backup.
        EXPECT_EQ(ReadText(backup), "older");
        EXPECT_EQ(Listing(dir), "level.bak;level.lvx;");
    }
}

TEST(LevelTextFile, AStreamThatFillsUpFailsEveryLaterWrite) {
    // A lambda without captures converts to the opener's function pointer, so the buffer has to be
    // static rather than captured.
    static char buffer[64];
    OpenerScope small([](const char*) {
        // A 64-byte memory stream with no buffering, so a write that overflows it fails at once.
        FILE* f = ::fmemopen(buffer, sizeof buffer, "w");
        std::setvbuf(f, nullptr, _IONBF, 0);
        return f;
    });
    TempDir dir;
    CLevelTextFile file;
    ASSERT_TRUE(file.Open(dir.file("x.lvx").c_str()));
    // 40 bytes fit.
    file.Write(std::string(40, 'a'));
    EXPECT_FALSE(file.Failed());
    // 80 bytes do not, and the failure sticks.
    file.Write(std::string(40, 'b'));
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.Commit());
    // Nothing is put at the target.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.lvx")));
}

}  // namespace
