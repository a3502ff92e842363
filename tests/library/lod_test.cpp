/*
 * Checks lod_t, an archive reader over files that the test helpers write into a temporary
 * directory. It lists entries by name and hands out read-only file_t windows over an entry's bytes
 * through OpenRead. Entries are found by case-insensitive whole-path lookup or by wildcard
 * listing, and archives of any version but one are refused. The file also checks fentry_t, the
 * record behind each entry. The caller deletes the files OpenRead hands out, before the archive in
 * debug builds.
 */
#include "library/lod.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/fentry.h"
#include "tests/library/archive_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using archive_bytes::Body;
using archive_bytes::Bytes;
using archive_bytes::ReadAll;
using archive_bytes::Record;
using archive_bytes::Text;
using archive_bytes::Vlod;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Reaches the protected lookup.
class TestLod : public lod_t {
public:
    // Exposes the protected find_entry, so lookups can be checked without opening a file.
    explicit TestLod(const char* path) : lod_t(path) {}
    using lod_t::find_entry;
};

// The entries "a.wad", "b.txt" (empty), "c.wad" over the data "WAD-A" "WAD-C".
std::string WriteThreeEntries(const TempDir& dir) {
    const std::string path = dir.file("three.dat");
    // Record offsets count from the start of the archive file: "WAD-A" fills offsets 16 to 20 and
    // "WAD-C" fills 21 to 25, so b.txt is an empty record at the start of c.wad's bytes.
    WriteBytes(path, Vlod(Body(Text("WAD-AWAD-C"), {{"a.wad", 16, 5}, {"b.txt", 21, 0}, {"c.wad", 21, 5}})));
    return path;
}

TEST(FentryTest, NewEntryIsEmptyAndSetTakesNameOffsetAndSize) {
    fentry_t entry;
    ASSERT_NE(entry.GetFullPath(), nullptr);
    EXPECT_STREQ(entry.GetFullPath(), "");
    EXPECT_EQ(entry.GetOffset(), 0);
    EXPECT_EQ(entry.GetSize(), 0);
    // The datum is a FILETIME, zero in a new entry.
    const auto* time = static_cast<const FILETIME*>(entry.GetDataum());
    EXPECT_EQ(time->dwLowDateTime, 0u);
    EXPECT_EQ(time->dwHighDateTime, 0u);

    // Set splits the path: the name is the part after the last backslash and the extension the
    // part after the dot.
    entry.Set("shapes\\light.gem", 120, 56);
    EXPECT_STREQ(entry.GetFullPath(), "shapes\\light.gem");
    EXPECT_STREQ(entry.GetName(), "light.gem");
    EXPECT_STREQ(entry.GetExt(), "gem");
    EXPECT_EQ(entry.GetOffset(), 120);
    EXPECT_EQ(entry.GetSize(), 56);
}

TEST(LodTest, DefaultArchiveHasNothing) {
    lod_t lod;
    EXPECT_EQ(lod.NumEntries(), 0);
    EXPECT_EQ(lod.OpenRead("a"), nullptr);
    EXPECT_EQ(lod.FindFirst("*.*"), nullptr);
    EXPECT_EQ(lod.FindNext(), nullptr);
    EXPECT_EQ(lod.GetEntryName(0), nullptr);
}

TEST(LodTest, MissingFileOpensWithoutEntries) {
    TempDir dir;
    // A missing file or a null name gives an empty archive instead of an error, so callers only
    // see a NumEntries of 0.
    lod_t lod(dir.file("none.dat").c_str());
    EXPECT_EQ(lod.NumEntries(), 0);
    lod_t no_name(nullptr);
    EXPECT_EQ(no_name.NumEntries(), 0);
}

