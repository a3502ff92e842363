// Archives that lie: cut files, counts and offsets past the end, negative
// sizes. Every one is refused (or its entry skipped) without reading or
// allocating past what the file holds; the sanitizers watch. Then random
// damage with a fixed seed: whatever loads can be written and read back.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <string>

#include "editor/document/textures/wad_file.h"
#include "library/memfile.h"
#include "tests/editor/document/textures/texture_fixtures.h"

using namespace texture_tests;

namespace {

using Mutation = std::function<void(std::vector<uint8_t>&)>;

void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + size_t(i)) = uint8_t(uint32_t(value) >> (8 * i));
}

Mutation Set32(size_t at, int32_t value) {
    return [=](std::vector<uint8_t>& bytes) { Put32(bytes, at, value); };
}

Mutation Cut(size_t length) {
    return [=](std::vector<uint8_t>& bytes) { bytes.resize(length); };
}

// WAD2, directory first: header 0-11; directory 12-75 (records at 12 and
// 44); the palette at 76-843; the texture "wall" (8 x 8, four levels) at
// 844: width at 860, height at 864, level offsets at 868-883, levels from
// 884 to the end at 969.
std::vector<uint8_t> Wad2Base() {
    std::vector<std::vector<uint8_t>> levels;
    for (int size : {64, 16, 4, 1}) levels.push_back(Filled(size_t(size), uint8_t(size)));
    return BuildArchive(
        "WAD2", {{'@', "pal", GreyPalette()}, {'D', "wall", TextureEntryData("wall", 8, 8, levels)}}, true);
}
constexpr size_t kWad2Size = 969;

// WAD3, directory first: header, the record at 12, the texture "stone" (8 x
// 8, four levels) at 44: width at 60, height at 64, level offsets at 68-83;
// its colour count at 169, three colours to the end at 180.
std::vector<uint8_t> Wad3Base() {
    std::vector<std::vector<uint8_t>> levels;
    for (int size : {64, 16, 4, 1}) levels.push_back(Filled(size_t(size), uint8_t(size % 3)));
    return BuildArchive(
        "WAD3",
        {{'C', "stone",
          TextureEntryData("stone", 8, 8, levels, EntryPalette({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}))}},
        true);
}
constexpr size_t kWad3Size = 180;

int Load(CWadFile& wad, std::vector<uint8_t> bytes) {
    smemfile_t file("hostile.wad", bytes.data(), long(bytes.size()), true);
    return wad.Load(&file);
}

std::vector<uint8_t> Written(CWadFile& wad) {
    dmemfile_t file;
    if (!wad.Write(&file, nullptr)) return {};
    const auto* data = static_cast<const uint8_t*>(file.GetMemPtr());
    return std::vector<uint8_t>(data, data + file.GetLen());
}

TEST(HostileWad, TheBasesLoad) {
    ResetTextureGlobals();
    ASSERT_EQ(Wad2Base().size(), kWad2Size);
    ASSERT_EQ(Wad3Base().size(), kWad3Size);
    CWadFile wad2;
    ASSERT_EQ(Load(wad2, Wad2Base()), 1);
    EXPECT_NE(wad2.palette, nullptr);
    ASSERT_EQ(wad2.GetCount(), 1);
    EXPECT_EQ(wad2.GetAt(0)->levels[3].pixels[0], 1);
    CWadFile wad3;
    ASSERT_EQ(Load(wad3, Wad3Base()), 1);
    ASSERT_EQ(wad3.GetCount(), 1);
    EXPECT_EQ(wad3.GetAt(0)->bitsPerPixel, 16);
}

