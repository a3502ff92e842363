// Texture archives: WAD2 and WAD3 archives built by hand are read entry by
// entry; what is written is checked field by field, read back and written
// again byte for byte; a save that fails leaves the previous archive.
#include "editor/document/textures/wad_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "editor/document/textures/anim_textures.h"
#include "library/memfile.h"
#include "tests/editor/document/textures/texture_fixtures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using namespace texture_tests;

namespace {

using WadFiles = TextureTest;

// Reads a little-endian signed 32-bit field. bytes.at throws on a short vector, so an archive
// written too short fails the test instead of reading past its end.
int32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 |
                   uint32_t(bytes.at(at + 2)) << 16 | uint32_t(bytes.at(at + 3)) << 24);
}

// Collects at most width characters and stops at the first zero byte, so a zero-filled 16-byte
// name field gives just the name, and a field with no terminator gives all width characters.
std::string Field(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
    std::string text;
    for (size_t i = 0; i < width && bytes.at(at + i); ++i) text += char(bytes.at(at + i));
    return text;
}

// Takes the bytes by value, so the memory file wraps a copy that lives until Load returns, and
// each caller's vector is left as it was.
int LoadBytes(CWadFile& wad, std::vector<uint8_t> bytes) {
    smemfile_t file("test.wad", bytes.data(), long(bytes.size()), true);
    return wad.Load(&file);
}

// Writes the set into a growable memory file and copies out what was written. A failed Write gives
// an empty vector, which callers check before using the bytes.
std::vector<uint8_t> Written(CWadFile& wad) {
    dmemfile_t file;
    if (!wad.Write(&file, nullptr)) return {};
    const auto* data = static_cast<const uint8_t*>(file.GetMemPtr());
    return std::vector<uint8_t>(data, data + file.GetLen());
}

// Gives an empty vector for a level the image lacks, so a comparison can tell an absent level from
// a stored one.
std::vector<uint8_t> Level(const CTexImage& image, int k) {
    if (!image.HasLevel(k)) return {};
    return std::vector<uint8_t>(image.levels[k].pixels, image.levels[k].pixels + image.LevelBytes(k));
}

// Packs 16-bit words low byte first, as the archive stores them: 0xF800 becomes {0x00, 0xF8}.
std::vector<uint8_t> Words(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) bytes.push_back(uint8_t(w)), bytes.push_back(uint8_t(w >> 8));
    return bytes;
}

// Counts up from first and wraps through the uint8_t cast: Sequence(4, 100) is {100, 101, 102,
// 103}.
std::vector<uint8_t> Sequence(size_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(first + i);
    return bytes;
}

