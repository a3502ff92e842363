// Files whose header, directory, sizes or object index do not add up: each is
// refused with the one message, and nothing is read outside the file or past
// a store (the sanitizers watch the reads).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_test_level.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The directory starts right after the 4-byte magic, with 8 bytes per lump: the offset first, then
// the length. For lump 2, the offset is at 4 + 16 = 20 and the length at 24.
uint32_t Offset(const Bytes& file, int lump) {
    return LoadU32(file.data() + 4 + 8 * lump);
}
uint32_t Length(const Bytes& file, int lump) {
    return LoadU32(file.data() + 8 + 8 * lump);
}
void SetLump(Bytes& file, int lump, uint32_t offset, uint32_t length) {
    StoreU32(file.data() + 4 + 8 * lump, offset);
    StoreU32(file.data() + 8 + 8 * lump, length);
}
// A field of the object lump.
void SetObjectWord(Bytes& file, uint32_t at, int32_t value) {
    // at counts from the object lump's start as the header records it, so the lump's offset must
    // still be valid when this is called.
    StoreI32(file.data() + Offset(file, kLumpObjects) + at, value);
}

// Room after the level for lumps larger than their stores: 65 pages of zeros.
constexpr uint32_t kRoom = 65 * kLightmapPageBytes;
// The zeros are appended after the level, so a lump placed at the old end with a length up to
// kRoom still lies inside the file. Only the check against its store can refuse it.
void AddRoom(Bytes& file) {
    file.resize(file.size() + kRoom, 0);
}

struct Case {
    const char* name;
    std::function<void(Bytes&)> corrupt;
};