TEST(HostileWad, LiesAreRefusedOrSkipped) {
    ResetTextureGlobals();
    const struct Case {
        const char* what;
        bool wad3;
        Mutation mutate;
        int result;
        int textures;
    } cases[] = {
        {"empty file", false, Cut(0), 0, 0},
        {"header cut", false, Cut(11), 0, 0},
        {"magic WAD1", false, [](auto& b) { b[3] = '1'; }, 0, 0},
        {"magic in lower case", false, [](auto& b) { b[0] = 'w', b[1] = 'a', b[2] = 'd'; }, 0, 0},
        {"directory offset negative", false, Set32(8, -1), 0, 0},
        {"directory offset INT32_MIN", false, Set32(8, INT32_MIN), 0, 0},
        {"directory offset at the end", false, Set32(8, kWad2Size), 0, 0},
        {"directory offset past the end", false, Set32(8, INT32_MAX), 0, 0},
        {"count negative", false, Set32(4, -1), 0, 0},
        {"count INT32_MIN", false, Set32(4, INT32_MIN), 0, 0},
        {"count one record past the end", false, Set32(4, 30), 0, 0},
        {"count INT32_MAX", false, Set32(4, INT32_MAX), 0, 0},
        {"cut inside the directory", false, Cut(60), 0, 0},
        {"cut inside the palette", false, Cut(500), 0, 0},
        {"palette offset negative", false, Set32(12, -768), 0, 0},
        {"palette offset past the end", false, Set32(12, kWad2Size - 767), 0, 0},
        {"texture offset negative", false, Set32(44, -1), 0, 0},
        {"texture offset INT32_MIN", false, Set32(44, INT32_MIN), 0, 0},
        {"texture header past the end", false, Set32(44, kWad2Size - 39), 0, 0},
        {"texture offset INT32_MAX", false, Set32(44, INT32_MAX), 0, 0},
        {"cut inside the texture header", false, Cut(860), 0, 0},
        {"cut inside level 0", false, Cut(900), 0, 0},
        {"cut inside level 3", false, Cut(kWad2Size - 1), 0, 0},
        {"level 0 offset INT32_MIN", false, Set32(868, INT32_MIN), 0, 0},
        {"level 0 offset past the end", false, Set32(868, 200), 0, 0},
        {"level 2 offset INT32_MIN", false, Set32(876, INT32_MIN), 0, 0},
        {"level 3 one byte past the end", false, Set32(880, 125), 0, 0},
        {"1024 x 1024 without its pixels", false, [](auto& b) { Put32(b, 860, 1024), Put32(b, 864, 1024); },
         0, 0},
        {"width zero: skipped", false, Set32(860, 0), 1, 0},
        {"width negative: skipped", false, Set32(860, -8), 1, 0},
        {"width INT32_MIN: skipped", false, Set32(860, INT32_MIN), 1, 0},
        {"height 1025: skipped", false, Set32(864, 1025), 1, 0},
        {"unknown letter: skipped", false, [](auto& b) { b[56] = 'Q'; }, 1, 0},
        {"stored sizes negative: not used", false, [](auto& b) { Put32(b, 48, -5), Put32(b, 52, INT32_MIN); },
         1, 1},
        {"level 0 inside the palette: allowed", false, Set32(868, -700), 1, 1},
        {"name without terminator", false, [](auto& b) { std::fill(b.begin() + 60, b.begin() + 76, 'x'); }, 1,
         1},
        {"WAD3 colour count 257", true, [](auto& b) { b[169] = 1, b[170] = 1; }, 0, 0},
        {"WAD3 256 colours past the end", true, [](auto& b) { b[169] = 0, b[170] = 1; }, 0, 0},
        {"WAD3 colour count cut off", true, Cut(170), 0, 0},
        {"WAD3 cut inside the colours", true, Cut(kWad3Size - 1), 0, 0},
        {"WAD3 level 0 offset moves the palette past the end", true, Set32(68, 1000), 0, 0},
        {"WAD3 level offset INT32_MAX", true, Set32(72, INT32_MAX), 0, 0},
        {"WAD3 no colours: all black", true, [](auto& b) { b[169] = 0; }, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.wad3 ? Wad3Base() : Wad2Base();
        c.mutate(bytes);
        CWadFile wad;
        EXPECT_EQ(Load(wad, bytes), c.result) << c.what;
        EXPECT_EQ(wad.GetCount(), c.textures) << c.what;
    }
}

TEST(HostileWad, EntriesReadBeforeAFailureStay) {
    ResetTextureGlobals();
    std::vector<uint8_t> bytes = Wad2Base();
    Put32(bytes, 44, -1);
    CWadFile wad;
    EXPECT_EQ(Load(wad, bytes), 0);
    ASSERT_NE(wad.palette, nullptr);  // the palette came first
    EXPECT_STREQ(wad.paletteName, "pal");
}

// Forty directory records that all point at one 8 x 8 texture of 64 pixel
// bytes: the 1396-byte file holds pixels for 21 of them; the rest are
// skipped instead of each taking memory of their own.
TEST(HostileWad, EntriesCannotClaimMorePixelsThanTheFileHas) {
    ResetTextureGlobals();
    Bytes bytes;
    bytes.Str("WAD2", 4).I32(40).I32(12 + 104);
    bytes.Raw(TextureEntryData("t", 8, 8, {Filled(64, 7)}));
    for (int i = 0; i < 40; ++i) DirectoryRecord(bytes, 12, 104, 'D', ("t" + std::to_string(i)).c_str());
    ASSERT_EQ(bytes.size(), 1396u);
    CWadFile wad;
    EXPECT_EQ(Load(wad, bytes.data), 1);
    ASSERT_EQ(wad.GetCount(), 21);
    EXPECT_STREQ(wad.GetAt(20)->name, "t20");
    EXPECT_EQ(wad.GetAt(20)->levels[0].pixels[63], 7);
}

TEST(HostileWad, AnArchiveOfNoEntriesIsAnEmptySet) {
    ResetTextureGlobals();
    Bytes bytes;
    bytes.Str("WAD2", 4).I32(0).I32(12).Fill(4, 0);
    CWadFile wad;
    EXPECT_EQ(Load(wad, bytes.data), 1);
    EXPECT_EQ(wad.GetCount(), 0);
    EXPECT_EQ(wad.palette, nullptr);
}

// Random damage to both bases: bytes overwritten, 32-bit fields set to
// values at the edges, the file cut. Whatever loads writes an archive that
// loads again and writes the same bytes.
TEST(HostileWad, RandomDamageWithAFixedSeed) {
    ResetTextureGlobals();
    std::mt19937 random(20240614);
    const std::vector<uint8_t> bases[2] = {Wad2Base(), Wad3Base()};
    const std::vector<size_t> fields2 = {4, 8, 12, 16, 44, 48, 860, 864, 868, 872, 876, 880};
    const std::vector<size_t> fields3 = {4, 8, 12, 16, 60, 64, 68, 72, 76, 80};
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool wad3 = round % 2;
        std::vector<uint8_t> bytes = bases[wad3];
        const std::vector<size_t>& fields = wad3 ? fields3 : fields2;
        switch (random() % 3) {
            case 0:
                for (int n = 1 + int(random() % 4); n > 0; --n)
                    bytes[random() % bytes.size()] = uint8_t(random());
                break;
            case 1: {
                const int32_t edges[] = {-1,
                                         0,
                                         1,
                                         INT32_MIN,
                                         INT32_MAX,
                                         int32_t(bytes.size()),
                                         int32_t(bytes.size()) - 1,
                                         int32_t(random() % 2048)};
                Put32(bytes, fields[random() % fields.size()], edges[random() % std::size(edges)]);
                break;
            }
            default:
                bytes.resize(random() % bytes.size());
                break;
        }
        CWadFile wad;
        if (Load(wad, bytes) != 1) continue;
        // A set left with nothing writes the bare header; reading that back
        // is the empty-archive rule, which has its own test.
        if (wad.GetCount() == 0 && !wad.palette) continue;
        ++loaded;
        const std::vector<uint8_t> first = Written(wad);
        ASSERT_FALSE(first.empty()) << "round " << round;
        CWadFile again;
        ASSERT_EQ(Load(again, first), 1) << "round " << round;
        ASSERT_EQ(Written(again), first) << "round " << round;
    }
    // Enough damage leaves an archive that still loads to make the check count.
    EXPECT_GT(loaded, 300);
}

}  // namespace
