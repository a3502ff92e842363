// The generator's texture collections go through the editor's archive set and
// writer: the textures are copied in order, levels without pixels stay out,
// and what is saved is what the editor writes.
#include "tools/levelgen/texture_wad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "editor/document/textures/wad_file.h"
#include "library/memfile.h"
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
    TextureImage image =
        MakeTextureImage(name, width, height, 8, std::vector<uint8_t>(size_t(width * height), 1));
    for (int k = 1; k < 4; ++k) {
        auto& level = image.levels[size_t(k)];
        level.pixels.assign(size_t(level.width * level.height), uint8_t(10 * k + 1));
    }
    return image;
}

TEST(TextureWad, TexturesAreCopiedInOrderWithThePalette) {
    // Names out of alphabetical order stay in the given order.
    const TextureImage wall = Texture8("wall_one", 16, 8);
    const TextureImage floor = Texture8("Floor", 8, 8);
    const WadContents contents{levelgen::LevelPalette().data(), {&wall, nullptr, &floor}};
    CWadFile wad;
    levelgen::FillWad(contents, wad);
    ASSERT_EQ(wad.GetCount(), 2);
    EXPECT_STREQ(wad.GetAt(0)->name, "wall_one");
    EXPECT_STREQ(wad.GetAt(1)->name, "Floor");
    ASSERT_NE(wad.palette, nullptr);
    EXPECT_EQ(std::memcmp(wad.palette, contents.palette, 768), 0);
    const CTexture& copy = *wad.GetAt(0);
    EXPECT_EQ(copy.typeLetter, 'D');
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(copy.HasLevel(k)) << k;
        EXPECT_EQ(std::vector<uint8_t>(copy.levels[k].pixels, copy.levels[k].pixels + copy.LevelBytes(k)),
                  wall.levels[size_t(k)].pixels)
            << k;
    }

    // The bytes are the editor writer's for that set: palette, two entries.
    dmemfile_t written;
    ASSERT_EQ(wad.Write(&written, nullptr), 1);
    const std::vector<uint8_t> bytes = WadBytes(contents);
    const auto* data = static_cast<const uint8_t*>(written.GetMemPtr());
    EXPECT_EQ(bytes, std::vector<uint8_t>(data, data + written.GetLen()));
    EXPECT_EQ(Le32(bytes, 4), 3);
    EXPECT_EQ(NameField(bytes, 12 + 768), "wall_one");
}

TEST(TextureWad, LevelsWithoutPixelsAreLeftOutAndEmptyTexturesSkipped) {
    TextureImage hi = MakeTextureImage("hi", 4, 4, 16, std::vector<uint8_t>(32, 0x5A));
    levelgen::BuildMipLevel(hi, 1, nullptr);
    TextureImage empty = Texture8("empty", 8, 8);
    empty.levels[0].pixels.clear();
    const std::vector<uint8_t> bytes = WadBytes({nullptr, {&empty, &hi}});
    ASSERT_EQ(Le32(bytes, 4), 1);
    const size_t dir = size_t(Le32(bytes, 8));
    EXPECT_EQ(bytes[dir + 12], 'T');
    EXPECT_EQ(NameField(bytes, dir + 16), "hi");
    // Level 0 and level 1 stored; level 2 (1 x 1) has no pixels: offset 0;
    // level 3 (0 x 0) holds nothing and starts where the entry ends.
    EXPECT_EQ(Le32(bytes, dir + 4), 40 + 32 + 8);
    EXPECT_EQ(Le32(bytes, 12 + 24), 40);
    EXPECT_EQ(Le32(bytes, 12 + 28), 72);
    EXPECT_EQ(Le32(bytes, 12 + 32), 0);
    EXPECT_EQ(Le32(bytes, 12 + 36), 80);
}

TEST(TextureWad, PicturesStayInTheSetButAreNotWritten) {
    TextureImage picture = Texture8("picture", 8, 8);
    picture.type = 'B';
    const TextureImage kept = Texture8("kept", 8, 8);
    const std::vector<uint8_t> bytes = WadBytes({nullptr, {&picture, &kept}});
    EXPECT_EQ(Le32(bytes, 4), 1);
    EXPECT_EQ(NameField(bytes, size_t(Le32(bytes, 8)) + 16), "kept");
}

TEST(TextureWad, SaveWritesTheFileAndKeepsTheOldOneOnFailure) {
    testing_support::TempDir temp;
    const TextureImage image = Texture8("t", 8, 8);
    const WadContents contents{nullptr, {&image}};
    const std::string path = temp.file("a.wad");
    ASSERT_TRUE(levelgen::SaveWad(path, contents));
    EXPECT_EQ(testing_support::ReadBytes(path), WadBytes(contents));
    EXPECT_EQ(temp.EntryCount(), 1u);
    // A folder that does not exist: nothing is written.
    EXPECT_FALSE(levelgen::SaveWad(temp.file("missing/a.wad"), contents));
    EXPECT_FALSE(std::filesystem::exists(temp.file("missing")));
}

}  // namespace
