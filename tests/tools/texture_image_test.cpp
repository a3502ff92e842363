// Textures, their mip levels and the level palette.
#include "tools/levelgen/texture_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "library/palettes.h"
#include "tests/support/temp_dir.h"
#include "tools/levelgen/palette.h"
#include "tools/levelgen/procedural_textures.h"

namespace {

using namespace levelgen;

// A palette of black but for the given entries.
Palette PaletteWith(std::initializer_list<std::pair<int, std::array<int, 3>>> entries) {
    Palette palette{};
    for (const auto& [index, rgb] : entries)
        for (int c = 0; c < 3; ++c) palette[size_t(3 * index + c)] = uint8_t(rgb[size_t(c)]);
    return palette;
}

TEST(Palette, NearestColourRules) {
    // Exact matches: the first one wins at once.
    Palette palette = PaletteWith({{5, {100, 100, 100}}, {9, {100, 100, 100}}});
    EXPECT_EQ(NearestPaletteColor(palette.data(), 100, 100, 100), 5);
    // Equal distances: the later entry wins (entries 3 and 7 are both 10 units of red away).
    palette = PaletteWith({{0, {255, 255, 255}}, {3, {40, 0, 0}}, {7, {60, 0, 0}}});
    for (int i = 8; i < 256; ++i) palette[size_t(3 * i)] = 255, palette[size_t(3 * i + 1)] = 255;
    for (int i : {1, 2, 4, 5, 6}) palette[size_t(3 * i + 2)] = 255;
    EXPECT_EQ(NearestPaletteColor(palette.data(), 50, 0, 0), 7);
    // Green weighs most: a green error of 10 loses against a blue error of 20.
    palette = PaletteWith({{1, {0, 10, 0}}, {2, {0, 0, 20}}});
    for (int i = 3; i < 256; ++i) palette[size_t(3 * i)] = 255;
    palette[0] = 255;
    EXPECT_EQ(NearestPaletteColor(palette.data(), 0, 0, 0), 2);
}

TEST(Palette, RampsRunFromDarkToBrightAndTheFileRoundTrips) {
    const Palette& palette = LevelPalette();
    EXPECT_EQ(palette[0] + palette[1] + palette[2], 0);
    for (int ramp = 0; ramp < 16; ++ramp)
        for (int shade = 1; shade < kRampShades; ++shade) {
            const uint8_t* a = &palette[3 * size_t(RampColor(ramp, shade - 1))];
            const uint8_t* b = &palette[3 * size_t(RampColor(ramp, shade))];
            EXPECT_LT(a[0] + a[1] + a[2], b[0] + b[1] + b[2]) << "ramp " << ramp << " shade " << shade;
        }
    EXPECT_EQ(RampColor(3, -4), RampColor(3, 0));
    EXPECT_EQ(RampColor(3, 99), RampColor(3, 15));

    testing_support::TempDir temp;
    const std::string path = temp.file("level.raw");
    ASSERT_TRUE(WritePaletteRaw(path, palette.data()));
    palentry_t* loaded = nullptr;
    ASSERT_EQ(pictures_LoadpalRAW(path.c_str(), &loaded), 1);
    EXPECT_EQ(std::memcmp(loaded, palette.data(), 768), 0);
    std::free(loaded);
    EXPECT_FALSE(WritePaletteRaw(temp.file("no/such/folder.raw"), palette.data()));
}

TEST(MipLevels, EightBitBlocksAverageThroughThePalette) {
    // Level 1 of a 4 x 2 picture: two 2 x 2 blocks. The first averages black
    // and white to (127, 127, 127), nearest entry 2; the second is all entry 3.
    Palette palette = PaletteWith({{1, {255, 255, 255}}, {2, {128, 128, 128}}, {3, {0, 0, 255}}});
    for (int i = 4; i < 256; ++i) palette[size_t(3 * i)] = 255;
    TextureImage image = MakeTextureImage("m", 4, 2, 8, {0, 1, 3, 3, 1, 0, 3, 3});
    ASSERT_TRUE(BuildMipLevel(image, 1, palette.data()));
    EXPECT_EQ(image.levels[1].width, 2);
    EXPECT_EQ(image.levels[1].height, 1);
    EXPECT_EQ(image.levels[1].pixels, (std::vector<uint8_t>{2, 3}));
    // Level 2 does not fit a single 4 x 4 block: no pixels.
    ASSERT_TRUE(BuildMipLevel(image, 2, palette.data()));
    EXPECT_TRUE(image.levels[2].pixels.empty());
    EXPECT_FALSE(BuildMipLevel(image, 4, palette.data()));
    EXPECT_FALSE(BuildMipLevel(image, 1, nullptr));
}

TEST(MipLevels, SixteenBitBlocksAverageTheChannels) {
    // White 0xFFFF and black 0x0000: red (248 + 0) / 4 ... as 5:6:5 again.
    TextureImage image = MakeTextureImage("h", 2, 2, 16, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0});
    ASSERT_TRUE(BuildMipLevel(image, 1, nullptr));
    // Averages: red 248 / 2 = 124, green 252 / 2 = 126, blue 255 / 2 = 127.
    const int r = 124, g = 126, b = 127;
    const uint8_t lo = uint8_t((g >> 2) << 5 | b >> 3), hi = uint8_t((r & 0xF8) | g >> 5);
    EXPECT_EQ(image.levels[1].pixels, (std::vector<uint8_t>{lo, hi}));
    // 24-bit images keep their levels.
    TextureImage deep = MakeTextureImage("d", 2, 2, 24, std::vector<uint8_t>(12, 7));
    ASSERT_TRUE(BuildMipLevel(deep, 1, nullptr));
    EXPECT_TRUE(deep.levels[1].pixels.empty());
    EXPECT_EQ(deep.type, '\\');
}

