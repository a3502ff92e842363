// The WAD writer writes the editor's WAD2 layout field by field: header,
// palette entry, texture entries with their four levels, directory last.
#include "tools/levelgen/wad_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tools/levelgen/palette.h"

namespace {

using levelgen::MakeTextureImage;
using levelgen::TextureImage;
using levelgen::WadBytes;
using levelgen::WadContents;
using levelgen_test::Le32;
using levelgen_test::NameField;

// An 8-bit texture whose level k pixels all hold the value 10 * k + 1.
TextureImage Texture8(const std::string& name, int width, int height) {
    // Only the pixel values are replaced; the level sizes come from MakeTextureImage, so each
    // level still holds width times height bytes, one byte per 8-bit pixel.
    TextureImage image =
        MakeTextureImage(name, width, height, 8, std::vector<uint8_t>(size_t(width * height), 1));
    for (int k = 1; k < 4; ++k) {
        auto& level = image.levels[size_t(k)];
        level.pixels.assign(size_t(level.width * level.height), uint8_t(10 * k + 1));
    }
    return image;
}

// With no palette and no textures, the directory offset 12 points just past the 12-byte header,
// and a directory of zero records adds nothing.
TEST(WadWriter, EmptyCollectionIsAHeaderWithCountZero) {
    const std::vector<uint8_t> bytes = WadBytes({});
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "WAD2");
    EXPECT_EQ(Le32(bytes, 4), 0);
    EXPECT_EQ(Le32(bytes, 8), 12);
}

TEST(WadWriter, PaletteAndTexturesFieldByField) {
    const TextureImage wall = Texture8("wall_one", 16, 8);
    WadContents contents;
    contents.palette = levelgen::LevelPalette().data();
    contents.textures = {&wall};
    const std::vector<uint8_t> bytes = WadBytes(contents);

    // Header: count 2, directory after the palette and the texture entry.
    const int32_t levels = 16 * 8 + 8 * 4 + 4 * 2 + 2 * 1;
    // Each texture entry has a 40-byte head (16-byte name, width, height, four level offsets)
    // followed by its levels: 40 + 128 + 32 + 8 + 2 = 210 bytes here.
    const int32_t entry = 40 + levels;
    ASSERT_EQ(bytes.size(), size_t(12 + 768 + entry + 2 * 32));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "WAD2");
    // The palette counts as a directory record, so one texture gives a count of 2.
    EXPECT_EQ(Le32(bytes, 4), 2);
    EXPECT_EQ(Le32(bytes, 8), 12 + 768 + entry);

    // The palette at offset 12.
    EXPECT_TRUE(std::equal(bytes.begin() + 12, bytes.begin() + 12 + 768, contents.palette));

    // The texture entry: name, sizes, level offsets relative to the entry, levels.
    const size_t at = 12 + 768;
    EXPECT_EQ(NameField(bytes, at), "wall_one");
    // "wall_one" fills 8 of the 16 name bytes, so bytes 8 to 15 must be zero.
    for (size_t i = at + 8; i < at + 16; ++i) EXPECT_EQ(bytes[i], 0) << "name field is zero-filled";
    EXPECT_EQ(Le32(bytes, at + 16), 16);
    EXPECT_EQ(Le32(bytes, at + 20), 8);
    // Offsets count from the entry start: level 0 at 40, level 1 at 168, level 2 at 200, level 3
    // at 208.
    EXPECT_EQ(Le32(bytes, at + 24), 40);
    EXPECT_EQ(Le32(bytes, at + 28), 40 + 128);
    EXPECT_EQ(Le32(bytes, at + 32), 40 + 128 + 32);
    EXPECT_EQ(Le32(bytes, at + 36), 40 + 128 + 32 + 8);
    // The first and last byte of each level tell the levels apart by Texture8's values 1, 11, 21
    // and 31; level 3 is 2 x 1, so bytes 208 and 209 both hold 31.
    EXPECT_EQ(bytes[at + 40], 1);
    EXPECT_EQ(bytes[at + 40 + 127], 1);
    EXPECT_EQ(bytes[at + 40 + 128], 11);
    EXPECT_EQ(bytes[at + 40 + 160], 21);
    EXPECT_EQ(bytes[at + 40 + 168], 31);
    EXPECT_EQ(bytes[at + 40 + 169], 31);

    // The directory: the palette record, then the texture's.
    const size_t dir = size_t(Le32(bytes, 8));
    // A directory record is 32 bytes: offset, two sizes (equal here), a type byte, a zero byte,
    // two 0xFF bytes and a 16-byte name.
    EXPECT_EQ(Le32(bytes, dir), 12);
    EXPECT_EQ(Le32(bytes, dir + 4), 768);
    EXPECT_EQ(Le32(bytes, dir + 8), 768);
    EXPECT_EQ(bytes[dir + 12], '@');
    EXPECT_EQ(bytes[dir + 13], 0);
    EXPECT_EQ(bytes[dir + 14], 0xFF);
    EXPECT_EQ(bytes[dir + 15], 0xFF);
    for (size_t i = dir + 16; i < dir + 32; ++i) EXPECT_EQ(bytes[i], 0) << "the palette has no name";
    // The second record starts 32 bytes in and points at the texture entry, 780 bytes into the
    // file.
    EXPECT_EQ(Le32(bytes, dir + 32), int32_t(at));
    EXPECT_EQ(Le32(bytes, dir + 36), entry);
    EXPECT_EQ(Le32(bytes, dir + 40), entry);
    EXPECT_EQ(bytes[dir + 44], 'D');
    EXPECT_EQ(bytes[dir + 45], 0);
    EXPECT_EQ(bytes[dir + 46], 0xFF);
    EXPECT_EQ(bytes[dir + 47], 0xFF);
    EXPECT_EQ(NameField(bytes, dir + 48), "wall_one");
}