TEST_F(WadFiles, Wad2EntriesOfEveryKind) {
    std::vector<uint8_t> palette = GreyPalette();
    SetEntry(palette, 1, 10, 20, 30);
    std::vector<uint16_t> golden16;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) golden16.push_back(GoldenWord(x, y));
    std::vector<uint8_t> golden8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) golden8.push_back(GoldenIndex(x, y));
    const std::vector<uint8_t> levelPalette = GoldenPalette();
    // Set before loading because the 8-bit "computed" entry gets its missing levels during Load.
    SetTexturePalette(levelPalette.data());

    // Of the thirteen entries, '@' becomes the set's palette, and "odd" (unknown letter),
    // "wad3only" ('C' in a WAD2), "zero" (width 0) and "big" (width 2000) are dropped. That leaves
    // the eight textures listed below.
    const std::vector<uint8_t> bytes = BuildArchive(
        "WAD2", {
                    {'@', "gamepal", palette},
                    {'D', "wall", TextureEntryData("wall", 4, 4, {Sequence(16, 0), Sequence(4, 100), {104}})},
                    {'B', "pic", TextureEntryData("ignored", 2, 2, {{1, 2, 3, 4}})},
                    {'T', "hi16", TextureEntryData("hi16", 4, 4, {Words(golden16)})},
                    {'Z', "rgb", TextureEntryData("rgb", 2, 1, {Sequence(6, 1)})},
                    {'b', "argb", TextureEntryData("argb", 1, 1, {{9, 1, 2, 3}})},
                    {'\\', "rgbmip", TextureEntryData("rgbmip", 2, 2, {Sequence(12, 1)})},
                    {'d', "argbmip", TextureEntryData("argbmip", 2, 2, {Sequence(16, 1), Sequence(4, 50)})},
                    {'Q', "odd", TextureEntryData("odd", 2, 2, {Sequence(4, 1)})},
                    {'C', "wad3only", TextureEntryData("wad3only", 2, 2, {Sequence(4, 1)})},
                    {'D', "zero", TextureEntryData("zero", 0, 4, {})},
                    {'D', "big", TextureEntryData("big", 2000, 4, {})},
                    {'D', "computed", TextureEntryData("computed", 8, 8, {golden8})},
                });
    CWadFile wad;
    // Set to 1 first so that the reset to 0 done by a successful Load can be seen.
    wad.modified = 1;
    ASSERT_EQ(LoadBytes(wad, bytes), 1);
    EXPECT_EQ(wad.modified, 0);
    EXPECT_STREQ(wad.paletteName, "gamepal");
    ASSERT_NE(wad.palette, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(wad.palette, wad.palette + 768), palette);

    const struct {
        const char* name;
        int letter, bits, width, height;
        bool mips;
    } expected[] = {
        {"wall", 'D', 8, 4, 4, true},     {"pic", 'B', 8, 2, 2, false},     {"hi16", 'T', 16, 4, 4, true},
        {"rgb", 'Z', 24, 2, 1, false},    {"argb", 'b', 32, 1, 1, false},   {"rgbmip", '\\', 24, 2, 2, true},
        {"argbmip", 'd', 32, 2, 2, true}, {"computed", 'D', 8, 8, 8, true},
    };
    // The kept textures keep the directory's order, so expected[i] lines up with GetAt(i).
    ASSERT_EQ(wad.GetCount(), int(std::size(expected)));
    for (int i = 0; i < wad.GetCount(); ++i) {
        const CTexture& t = *wad.GetAt(i);
        const auto& e = expected[i];
        EXPECT_STREQ(t.name, e.name);  // the directory's name, not the header's
        EXPECT_EQ(t.typeLetter, e.letter) << e.name;
        EXPECT_EQ(t.bitsPerPixel, e.bits) << e.name;
        EXPECT_EQ(t.Width(), e.width) << e.name;
        EXPECT_EQ(t.Height(), e.height) << e.name;
        // A second level tells mip entries from single-level ones such as the 'B' picture and the
        // 'Z' and 'b' colours.
        EXPECT_EQ(t.HasLevel(1), e.mips) << e.name;
    }
    const CTexture& wall = *wad.GetAt(0);
    EXPECT_EQ(Level(wall, 0), Sequence(16, 0));
    EXPECT_EQ(Level(wall, 1), Sequence(4, 100));
    EXPECT_EQ(Level(wall, 2), std::vector<uint8_t>{104});
    EXPECT_EQ(Level(*wad.GetAt(1), 0), (std::vector<uint8_t>{1, 2, 3, 4}));
    // Levels with offset 0 are computed: 16 bits from the words ...
    const CTexture& hi16 = *wad.GetAt(2);
    EXPECT_EQ(Level(hi16, 0), Words(golden16));
    EXPECT_EQ(Level(hi16, 1), Words(kGoldenMips16[0]));
    EXPECT_EQ(Level(hi16, 2), Words(kGoldenMips16[1]));
    // ... 8 bits through the level palette, not the archive's.
    const CTexture& computed = *wad.GetAt(7);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Level(computed, k), kGoldenMips8[size_t(k - 1)]) << k;
    // True-colour levels are read as stored and never computed.
    EXPECT_EQ(Level(*wad.GetAt(6), 1), Sequence(4, 50));
    // "rgbmip" stored only its 2 x 2 level 0 (12 bytes), so its 1 x 1 level 1 of three bytes is
    // zero-filled, not computed.
    EXPECT_EQ(Level(*wad.GetAt(5), 1), Filled(3, 0));
}

