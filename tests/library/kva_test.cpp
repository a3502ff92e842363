/*
 * Tests kva_t, an archive reader that indexes its entries when constructed and, on each OpenRead,
 * unpacks one entry into a new file_t that the caller owns. Archives are built in memory with the
 * archive_bytes helpers in two forms: the new form begins with the tag "KVA2" and the old form
 * starts directly with the first entry. TestKva exposes find_entry so tests can check recorded
 * offsets and sizes. The cases cover case-insensitive lookup, independent repeated opens, trailing
 * partial data, a damaged entry, pattern listing, and a debug-only check when the archive is
 * destroyed while a file is still open.
 */
#include "library/kva.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/library/archive_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using archive_bytes::Append;
using archive_bytes::Bytes;
using archive_bytes::Entry;
using archive_bytes::ReadAll;
using archive_bytes::Text;
using testing_support::TempDir;
using testing_support::WriteBytes;

class TestKva : public kva_t {
public:
    // Passes the path straight to kva_t, which reads the index at construction.
    explicit TestKva(const char* path) : kva_t(path) {}
    using kva_t::find_entry;
};

// Two entries, "first.txt" and "Second.BIN", in the given form.
Bytes TwoEntries(int new_form) {
    // Only the new form carries the four-byte tag, which shifts every offset by 4.
    Bytes out = new_form ? Text("KVA2") : Bytes{};
    Append(out, Entry("first.txt", Text("hello archive"), new_form));
    Append(out, Entry("Second.BIN", Bytes{0, 1, 2, 0xFF, 0x80, 0}, new_form));
    return out;
}

TEST(KvaTest, DefaultArchiveHasNothing) {
    kva_t kva;
    EXPECT_EQ(kva.NumEntries(), 0);
    EXPECT_EQ(kva.IsNewForm(), 0);
    EXPECT_EQ(kva.OpenRead("first.txt"), nullptr);
}

TEST(KvaTest, BothFormsOpenAndReadBack) {
    TempDir dir;
    for (int new_form : {1, 0}) {
        SCOPED_TRACE(new_form);
        const std::string path = dir.file(new_form ? "new.kva" : "old.kva");
        const Bytes bytes = TwoEntries(new_form);
        WriteBytes(path, bytes);
        TestKva kva(path.c_str());
        ASSERT_EQ(kva.NumEntries(), 2);
        // IsNewForm reports 1 or 0 to match how the archive was built.
        EXPECT_EQ(kva.IsNewForm(), new_form);
        EXPECT_STREQ(kva.GetEntryName(0), "first.txt");
        EXPECT_STREQ(kva.GetEntryName(1), "Second.BIN");

        // Offsets are where the headers start; sizes are packed lengths + 24.
        const int header = new_form ? kPackNewHeaderSize : kPackOldHeaderSize;
        const int first_packed = static_cast<int>(archive_bytes::LiteralLzss(Text("hello archive")).size());
        // Lookup ignores case: "FIRST.TXT" finds "first.txt".
        fentry_t* first = kva.find_entry("FIRST.TXT");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetOffset(), new_form ? 4 : 0);
        EXPECT_EQ(first->GetSize(), first_packed + 24);
        fentry_t* second = kva.find_entry("second.bin");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetOffset(), first->GetOffset() + header + first_packed);

        // OpenRead hands over ownership, so unique_ptr deletes each file before the next loop pass
        // reuses the directory.
        std::unique_ptr<file_t> a(kva.OpenRead("first.txt"));
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->GetName(), "first.txt");
        EXPECT_EQ(ReadAll(*a), Text("hello archive"));
        std::unique_ptr<file_t> b(kva.OpenRead("SECOND.bin"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(ReadAll(*b), (Bytes{0, 1, 2, 0xFF, 0x80, 0}));
        EXPECT_EQ(kva.OpenRead("third"), nullptr);
        // Neither an unknown name nor an empty name matches an entry.
        EXPECT_EQ(kva.OpenRead(""), nullptr);
    }
}