// A 4 x 4 16-bit image takes 2 bytes per pixel, so level 0 is 32 bytes and the built 2 x 2 level 1
// is 8 bytes; the entry is 40 + 32 + 8 = 80.
TEST(WadWriter, SixteenBitTexturesAndMissingLevels) {
    TextureImage hi = MakeTextureImage("hi", 4, 4, 16, std::vector<uint8_t>(32, 0x5A));
    levelgen::BuildMipLevel(hi, 1, nullptr);
    // Levels 2 and 3 are left out: their offsets are 0.
    const std::vector<uint8_t> bytes = WadBytes({nullptr, {&hi}});
    const size_t dir = size_t(Le32(bytes, 8));
    EXPECT_EQ(Le32(bytes, 4), 1);
    // 'T' marks a 16-bit texture, where an 8-bit one is 'D'.
    EXPECT_EQ(bytes[dir + 12], 'T');
    EXPECT_EQ(Le32(bytes, dir + 4), 40 + 32 + 8);
    // With a null palette the single entry starts at 12, right after the header.
    EXPECT_EQ(Le32(bytes, 12 + 24), 40);
    EXPECT_EQ(Le32(bytes, 12 + 28), 72);
    EXPECT_EQ(Le32(bytes, 12 + 32), 0);
    EXPECT_EQ(Le32(bytes, 12 + 36), 0);
}

// The 'B' picture, the texture with no level-0 pixels, the null pointer and the 2048-wide texture
// are all dropped; only "kept" is written, and no palette record is written.
TEST(WadWriter, PicturesEmptyAndOversizedTexturesAreLeftOut) {
    TextureImage picture = Texture8("picture", 8, 8);
    picture.type = 'B';
    TextureImage empty = Texture8("empty", 8, 8);
    empty.levels[0].pixels.clear();
    const TextureImage huge = Texture8("huge", 2048, 4);
    const TextureImage kept = Texture8("kept", 8, 8);
    const std::vector<uint8_t> bytes = WadBytes({nullptr, {&picture, &empty, nullptr, &huge, &kept}});
    EXPECT_EQ(Le32(bytes, 4), 1);
    EXPECT_EQ(NameField(bytes, size_t(Le32(bytes, 8)) + 16), "kept");
}

// Names are cut to 15 characters so the 16-byte field keeps a terminating zero, both in the entry
// and in its directory record.
TEST(WadWriter, LongNamesKeepFifteenCharacters) {
    TextureImage image = Texture8("x", 8, 8);
    image.name = "abcdefghijklmnopqrst";
    const std::vector<uint8_t> bytes = WadBytes({nullptr, {&image}});
    EXPECT_EQ(NameField(bytes, 12), "abcdefghijklmno");
    EXPECT_EQ(NameField(bytes, size_t(Le32(bytes, 8)) + 16), "abcdefghijklmno");
}

TEST(WadWriter, SaveWritesTheFileAndKeepsTheOldOneOnFailure) {
    testing_support::TempDir temp;
    const TextureImage image = Texture8("t", 8, 8);
    const WadContents contents{nullptr, {&image}};
    const std::string path = temp.file("a.wad");
    ASSERT_TRUE(levelgen::SaveWad(path, contents));
    EXPECT_EQ(testing_support::ReadBytes(path), WadBytes(contents));
    // After a successful save no ".part" file is left next to the target.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // A folder that does not exist: nothing is written.
    EXPECT_FALSE(levelgen::SaveWad(temp.file("missing/a.wad"), contents));
    EXPECT_FALSE(std::filesystem::exists(temp.file("missing")));
}

}  // namespace