TEST_F(WadFiles, Wad3ReadsOnlyItsPalettedTexturesAsSixteenBits) {
    std::vector<uint8_t> level0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) level0.push_back(uint8_t((x + y) % 4));
    // Three colours that map to 16-bit red, green and blue: 0xF800, 0x07E0 and 0x001F.
    const std::vector<uint8_t> rgb = EntryPalette({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    const std::vector<uint8_t> bytes = BuildArchive(
        "WAD3",
        {
            {'@', "pal", GreyPalette()},
            {'C', "stone", TextureEntryData("stone", 8, 8, {level0, Filled(16, 1), Filled(4, 2), {0}}, rgb)},
            {'D', "wad2only", TextureEntryData("wad2only", 2, 2, {Sequence(4, 1)})},
            // Levels not stored: computed through the entry's own palette.
            {'C', "lazy", TextureEntryData("lazy", 8, 8, {Filled(64, 2)}, rgb)},
        });
    CWadFile wad;
    ASSERT_EQ(LoadBytes(wad, bytes), 1);
    // In a WAD3 the '@' entry does not become the set's palette, and the 'D' entry is dropped, so
    // only "stone" and "lazy" remain.
    EXPECT_EQ(wad.palette, nullptr);
    ASSERT_EQ(wad.GetCount(), 2);
    const CTexture& stone = *wad.GetAt(0);
    EXPECT_STREQ(stone.name, "stone");
    // A WAD3 'C' entry is kept as a 16-bit 'T' texture, its indices turned into colours through
    // its own palette.
    EXPECT_EQ(stone.typeLetter, 'T');
    EXPECT_EQ(stone.bitsPerPixel, 16);
    // Index 3 is past the palette's three colours: black.
    const uint16_t colour[4] = {0xF800, 0x07E0, 0x001F, 0x0000};
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(Word(stone.levels[0].pixels + 2 * i), colour[level0[size_t(i)]]) << i;
    EXPECT_EQ(Level(stone, 1), Words(std::vector<uint16_t>(16, 0x07E0)));
    EXPECT_EQ(Level(stone, 2), Words(std::vector<uint16_t>(4, 0x001F)));
    // The single index 0 of level 3 is red.
    EXPECT_EQ(Level(stone, 3), Words({0xF800}));
    const CTexture& lazy = *wad.GetAt(1);
    for (int k = 0; k < 4; ++k) {
        const std::vector<uint8_t> level = Level(lazy, k);
        ASSERT_FALSE(level.empty()) << k;
        // Every pixel of "lazy" is index 2, so each computed level is all blue whatever its size.
        EXPECT_EQ(level, Words(std::vector<uint16_t>(level.size() / 2, 0x001F))) << k;
    }

    // Written again it is a WAD2 archive of two 'T' entries and no palette.
    const std::vector<uint8_t> written = Written(wad);
    EXPECT_EQ(Field(written, 0, 4), "WAD2");
    EXPECT_EQ(Le32(written, 4), 2);
    // Directory records are 32 bytes, with the type letter at +12 and the name at +16.
    const size_t directory = size_t(Le32(written, 8));
    EXPECT_EQ(written[directory + 12], 'T');
    EXPECT_EQ(written[directory + 32 + 12], 'T');
    CWadFile again;
    ASSERT_EQ(LoadBytes(again, written), 1);
    EXPECT_EQ(Level(*again.GetAt(0), 0), Level(stone, 0));
    EXPECT_EQ(Level(*again.GetAt(1), 3), Level(lazy, 3));
}

// "+0water", "+1water" and "+2Water" become one animated texture even though the case differs.
// "sky1" and "skyline" become sky textures and "*lava" a cycle texture, leaving four textures.
TEST_F(WadFiles, FramesOfAnArchiveFormOneAnimatedTexture) {
    const std::vector<uint8_t> bytes =
        BuildArchive("WAD2", {
                                 {'D', "+1water", TextureEntryData("+1water", 2, 2, {Filled(4, 1)})},
                                 {'D', "+0water", TextureEntryData("+0water", 2, 2, {Filled(4, 0)})},
                                 {'D', "+2Water", TextureEntryData("+2Water", 2, 2, {Filled(4, 2)})},
                                 {'D', "sky1", TextureEntryData("sky1", 4, 2, {Filled(8, 3)})},
                                 {'D', "*lava", TextureEntryData("*lava", 2, 2, {Filled(4, 4)})},
                                 {'D', "skyline", TextureEntryData("skyline", 4, 2, {Filled(8, 5)})},
                             });
    CWadFile wad;
    ASSERT_EQ(LoadBytes(wad, bytes), 1);
    ASSERT_EQ(wad.GetCount(), 4);
    auto* water = dynamic_cast<CAnimTexture*>(wad.GetAt(0));
    ASSERT_NE(water, nullptr);
    EXPECT_STREQ(water->name, "+0water");
    ASSERT_EQ(water->GetFrameCount(), 3);
    // Each frame's pixels hold its digit, so frame i showing i proves the frames are sorted by the
    // digit and not by directory order, where "+1water" comes first.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(water->GetFrame(i)->levels[0].pixels[0], i) << i;
    EXPECT_NE(dynamic_cast<CSkyTexture*>(wad.GetAt(1)), nullptr);
    EXPECT_NE(dynamic_cast<CCycleTexture*>(wad.GetAt(2)), nullptr);
    EXPECT_NE(dynamic_cast<CSkyTexture*>(wad.GetAt(3)), nullptr);

    // Written in overall-index order: each frame is its own entry.
    const std::vector<uint8_t> written = Written(wad);
    const size_t directory = size_t(Le32(written, 8));
    std::vector<std::string> names;
    // Each record's 16-byte name field starts 16 bytes into it.
    for (int i = 0; i < Le32(written, 4); ++i)
        names.push_back(Field(written, directory + 32 * size_t(i) + 16, 16));
    EXPECT_EQ(names, (std::vector<std::string>{"+0water", "+1water", "+2Water", "sky1", "*lava", "skyline"}));
}

// A set of a palette, an 8-bit texture of 16 x 8 whose level k pixels hold
// 10 k + 1, and a picture (which is not written).
void FillSmallSet(CWadFile& wad) {
    // MakeFlat8's last argument fills level 0 with 1, and the loop gives level k the value 10 k +
    // 1. The 16-character name leaves room to check truncation.
    wad.SetPalette(GreyPalette().data());
    CTexImage8 wall;
    MakeFlat8(wall, "wall_one_is_long", 16, 8, 1);
    for (int k = 1; k < 4; ++k) std::memset(wall.levels[k].pixels, 10 * k + 1, wall.LevelBytes(k));
    wad.AddTexture(&wall, 'D', -1);
    CTexImage8 picture;
    MakeFlat8(picture, "picture", 4, 4, 9, false);
    wad.AddTexture(&picture, 'B', -1);
}

TEST_F(WadFiles, WrittenFieldByField) {
    CWadFile wad;
    FillSmallSet(wad);
    const std::vector<uint8_t> bytes = Written(wad);
    EXPECT_EQ(wad.modified, 0);

    // The levels take 128 + 32 + 8 + 2 = 170 bytes, so the entry is 210 bytes with its 40-byte
    // header, and the file is 12 + 768 + 210 + 64 = 1054 bytes, with the directory at 990.
    const int32_t levels = 16 * 8 + 8 * 4 + 4 * 2 + 2 * 1;
    const int32_t entry = 40 + levels;
    ASSERT_EQ(bytes.size(), size_t(12 + 768 + entry + 2 * 32));
    EXPECT_EQ(Field(bytes, 0, 4), "WAD2");
    EXPECT_EQ(Le32(bytes, 4), 2);
    EXPECT_EQ(Le32(bytes, 8), 12 + 768 + entry);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 12 + 768), GreyPalette());

    // The texture: name (15 characters, zero-filled), sizes, level offsets
    // relative to the entry, the levels back to back.
    const size_t at = 12 + 768;
    // Only 15 characters fit before the terminator, so "wall_one_is_long" loses its last letter.
    EXPECT_EQ(Field(bytes, at, 16), "wall_one_is_lon");
    EXPECT_EQ(bytes[at + 15], 0);
    // Width, height and the four level offsets from the entry's start: 40, 168, 200 and 208.
    const int32_t header[6] = {16, 8, 40, 40 + 128, 40 + 128 + 32, 40 + 128 + 32 + 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Le32(bytes, at + 16 + 4 * size_t(i)), header[i]) << i;
    const struct {
        size_t offset;
        uint8_t value;
    } pixels[] = {{40, 1}, {167, 1}, {168, 11}, {199, 11}, {200, 21}, {207, 21}, {208, 31}, {209, 31}};
    for (const auto& p : pixels) EXPECT_EQ(bytes[at + p.offset], p.value) << p.offset;

    // The directory: the palette's record, then the texture's.
    const size_t dir = size_t(Le32(bytes, 8));
    // Each record holds the offset, the size on disk and the size, both sizes equal here. The
    // palette follows the 12-byte header.
    const int32_t paletteRecord[3] = {12, 768, 768};
    const int32_t textureRecord[3] = {int32_t(at), entry, entry};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Le32(bytes, dir + 4 * size_t(i)), paletteRecord[i]) << i;
        EXPECT_EQ(Le32(bytes, dir + 32 + 4 * size_t(i)), textureRecord[i]) << i;
    }
    // The palette's record: type '@', a zero byte, two 0xFF bytes, then a name field of zeros.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(dir) + 12, bytes.begin() + long(dir) + 32),
              (std::vector<uint8_t>{'@', 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(dir) + 44, bytes.begin() + long(dir) + 48),
              (std::vector<uint8_t>{'D', 0, 0xFF, 0xFF}));
    EXPECT_EQ(Field(bytes, dir + 48, 16), "wall_one_is_lon");
}

