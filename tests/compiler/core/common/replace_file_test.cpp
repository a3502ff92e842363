#include "compiler/core/common/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/write_gate.h"
#include "compiler/core/lvc/lvc_file.h"

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ReplaceFile, WritesANewFile) {
    testing_support::TempDir dir;
    std::string target = dir.file("level.lvc");
    ASSERT_TRUE(ReplaceFileContents(target, "LVC6", 4));
    EXPECT_EQ(testing_support::ReadText(target), "LVC6");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ReplaceFile, ReplacesOnlyWhenComplete) {
    testing_support::TempDir dir;
    std::string target = dir.file("level.lvc");
    testing_support::WriteText(target, "old contents");
    chmod(target.c_str(), 0640);

    // A writer that fails leaves the old file and no temporary file.
    EXPECT_FALSE(ReplaceFileWith(target, [](std::FILE* stream) {
        std::fputs("half", stream);
        return false;
    }));
    EXPECT_EQ(testing_support::ReadText(target), "old contents");
    EXPECT_EQ(dir.EntryCount(), 1u);

    // An abandoned write likewise.
    {
        ReplaceFile file(target);
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(std::filesystem::path(file.TempPath()).parent_path(), dir.path());
        std::fputs("abandoned", file.Stream());
        EXPECT_EQ(dir.EntryCount(), 2u);
    }
    EXPECT_EQ(testing_support::ReadText(target), "old contents");
    EXPECT_EQ(dir.EntryCount(), 1u);

    // A complete write replaces it and keeps its permission bits.
    ReplaceFile file(target);
    ASSERT_TRUE(file.Open());
    std::fputs("new", file.Stream());
    // The old file is still whole while the new one is written.
    EXPECT_EQ(testing_support::ReadText(target), "old contents");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_EQ(testing_support::ReadText(target), "new");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ReplaceFile, FailsCleanlyWhenTheFolderIsMissing) {
    testing_support::TempDir dir;
    std::string target = dir.file("no/such/folder/level.lvc");
    EXPECT_FALSE(ReplaceFileContents(target, "x", 1));
    ReplaceFile file(target);
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.Commit());
}

TEST(ReplaceFile, FailsCleanlyWhenTheTargetIsAFolder) {
    testing_support::TempDir dir;
    std::string target = dir.file("folder");
    std::filesystem::create_directory(target);
    std::filesystem::create_directory(target + "/inside");
    EXPECT_FALSE(ReplaceFileContents(target, "x", 1));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(dir.EntryCount(), 1u);
}

}  // namespace

// A run that is given up closes the write gate: the temporary being written
// goes at once, its commit fails without touching the target, and no new
// file is made until the gate opens again.
TEST(ReplaceFile, AClosedGateRemovesTheWriteInFlightAndMakesNoFile) {
    testing_support::TempDir dir;
    std::string target = dir.file("level.lvc");
    testing_support::WriteText(target, "old contents");

    ReplaceFile file(target);
    ASSERT_TRUE(file.Open());
    std::fputs("half a level", file.Stream());
    write_gate::Close();
    EXPECT_EQ(dir.EntryCount(), 1u) << "the temporary stayed";
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_FALSE(ReplaceFileContents(target, "new", 3));
    LvcFile missing(dir.file("other.lvc").c_str());
    EXPECT_EQ(RunCatchingCriticalError([&] { missing.Open(); }), 1);
    write_gate::Open();

    EXPECT_EQ(testing_support::ReadText(target), "old contents");
    EXPECT_EQ(dir.EntryCount(), 1u);
    EXPECT_TRUE(ReplaceFileContents(target, "new", 3));
    EXPECT_EQ(testing_support::ReadText(target), "new");
}