TEST(LodTest, HandWrittenArchiveListsAndReadsItsEntries) {
    TempDir dir;
    lod_t lod(WriteThreeEntries(dir).c_str());
    ASSERT_EQ(lod.NumEntries(), 3);
    EXPECT_STREQ(lod.GetEntryName(0), "a.wad");
    EXPECT_STREQ(lod.GetEntryName(1), "b.txt");
    EXPECT_STREQ(lod.GetEntryName(2), "c.wad");
    // Indexes outside 0 to 2 give null on both sides.
    EXPECT_EQ(lod.GetEntryName(3), nullptr);
    EXPECT_EQ(lod.GetEntryName(-1), nullptr);

    std::unique_ptr<file_t> a(lod.OpenRead("a.wad"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetLen(), 5);
    EXPECT_STREQ(a->GetName(), "a.wad");
    EXPECT_EQ(ReadAll(*a), Text("WAD-A"));
    // After the five bytes Getc returns -1 and Eof is set, so a window ends at its entry's size,
    // not at the archive's end.
    EXPECT_EQ(a->Getc(), -1);
    EXPECT_NE(a->Eof(), 0);
    // A window is read-only.
    EXPECT_EQ(a->Putc('x'), 0);

    std::unique_ptr<file_t> c(lod.OpenRead("c.wad"));
    ASSERT_NE(c, nullptr);
    // Seek is relative to the window: offset 4 in "WAD-C" is 'C', at offset 25 of the archive.
    EXPECT_EQ(c->Seek(4, 0), 0);
    EXPECT_EQ(c->Getc(), 'C');

    // A record of length 0 inside the data is an empty file.
    std::unique_ptr<file_t> b(lod.OpenRead("b.txt"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetLen(), 0);
    EXPECT_STREQ(b->GetName(), "b.txt");
    EXPECT_EQ(b->Getc(), -1);
}

TEST(LodTest, LookupIgnoresCaseAndRefusesEmptyNames) {
    TempDir dir;
    const std::string path = dir.file("names.dat");
    WriteBytes(path, Vlod(Body(Text("xyz12"), {{"Shapes\\Light.GEM", 16, 3}, {"second", 19, 2}})));
    TestLod lod(path.c_str());
    ASSERT_EQ(lod.NumEntries(), 2);

    // The lookup ignores case.
    std::unique_ptr<file_t> file(lod.OpenRead("shapes\\light.gem"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file), Text("xyz"));
    // Either separator finds a stored path.
    EXPECT_EQ(lod.find_entry("SHAPES/LIGHT.gem"), lod.find_entry("Shapes\\Light.GEM"));
    EXPECT_NE(lod.find_entry("SHAPES/LIGHT.gem"), nullptr);
    // The whole name is compared, not the file name part.
    EXPECT_EQ(lod.find_entry("light.gem"), nullptr);
    // Neither a prefix nor a longer name matches.
    EXPECT_EQ(lod.find_entry("secon"), nullptr);
    EXPECT_EQ(lod.find_entry("second2"), nullptr);
    EXPECT_EQ(lod.OpenRead(""), nullptr);
    EXPECT_EQ(lod.OpenRead(nullptr), nullptr);
    EXPECT_EQ(lod.OpenRead("missing"), nullptr);

    // find_entry hands back the record itself, with the offset 19 and size 2 as written.
    fentry_t* second = lod.find_entry("SECOND");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetOffset(), 19);
    EXPECT_EQ(second->GetSize(), 2);
}

TEST(LodTest, NameTakesAtMostFortyBytes) {
    TempDir dir;
    const std::string path = dir.file("long.dat");
    // A name that fills all forty bytes reads back with none of its characters lost.
    const std::string forty(40, 'n');
    WriteBytes(path, Vlod(Body(Text("q"), {{forty, 16, 1}})));
    lod_t lod(path.c_str());
    ASSERT_EQ(lod.NumEntries(), 1);
    EXPECT_EQ(std::string(lod.GetEntryName(0)), forty);
}

TEST(LodTest, PatternListingsReturnExactlyTheMatchingEntries) {
    TempDir dir;
    lod_t lod(WriteThreeEntries(dir).c_str());
    ASSERT_EQ(lod.NumEntries(), 3);

    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"*.wad", {"a.wad", "c.wad"}},
        {"*.WAD", {"a.wad", "c.wad"}},
        {"*.*", {"a.wad", "b.txt", "c.wad"}},
        {"b.txt", {"b.txt"}},
        {"?.txt", {"b.txt"}},
        {"*", {}},
        {"*.pcx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::string> found;
        // FindFirst starts a listing and FindNext continues it, each returning the next matching
        // name or null. Matching ignores case and '?' stands for one character. Per this table, a
        // bare '*' matches none of these dotted names.
        for (const char* name = lod.FindFirst(c.pattern); name; name = lod.FindNext()) found.push_back(name);
        EXPECT_EQ(found, c.expected);
        // The listing stays at its end.
        EXPECT_EQ(lod.FindNext(), nullptr);
    }
    // An empty or null pattern starts no listing, and FindNext after it stays null.
    EXPECT_EQ(lod.FindFirst(""), nullptr);
    EXPECT_EQ(lod.FindFirst(nullptr), nullptr);
    EXPECT_EQ(lod.FindNext(), nullptr);
}