// Everything a set can hold, written, read back and written again: the same
// bytes. Pictures are dropped by the first write.
TEST_F(WadFiles, WriteLoadWriteIsByteIdentical) {
    CWadFile wad;
    FillSmallSet(wad);
    const struct {
        const char* name;
        int bits;
    } more[] = {{"+1w", 8}, {"+0w", 8}, {"*c", 8}, {"sky", 8}, {"hi", 16}, {"deep", 24}, {"argb", 32}};
    uint8_t value = 40;
    for (const auto& m : more) {
        CTexImage8 image;
        MakeImage(image, m.name, 8, 4, m.bits, true, [&](int x, int y, uint8_t* p) {
            for (int c = 0; c < 4; ++c) p[c] = uint8_t(value + x + 8 * y + c);
        });
        for (int k = 1; k < 4; ++k)
            if (image.HasLevel(k)) std::memset(image.levels[k].pixels, value + k, image.LevelBytes(k));
        wad.AddTexture(&image, TextureTypeLetter(m.bits, 1), -1);
        // Stepping the base value by 30 gives each texture different pixels, so a mix-up between
        // entries would change the bytes.
        value = uint8_t(value + 30);
    }
    const std::vector<uint8_t> first = Written(wad);
    ASSERT_FALSE(first.empty());
    CWadFile loaded;
    ASSERT_EQ(LoadBytes(loaded, first), 1);
    // wall, frames, *c, sky, hi, deep, argb; the picture is gone.
    EXPECT_EQ(loaded.GetCount(), 7);
    EXPECT_EQ(loaded.FindByName("picture"), nullptr);
    ASSERT_NE(loaded.FindByName("+0w"), nullptr);
    EXPECT_EQ(loaded.FindByName("+0w")->GetFrameCount(), 2);
    EXPECT_EQ(Written(loaded), first);
}

