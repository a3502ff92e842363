/*
 * Tests the static file_t helpers against a real temporary folder: resolving relative paths
 * against the current folder, finding folders and files by case-insensitive names and wildcards,
 * creating nested folders, and reading and writing modification times as FILETIME values.
 * CurrentFolder sets the working folder for the checks that use relative names, and
 * ConvertFileTime turns a FILETIME into display text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "library/file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::CurrentFolder;

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(FileSystem, AbsPathTable) {
    TempDir dir;
    fs::create_directories(dir.path() / "a" / "b" / "c");
    // canonical gives the root in the same resolved form as the current folder that AbsPath starts
    // from, so the expected strings match.
    const std::string root = fs::canonical(dir.path()).string();
    CurrentFolder here(root + "/a/b/c");
    struct Case {
        const char* path;
        std::string expected;
    };
    // Each leading "../" or "..\\" removes one folder from the current one; from /a/b/c,
    // "..\\..\\x.txt" gives /a/x.txt. Absolute paths with either separator come back unchanged.
    const Case cases[] = {
        {"..\\..\\x.txt", root + "/a/x.txt"},
        {"../x.txt", root + "/a/b/x.txt"},
        {"x.txt", root + "/a/b/c/x.txt"},
        {".\\x", root + "/a/b/c/.\\x"},  // a leading . is not resolved
        {"..", root + "/a/b/c/.."},      // only "../" counts as a level up
        {"/abs/y", "/abs/y"},
        {"\\abs\\y", "\\abs\\y"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_t::AbsPath(c.path), c.expected) << c.path;
    EXPECT_EQ(file_t::AbsPath(nullptr), "");
}

TEST(FileSystem, AbsPathStopsAtTheRoot) {
    CurrentFolder here("/");
    EXPECT_EQ(file_t::AbsPath("x"), "/x");
    // Levels above the root are ignored instead of failing.
    EXPECT_EQ(file_t::AbsPath("../../x"), "/x");
}

TEST(FileSystem, DirExist) {
    TempDir dir;
    fs::create_directories(dir.path() / "Folder");
    WriteText(dir.file("file.txt"), "x");
    // Folder names are found without regard to case and a trailing slash is accepted.
    EXPECT_TRUE(file_t::DirExist(dir.file("Folder").c_str()));
    EXPECT_TRUE(file_t::DirExist(dir.file("FOLDER").c_str()));
    EXPECT_TRUE(file_t::DirExist((dir.file("folder") + "/").c_str()));
    EXPECT_FALSE(file_t::DirExist(dir.file("file.txt").c_str()));
    EXPECT_FALSE(file_t::DirExist(dir.file("missing").c_str()));
    EXPECT_FALSE(file_t::DirExist(""));
    EXPECT_FALSE(file_t::DirExist(nullptr));
    {
        CurrentFolder here(dir.path());
        // "." is not reported as a folder.
        EXPECT_FALSE(file_t::DirExist("."));
        EXPECT_TRUE(file_t::DirExist("Folder"));
    }
    // Wildcards match only folders: "F*" finds Folder, while "*.txt" matches just a file.
    EXPECT_TRUE(file_t::DirExist(dir.file("F*").c_str()));
    EXPECT_FALSE(file_t::DirExist(dir.file("*.txt").c_str()));
}

TEST(FileSystem, MakeDirCreatesEveryMissingLevel) {
    TempDir dir;
    const std::string base = dir.path().string();
    // Backslashes count as separators and every missing level is created.
    file_t::MakeDir((base + "\\a\\b\\c").c_str());
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b" / "c"));
    // Existing levels in another case are used, not doubled.
    file_t::MakeDir((base + "/A/B/d/").c_str());
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b" / "d"));
    EXPECT_FALSE(fs::exists(dir.path() / "A"));
    // An existing folder is left alone; a file in the way stops the creation.
    file_t::MakeDir((base + "/a").c_str());
    WriteText(dir.file("f"), "x");
    // The file "f" stands where a folder is needed, so "g" is not created.
    file_t::MakeDir((base + "/f/g").c_str());
    EXPECT_FALSE(fs::exists(dir.path() / "f" / "g"));
    {
        CurrentFolder here(dir.path());
        file_t::MakeDir("rel/x");
        file_t::MakeDir("z");
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "rel" / "x"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "z"));
    // Null and empty paths are accepted and do nothing.
    file_t::MakeDir(nullptr);
    file_t::MakeDir("");
}

TEST(FileSystem, FileExistFillsTheInfo) {
    TempDir dir;
    WriteText(dir.file("Data.BIN"), std::string(1234, 'x'));
    FILETIME when;
    when.dwLowDateTime = 0xd4dfb580;
    when.dwHighDateTime = 0x01c0a22e;
    // The time is set first so the value read back can be compared with it.
    ASSERT_TRUE(file_t::set_file_time(dir.file("Data.BIN").c_str(), &when));

    fileinfo_t info;
    ASSERT_TRUE(file_t::FileExist(dir.file("data.bin").c_str(), &info));
    // info.path holds the name as asked, in lower case, not the spelling on disk.
    EXPECT_STREQ(info.path, dir.file("data.bin").c_str());
    EXPECT_EQ(info.size_low, 1234u);
    EXPECT_EQ(info.size_high, 0u);
    EXPECT_EQ(info.write_time.dwLowDateTime, when.dwLowDateTime);
    EXPECT_EQ(info.write_time.dwHighDateTime, when.dwHighDateTime);

    EXPECT_TRUE(file_t::FileExist(dir.file("data.bin").c_str(), nullptr));
    // A folder also counts as existing.
    EXPECT_TRUE(file_t::FileExist(dir.path().string().c_str(), nullptr));  // folders too
    EXPECT_FALSE(file_t::FileExist(dir.file("other.bin").c_str(), &info));
    EXPECT_FALSE(file_t::FileExist(nullptr, &info));
}

TEST(FileSystem, FileExistSearchesWithWildcards) {
    TempDir dir;
    WriteText(dir.file("level1.lvx"), "x");
    fileinfo_t info;
    // With a wildcard the info is filled from the matching file.
    ASSERT_TRUE(file_t::FileExist(dir.file("*.LVX").c_str(), &info));
    EXPECT_EQ(info.size_low, 1u);
    EXPECT_TRUE(file_t::FileExist(dir.file("level?.lvx").c_str(), nullptr));
    EXPECT_FALSE(file_t::FileExist(dir.file("*.lvc").c_str(), nullptr));
}

TEST(FileSystem, FileExistCutsALongAbsolutePath) {
    TempDir dir;
    WriteText(dir.file("f"), "x");
    CurrentFolder here(dir.path());
    // A relative name that becomes longer than the field once made absolute.
    std::string relative;
    while (relative.size() < 300) relative += "./";
    // 150 "./" pairs plus "f" make a 301-character name; once made absolute it is longer than the
    // field, so info.path is cut to 259 characters.
    relative += "f";
    fileinfo_t info;
    ASSERT_TRUE(file_t::FileExist(relative.c_str(), &info));
    EXPECT_EQ(std::strlen(info.path), 259u);
}

TEST(FileSystem, FileTimesOnDisk) {
    TempDir dir;
    WriteText(dir.file("t"), "x");
    FILETIME when;
    when.dwLowDateTime = 0x12345678;
    when.dwHighDateTime = 0x01d00000;
    EXPECT_TRUE(file_t::set_file_time(dir.file("t").c_str(), &when));
    FILETIME read;
    // The file is found by "T" without regard to case, and a null output only checks that it
    // exists.
    EXPECT_TRUE(file_t::get_file_time(dir.file("T").c_str(), &read));
    EXPECT_EQ(read.dwLowDateTime, when.dwLowDateTime);
    EXPECT_EQ(read.dwHighDateTime, when.dwHighDateTime);
    EXPECT_TRUE(file_t::get_file_time(dir.file("t").c_str(), nullptr));

    // A missing file, a null time or a null path all fail.
    EXPECT_FALSE(file_t::set_file_time(dir.file("missing").c_str(), &when));
    EXPECT_FALSE(file_t::set_file_time(dir.file("t").c_str(), nullptr));
    EXPECT_FALSE(file_t::set_file_time(nullptr, &when));
    EXPECT_FALSE(file_t::get_file_time(dir.file("missing").c_str(), &read));
}

TEST(FileSystem, ConvertFileTime) {
    FILETIME time;
    time.dwLowDateTime = 0xd4dfb580;  // 1 March 2001 09:05:59
    time.dwHighDateTime = 0x01c0a22e;
    // The text is day.month.year, two spaces, then hours:minutes; seconds are dropped.
    EXPECT_EQ(file_t::ConvertFileTime(&time), "01.03.2001  09:05");
    time = plat::FileTimeFromCivil({1999, 12, 31, 23, 59, 59});
    EXPECT_EQ(file_t::ConvertFileTime(&time), "31.12.1999  23:59");
    // A null time gives an empty string.
    EXPECT_EQ(file_t::ConvertFileTime(nullptr), "");
}

}  // namespace