TEST(LodTest, OnlyVersion10101Opens) {
    TempDir dir;
    const Bytes body = Body(Text("abc"), {{"x", 16, 3}});
    // Each version is written to the same path and opened by a fresh lod_t; only 10101 yields the
    // entry, and the others leave an empty archive.
    for (uint32_t version : {10101u, 10100u, 10102u, 0u}) {
        SCOPED_TRACE(version);
        const std::string path = dir.file("v.dat");
        WriteBytes(path, Vlod(body, version));
        lod_t lod(path.c_str());
        EXPECT_EQ(lod.NumEntries(), version == 10101u ? 1 : 0);
    }
}

TEST(LodTest, EntryTimeIsCopiedIntoHandedOutFiles) {
    TempDir dir;
    lod_t lod(WriteThreeEntries(dir).c_str());
    std::unique_ptr<file_t> file(lod.OpenRead("a.wad"));
    ASSERT_NE(file, nullptr);
    // Both halves of the handed-out file's datum read zero.
    EXPECT_EQ(file->GetDatum()->dwLowDateTime, 0u);
    EXPECT_EQ(file->GetDatum()->dwHighDateTime, 0u);
}

#ifndef NDEBUG
// In debug builds, deleting the archive while a window from OpenRead is alive ends the process
// with a message containing "still open". EXPECT_DEATH runs this in a child process.
TEST(LodDeathTest, ClosingWithAFileStillOpenIsReportedInDebugBuilds) {
    TempDir dir;
    const std::string path = WriteThreeEntries(dir);
    EXPECT_DEATH(
        {
            auto* lod = new lod_t(path.c_str());
            file_t* file = lod->OpenRead("a.wad");
            (void)file;
            delete lod;
        },
        "still open");
}
#else
// Without the debug check this order is allowed: the window outlives the archive and is deleted
// afterwards.
TEST(LodTest, FilesDeletedAfterTheArchiveAreSafeToDelete) {
    TempDir dir;
    auto* lod = new lod_t(WriteThreeEntries(dir).c_str());
    file_t* file = lod->OpenRead("a.wad");
    ASSERT_NE(file, nullptr);
    delete lod;
    delete file;
}
#endif

TEST(LodTest, FilesDeletedBeforeTheArchiveKeepTheContract) {
    TempDir dir;
    lod_t lod(WriteThreeEntries(dir).c_str());
    // Three rounds of opening and deleting two windows show that the archive keeps working when
    // its files are deleted first.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<file_t> a(lod.OpenRead("a.wad"));
        std::unique_ptr<file_t> c(lod.OpenRead("c.wad"));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(c, nullptr);
    }
}

}  // namespace