// A file that takes only so many bytes.
class ShortFile : public dmemfile_t {
public:
    // A memory file that refuses any write that would take it past limit bytes. The refused call
    // returns 0 and writes nothing.
    explicit ShortFile(long limit) : limit_(limit) {}
    long Write(const void* data, long size, long count) override {
        // Tell is the current position, so size * count is checked against what remains below the
        // limit.
        if (Tell() + size * count > limit_) return 0;
        return dmemfile_t::Write(data, size, count);
    }

private:
    long limit_;
};

TEST_F(WadFiles, AShortWriteFails) {
    CWadFile wad;
    FillSmallSet(wad);
    const size_t total = Written(wad).size();
    // The limits fail at different points: 0 on the first write, 11 inside the header, 12 just
    // after the header, 700 inside the palette, and total - 1 on the last byte.
    for (long limit : {0L, 11L, 12L, 700L, long(total) - 1}) {
        wad.modified = 1;
        ShortFile file(limit);
        EXPECT_EQ(wad.Write(&file, nullptr), 0) << limit;
        // A failed Write leaves the set marked as modified.
        EXPECT_EQ(wad.modified, 1) << limit;
    }
    ShortFile enough{long(total)};
    EXPECT_EQ(wad.Write(&enough, nullptr), 1);
    // A null file makes Write and Load return 0.
    EXPECT_EQ(wad.Write(nullptr, nullptr), 0);
    EXPECT_EQ(wad.Load(nullptr), 0);
}