TEST(LvcCorruptFile, EveryInconsistentFileIsInvalid) {
    LogCapture log;
    testing_support::TempDir dir;
    auto level = lvc_test::SyntheticLevel();
    {
        LvcFile file(dir.file("good.lvc").c_str(), *level);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.WriteAll());
    }
    const Bytes good = testing_support::ReadBytes(dir.file("good.lvc"));
    // The object lump opens with a count word at 0, followed by 4-byte offset slots. The second
    // slot is therefore at 4 + 4 = 8.
    const uint32_t sunSlot = 4 + 4 * 1;  // the sun is the second record
    // This is the first byte past the good file. A lump placed here lies outside the file unless
    // AddRoom extends it.
    const uint32_t end = static_cast<uint32_t>(good.size());

    // In the wrapping case, 0xfffffff0 + 0x20 overflows 32 bits to 0x10, so the sum alone would
    // look small. Cutting 4 bytes off the end makes the last lump run past the file.
    const Case cases[] = {
        {"shorter than a header", [](Bytes& f) { f.resize(100); }},
        {"header only, cut", [](Bytes& f) { f.resize(kLvcHeaderSize - 1); }},
        {"wrong magic", [](Bytes& f) { f[0] = 'X'; }},
        {"magic without a version digit", [](Bytes& f) { f[3] = 'x'; }},
        {"lump beyond the end", [end](Bytes& f) { SetLump(f, kLumpVertices, end, 12); }},
        {"lump running past the end", [](Bytes& f) { f.resize(f.size() - 4); }},
        {"offset and length wrapping around", [](Bytes& f) { SetLump(f, kLumpVertices, 0xfffffff0u, 0x20); }},
        {"lump inside the header", [](Bytes& f) { SetLump(f, kLumpVertices, 8, 12); }},
        {"planes not a whole number of records",
         [](Bytes& f) { SetLump(f, kLumpPlanes, Offset(f, kLumpPlanes), 21); }},
        {"surfaces not a whole number of records",
         [](Bytes& f) { SetLump(f, kLumpSurfaces, Offset(f, kLumpSurfaces), 30); }},
        {"surface edges not whole words",
         [](Bytes& f) { SetLump(f, kLumpSurfaceEdges, Offset(f, kLumpSurfaceEdges), 6); }},
        {"texinfo not a whole number of records",
         [](Bytes& f) { SetLump(f, kLumpTexinfo, Offset(f, kLumpTexinfo), 65); }},
        {"regions not a whole number of records",
         [](Bytes& f) { SetLump(f, kLumpRegions, Offset(f, kLumpRegions), 40); }},
        {"level record too short",
         [](Bytes& f) { SetLump(f, kLumpLevelRecord, Offset(f, kLumpLevelRecord), 80); }},
        {"level record too long",
         [](Bytes& f) { SetLump(f, kLumpLevelRecord, Offset(f, kLumpLevelRecord), 164); }},
        {"object lump shorter than its count",
         [](Bytes& f) { SetLump(f, kLumpObjects, Offset(f, kLumpObjects), 2); }},
        {"negative object count", [](Bytes& f) { SetObjectWord(f, 0, -1); }},
        {"object count beyond the lump", [](Bytes& f) { SetObjectWord(f, 0, 1000); }},
        {"object offset beyond the lump", [sunSlot](Bytes& f) { SetObjectWord(f, sunSlot, 0x7fff0000); }},
        {"object offset inside the slots", [sunSlot](Bytes& f) { SetObjectWord(f, sunSlot, 4); }},
        {"sun record cut before its flags",
         [](Bytes& f) { SetLump(f, kLumpObjects, Offset(f, kLumpObjects), 4 + 12 + 36 + 20); }},
        {"object lump larger than its store",
         [end](Bytes& f) {
             AddRoom(f);
             SetLump(f, kLumpObjects, end, static_cast<uint32_t>(kObjectLumpSpace) + 4);
         }},
        {"visibility larger than its store",
         [end](Bytes& f) {
             AddRoom(f);
             SetLump(f, kLumpVisibility, end, static_cast<uint32_t>(kVisibilitySpace) + 4);
         }},
        {"old lightmaps larger than their store",
         [end](Bytes& f) {
             AddRoom(f);
             SetLump(f, kLumpOldLightmaps, end, static_cast<uint32_t>(kOldLightmapSpace) + 4);
         }},
        {"more pages than the page table holds",
         [end](Bytes& f) {
             AddRoom(f);
             // kRoom is 65 whole pages, so the lump is a whole number of pages; it is refused only
             // because the count exceeds the page table.
             SetLump(f, kLumpLightmapPages, end, kRoom);
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the good bytes, so corruptions never add up across
        // cases.
        Bytes bytes = good;
        c.corrupt(bytes);
        std::string path = dir.file("bad.lvc");
        testing_support::WriteBytes(path, bytes);

        auto read = std::make_unique<LevelImage>();
        LvcFile file(path.c_str(), *read);
        // Open succeeds on every case; the corruption must be caught by ReadAll.
        ASSERT_TRUE(file.Open());
        // The sink is cleared after Open, so errors() holds only what this case's read logged.
        log.sink().Clear();
        try {
            file.ReadAll();
            ADD_FAILURE() << "read without complaint";
        } catch (const CriticalErrorException& error) {
            EXPECT_EQ(error.Message(), " \nInvalid LVC file format");
            // The thrown message must also reach the error channel, not just the exception.
            EXPECT_NE(log.errors().find(" \nInvalid LVC file format"), std::string::npos);
        }
    }

    // The untouched file reads.
    auto read = std::make_unique<LevelImage>();
    LvcFile file(dir.file("good.lvc").c_str(), *read);
    ASSERT_TRUE(file.Open());
    // This check shows the refusals come from the corruptions, since the same reader accepts the
    // unaltered file.
    EXPECT_TRUE(file.ReadAll());
}

// Lump 16 is read only as whole pages; anything else is passed over, as before.
TEST(LvcCorruptFile, PartialPagesAreNotRead) {
    LogCapture log;
    testing_support::TempDir dir;
    auto level = lvc_test::SyntheticLevel();
    {
        LvcFile file(dir.file("a.lvc").c_str(), *level);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.WriteAll());
    }
    Bytes bytes = testing_support::ReadBytes(dir.file("a.lvc"));
    // Four bytes short, the lump is no longer a whole number of pages. The read still succeeds and
    // the file still reports pages, but none are loaded.
    SetLump(bytes, kLumpLightmapPages, Offset(bytes, kLumpLightmapPages),
            Length(bytes, kLumpLightmapPages) - 4);
    testing_support::WriteBytes(dir.file("a.lvc"), bytes);

    auto read = std::make_unique<LevelImage>();
    LvcFile file(dir.file("a.lvc").c_str(), *read);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.ReadAll());
    EXPECT_TRUE(file.HasLightmapPages());
    EXPECT_EQ(read->textures.pages.Count(), 0);
}

}  // namespace