TEST(KvaTest, EachOpenReadUnpacksAnIndependentFile) {
    TempDir dir;
    const std::string path = dir.file("twice.kva");
    WriteBytes(path, TwoEntries(1));
    kva_t kva(path.c_str());
    std::unique_ptr<file_t> one(kva.OpenRead("first.txt"));
    std::unique_ptr<file_t> two(kva.OpenRead("first.txt"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Each open unpacks into its own memory, so reading one file does not move the other.
    EXPECT_NE(one->GetMemPtr(), two->GetMemPtr());
    EXPECT_EQ(one->Getc(), 'h');
    EXPECT_EQ(ReadAll(*two), Text("hello archive"));
    one.reset();
    // Deleting the first file leaves the second's data intact. Its position stays at the end until
    // it is rewound by Seek.
    EXPECT_EQ(ReadAll(*two), Bytes{});  // at its end already
    EXPECT_EQ(two->Seek(0, 0), 0);
    EXPECT_EQ(ReadAll(*two), Text("hello archive"));
}

TEST(KvaTest, EmptyNameAndTrailingPartialNameFieldAreAccepted) {
    TempDir dir;
    for (int new_form : {1, 0}) {
        SCOPED_TRACE(new_form);
        Bytes bytes = new_form ? Text("KVA2") : Bytes{};
        Append(bytes, Entry("", Text("nameless"), new_form));
        Append(bytes, Entry("x", Text("y"), new_form));
        // Fewer bytes than a name field end the walk.
        Append(bytes, Bytes(new_form ? 31 : 12, 'z'));
        const std::string path = dir.file("tail.kva");
        WriteBytes(path, bytes);
        kva_t kva(path.c_str());
        // The trailing bytes add no third entry, and the archive still loads.
        ASSERT_EQ(kva.NumEntries(), 2);
        // An entry with an empty name is kept and counted.
        EXPECT_STREQ(kva.GetEntryName(0), "");
        std::unique_ptr<file_t> x(kva.OpenRead("X"));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(ReadAll(*x), Text("y"));
    }
}

TEST(KvaTest, DamagedDataGivesNoFileButLeavesTheArchiveUsable) {
    TempDir dir;
    Bytes bytes = Text("KVA2");
    // Headers are fine, but the data of "bad" holds a match where a literal is needed and
    // decodes to the wrong length.
    Bytes bad = archive_bytes::Header(Text("bad"), 1, 3, 4);
    Append(bad, Bytes{0x00, 0xEE, 0xF0});
    Append(bytes, bad);
    Append(bytes, Entry("good", Text("fine"), 1));
    const std::string path = dir.file("damaged.kva");
    WriteBytes(path, bytes);
    kva_t kva(path.c_str());
    ASSERT_EQ(kva.NumEntries(), 2);
    // Data that fails to decode gives null instead of a partial file.
    EXPECT_EQ(kva.OpenRead("bad"), nullptr);
    // The next entry still opens, so the failed decode left the archive usable.
    std::unique_ptr<file_t> good(kva.OpenRead("good"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(ReadAll(*good), Text("fine"));
}

TEST(KvaTest, PatternListing) {
    TempDir dir;
    Bytes bytes = Text("KVA2");
    for (const char* name : {"a.wad", "b.txt", "c.wad"}) Append(bytes, Entry(name, Text(name), 1));
    const std::string path = dir.file("list.kva");
    WriteBytes(path, bytes);
    kva_t kva(path.c_str());
    ASSERT_EQ(kva.NumEntries(), 3);
    // FindFirst returns the first match in archive order. FindNext continues from there, skipping
    // "b.txt", and gives null once the matches run out.
    EXPECT_STREQ(kva.FindFirst("*.wad"), "a.wad");
    EXPECT_STREQ(kva.FindNext(), "c.wad");
    EXPECT_EQ(kva.FindNext(), nullptr);
}

#ifndef NDEBUG
// The check exists only when NDEBUG is not defined. The death test runs the block in a child
// process, deletes the archive while file is still open, and expects output containing "still
// open".
TEST(KvaDeathTest, ClosingWithAFileStillOpenIsReportedInDebugBuilds) {
    TempDir dir;
    const std::string path = dir.file("open.kva");
    WriteBytes(path, TwoEntries(1));
    EXPECT_DEATH(
        {
            auto* kva = new kva_t(path.c_str());
            file_t* file = kva->OpenRead("first.txt");
            (void)file;
            delete kva;
        },
        "still open");
}
#endif

}  // namespace