TEST_F(WadFiles, SaveWritesTheArchiveAndItsListing) {
    testing_support::TempDir temp;
    CWadFile wad;
    FillSmallSet(wad);
    CTexImage8 sixteen;
    MakeImage(sixteen, "hi", 4, 2, 16, true, [](int, int, uint8_t* p) { p[0] = p[1] = 0; });
    wad.AddTexture(&sixteen, 'T', -1);
    const std::string path = temp.file("walls.wad");
    // The second argument asks for a listing, which is written beside the archive with the
    // extension txt.
    ASSERT_EQ(wad.Save(path.c_str(), 1), 1);
    EXPECT_EQ(wad.modified, 0);
    EXPECT_EQ(testing_support::ReadBytes(path), Written(wad));
    EXPECT_EQ(testing_support::ReadText(temp.file("walls.txt")),
              "\r\nwad file: <" + path +
                  ">\r\n"
                  "40 (@),\t<palette>\r\n"
                  "44 (D),\t<wall_one_is_lon>, 16x8, mip\r\n"
                  "54 (T),\t<hi>, 4x2, mip\r\n");
    // Only walls.wad and walls.txt are in the folder afterwards.
    EXPECT_EQ(temp.EntryCount(), 2u);  // no temporary file left behind

    // Without a listing only the archive is written.
    ASSERT_EQ(wad.Save(temp.file("other.wad").c_str(), 0), 1);
    EXPECT_FALSE(std::filesystem::exists(temp.file("other.txt")));
    // A folder that does not exist makes Save fail, and Save does not create it.
    EXPECT_EQ(wad.Save(temp.file("missing/a.wad").c_str(), 1), 0);
    EXPECT_FALSE(std::filesystem::exists(temp.file("missing")));
    // An empty path and a null path are both refused.
    EXPECT_EQ(wad.Save("", 0), 0);
    EXPECT_EQ(wad.Save(nullptr, 0), 0);
}

TEST_F(WadFiles, AFailedSaveLeavesTheOldArchiveAndListing) {
    testing_support::TempDir temp;
    const std::string path = temp.file("walls.wad");
    testing_support::WriteBytes(path, {1, 2, 3});
    testing_support::WriteText(temp.file("walls.txt"), "old listing");
    // The archive is written beside the target first; a folder of that name
    // makes the write fail.
    std::filesystem::create_directory(path + ".part");
    CWadFile wad;
    FillSmallSet(wad);
    ASSERT_EQ(wad.modified, 1);
    // The failure leaves the set marked as modified and leaves the old archive bytes and the old
    // listing as they were. So the listing is not replaced when the archive cannot be written.
    EXPECT_EQ(wad.Save(path.c_str(), 1), 0);
    EXPECT_EQ(wad.modified, 1);
    EXPECT_EQ(testing_support::ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(testing_support::ReadText(temp.file("walls.txt")), "old listing");
}

// Only an extension after the last '/' or '\\' is replaced, whatever its case. "a.b/c" gets ".txt"
// appended, and an empty path gives ".txt".
TEST(WadListing, TheListingIsTheArchivePathWithTheExtensionTxt) {
    const struct {
        const char* archive;
        const char* listing;
    } cases[] = {{"a/b.wad", "a/b.txt"},   {"a.b/c", "a.b/c.txt"}, {"x", "x.txt"},
                 {"d\\n.WAD", "d\\n.txt"}, {"a.b.wad", "a.b.txt"}, {"", ".txt"}};
    for (const auto& c : cases) {
        // 64 bytes holds every listing path in these cases.
        char out[64];
        WadListingPath(c.archive, out, sizeof out);
        EXPECT_STREQ(out, c.listing) << c.archive;
    }
}

}  // namespace