TEST(ProceduralTextures, StandardSetIsCompleteAndRepeatable) {
    const std::vector<TextureImage> textures = StandardTextures();
    const std::vector<TextureImage> again = StandardTextures();
    ASSERT_EQ(textures.size(), StandardTextureRecipes().size());
    std::set<std::string> names;
    for (size_t t = 0; t < textures.size(); ++t) {
        const TextureImage& image = textures[t];
        SCOPED_TRACE(image.name);
        EXPECT_LE(image.name.size(), 15u);
        EXPECT_TRUE(names.insert(image.name).second);
        EXPECT_EQ(image.type, 'D');
        for (int k = 0; k < 4; ++k) {
            const TextureLevel& level = image.levels[size_t(k)];
            EXPECT_EQ(level.width, image.Width() >> k);
            EXPECT_EQ(level.height, image.Height() >> k);
            EXPECT_EQ(level.pixels.size(), size_t(level.width * level.height));
        }
        EXPECT_EQ(image.levels, again[t].levels);
        // A pattern, not a flat colour.
        const std::set<uint8_t> colours(image.levels[0].pixels.begin(), image.levels[0].pixels.end());
        EXPECT_GE(colours.size(), 2u);
    }
    EXPECT_NE(FindTextureImage(textures, "BRICK_RED"), nullptr);
    EXPECT_NE(FindTextureImage(textures, kTexDefault), nullptr);
    EXPECT_EQ(FindTextureImage(textures, "nothing"), nullptr);
}

TEST(ProceduralTextures, SeedsChangeThePicture) {
    TextureRecipe recipe{"stone", TexturePattern::kStone, 64, 64, kRampGrey, kRampGrey, 1};
    const TextureImage a = MakeProceduralTexture(recipe);
    recipe.seed = 2;
    EXPECT_NE(MakeProceduralTexture(recipe).levels[0].pixels, a.levels[0].pixels);
}

}  // namespace
