// Texture sets: which kind of texture a name makes, how frames group, where
// a texture is inserted, and the overall index that counts frames.
#include "editor/document/textures/texture_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/document/textures/anim_textures.h"
#include "tests/editor/document/textures/texture_fixtures.h"

using namespace texture_tests;

namespace {

using TextureSets = TextureTest;

// Adds a 4 × 4 flat 8-bit picture filled with index as letter D at position, where -1 means the
// default place. For a frame, the returned pointer is the animated texture it joined.
CTexture* Add(CTextureSet& set, const char* name, uint8_t index = 1, int position = -1) {
    CTexImage8 image;
    MakeFlat8(image, name, 4, 4, index);
    return set.AddTexture(&image, 'D', position);
}

std::vector<std::string> Names(const CTextureSet& set) {
    std::vector<std::string> names;
    for (const CTexture* texture : set.textures) names.push_back(texture->name);
    return names;
}

TEST(TextureTypes, LettersByDepthAndFamilies) {
    const struct {
        int bits;
        int picture, mip;
    } letters[] = {{8, 'B', 'D'}, {16, 'R', 'T'}, {24, 'Z', '\\'}, {32, 'b', 'd'}, {12, 0, 0}};
    for (const auto& l : letters) {
        EXPECT_EQ(TextureTypeLetter(l.bits, 0), l.picture) << l.bits;
        EXPECT_EQ(TextureTypeLetter(l.bits, 1), l.mip) << l.bits;
    }
    for (int letter : {'D', 'T', '\\', 'd'}) {
        EXPECT_TRUE(TextureTypeInFamily(letter, 'D')) << char(letter);
        EXPECT_FALSE(TextureTypeInFamily(letter, 'B')) << char(letter);
    }
    for (int letter : {'B', 'R', 'Z', 'b'}) {
        EXPECT_TRUE(TextureTypeInFamily(letter, 'B')) << char(letter);
        EXPECT_FALSE(TextureTypeInFamily(letter, 'D')) << char(letter);
    }
    EXPECT_TRUE(TextureTypeInFamily('C', 'C'));
    EXPECT_FALSE(TextureTypeInFamily('C', 'D'));
    EXPECT_FALSE(TextureTypeInFamily('@', 'B'));
}

TEST_F(TextureSets, NamesDecideTheKindOfTexture) {
    const struct {
        const char* name;
        int marker;
    } kinds[] = {{"brick", kFramePlain},   {"sky1", kFrameSky}, {"SKYline", kFrameSky},
                 {"*lava", kFrameCycling}, {"+3fire", 4},       {"sk", kFramePlain}};
    // +3fire gets marker 4, not its frame number 3; sk is too short to count as sky.
    for (const auto& k : kinds) {
        CTextureSet set;
        CTexImage8 image;
        MakeFlat8(image, k.name, 4, 4, 7);
        // AddTexture takes over the image's pixels and marks the set modified.
        CTexture* texture = set.AddTexture(&image, 'D', -1);
        ASSERT_NE(texture, nullptr) << k.name;
        EXPECT_EQ(texture->frameMarker, k.marker) << k.name;
        EXPECT_STREQ(texture->name, k.name);
        EXPECT_EQ(texture->typeLetter, 'D');
        // Pixel 15 is the last one of the 4 × 4 picture filled with 7.
        EXPECT_EQ(texture->levels[0].pixels[15], 7) << k.name;
        // The caller keeps the emptied image.
        EXPECT_EQ(image.levels[0].pixels, nullptr) << k.name;
        EXPECT_EQ(set.modified, 1);
        EXPECT_EQ(set.GetCount(), 1);
    }
    CTextureSet set;
    EXPECT_NE(dynamic_cast<CSkyTexture*>(Add(set, "sky1")), nullptr);
    auto* cycling = dynamic_cast<CCycleTexture*>(Add(set, "*lava"));
    ASSERT_NE(cycling, nullptr);
    ASSERT_NE(cycling->source, nullptr);
    EXPECT_STREQ(cycling->source->name, "*lava");
    // The cycling texture keeps its own pixel copy, apart from the source frame's pixels.
    EXPECT_NE(cycling->levels[0].pixels, cycling->source->levels[0].pixels);  // a copy
    // A null image adds nothing and returns null.
    EXPECT_EQ(set.AddTexture(nullptr, 'D', -1), nullptr);
}

TEST_F(TextureSets, FramesGroupByTheirRestWithoutRegardToCase) {
    CTextureSet set;
    Add(set, "brick");
    CTexture* first = Add(set, "+1water", 1);
    set.modified = 0;
    // +0water joins the existing animated texture, so the same pointer comes back, and joining
    // does not mark the set modified.
    CTexture* second = Add(set, "+0water", 0);
    EXPECT_EQ(second, first);  // the animated texture the frame joined
    EXPECT_EQ(set.modified, 0);
    // +2Water joins too, since the rest of the name is compared without regard to case.
    EXPECT_EQ(Add(set, "+2Water", 2), first);
    Add(set, "+0lava");  // another rest: another animated texture
    ASSERT_EQ(set.GetCount(), 3);
    auto* water = dynamic_cast<CAnimTexture*>(set.GetAt(1));
    ASSERT_NE(water, nullptr);
    // The animated texture takes frame 0's name even though +1water arrived first, and its frames
    // are ordered by number.
    EXPECT_STREQ(water->name, "+0water");
    ASSERT_EQ(water->GetFrameCount(), 3);
    EXPECT_STREQ(water->GetFrame(0)->name, "+0water");
    EXPECT_STREQ(water->GetFrame(1)->name, "+1water");
    EXPECT_STREQ(water->GetFrame(2)->name, "+2Water");
    EXPECT_EQ(water->GetFrame(2)->typeLetter, 'D');
    EXPECT_EQ(set.modified, 1);  // from the new animated texture +0lava
}

TEST_F(TextureSets, InsertionAtAnIndexAtTheEndOrSortedByName) {
    CTextureSet set;
    for (const char* name : {"b", "D", "a"}) Add(set, name);
    // Without sorting, textures keep the order they were added in.
    EXPECT_EQ(Names(set), (std::vector<std::string>{"b", "D", "a"}));
    // Position 0 inserts at the front.
    Add(set, "first", 1, 0);
    Add(set, "far", 1, 99);  // past the end: appended
    EXPECT_EQ(Names(set), (std::vector<std::string>{"first", "b", "D", "a", "far"}));

    gSettings.session.sortTextures = 1;
    CTextureSet sorted;
    for (const char* name : {"b", "D", "a", "c", "B"}) Add(sorted, name);
    // Before the first name that compares greater or equal: "B" before "b".
    EXPECT_EQ(Names(sorted), (std::vector<std::string>{"a", "B", "b", "c", "D"}));
    Add(sorted, "z", 1, 0);  // an index still wins
    EXPECT_EQ(sorted.GetAt(0)->name, std::string("z"));
}

TEST_F(TextureSets, InsertedTexturesGetTheirShadeColours) {
    // The shared view palette is built first, since the shades are computed from it.
    TheViewPalette().Build();
    CTextureSet set;
    CTexture* texture = Add(set, "grey", 12);
    CTexture reference;
    MakeFlat8(reference, "grey", 4, 4, 12);
    // The reference computes shades directly, and insertion must give the same 8 bytes.
    reference.ComputeShades(TheViewPalette());
    EXPECT_EQ(std::vector<uint8_t>(texture->shades, texture->shades + 8),
              std::vector<uint8_t>(reference.shades, reference.shades + 8));
    EXPECT_NE(texture->shades[0], 0);
}

// brick | +0w +1w +2w | *c | sky: overall indices 0 | 1 2 3 | 4 | 5.
TEST_F(TextureSets, TheOverallIndexCountsFrames) {
    CTextureSet set;
    CTexture* brick = Add(set, "brick");
    auto* water = static_cast<CAnimTexture*>(Add(set, "+0w"));
    Add(set, "+1w");
    Add(set, "+2w");
    CTexture* cycling = Add(set, "*c");
    CTexture* sky = Add(set, "sky");
    const CTexture* expected[] = {brick, water->GetFrame(0), water->GetFrame(1), water->GetFrame(2), cycling,
                                  sky};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(set.GetTexture(i), expected[i]) << i;
        // With 1 as the second argument, IndexOf counts frames and gives the same overall index
        // that GetTexture takes.
        EXPECT_EQ(set.IndexOf(expected[i], 1), i) << i;
    }
    EXPECT_EQ(set.GetTexture(6), nullptr);
    EXPECT_EQ(set.GetTexture(-1), nullptr);
    // With 0 it gives the list position: in brick, water, *c, sky, water is 1 and sky is 3.
    EXPECT_EQ(set.IndexOf(water, 0), 1);
    EXPECT_EQ(set.IndexOf(sky, 0), 3);
    EXPECT_EQ(set.IndexOf(water->GetFrame(1), 0), -1);  // frames have no list position
    CTexture stranger;
    EXPECT_EQ(set.IndexOf(&stranger, 1), -1);
    EXPECT_EQ(set.IndexOf(nullptr, 0), -1);
}

TEST_F(TextureSets, RemoveFindPaletteMoveAndClear) {
    CTextureSet set;
    set.SetName("textures/walls.wad");
    CTexture* brick = Add(set, "Brick");
    Add(set, "stone");
    // FindByName ignores case, so BRICK finds Brick.
    EXPECT_EQ(set.FindByName("BRICK"), brick);
    EXPECT_EQ(set.FindByName("none"), nullptr);
    EXPECT_EQ(set.FindByName(nullptr), nullptr);
    EXPECT_EQ(set.GetAt(2), nullptr);

    set.modified = 0;
    // RemoveTexture hands the texture back for the caller to delete, hence the unique_ptr. A
    // second removal finds nothing and returns null.
    std::unique_ptr<CTexture> removed(set.RemoveTexture(brick));
    EXPECT_EQ(removed.get(), brick);
    EXPECT_EQ(set.modified, 1);
    EXPECT_EQ(set.RemoveTexture(brick), nullptr);
    EXPECT_EQ(set.GetCount(), 1);

    std::vector<uint8_t> colours = GreyPalette();
    set.modified = 0;
    set.SetPalette(colours.data());
    ASSERT_NE(set.palette, nullptr);
    // Entry 200 starts at byte 3 × 200, and the grey palette's red there is 200.
    EXPECT_EQ(set.palette[3 * 200], 200);
    EXPECT_EQ(set.modified, 1);
    std::memcpy(set.paletteName, "pal", 4);

    CTextureSet target;
    Add(target, "old");
    // MoveFrom replaces target's contents with set's name, palette name, palette and textures,
    // dropping old. It marks target modified and leaves set empty with no name.
    target.MoveFrom(set);
    EXPECT_STREQ(target.GetName(), "textures/walls.wad");
    EXPECT_STREQ(target.paletteName, "pal");
    EXPECT_EQ(Names(target), (std::vector<std::string>{"stone"}));
    ASSERT_NE(target.palette, nullptr);
    EXPECT_EQ(target.modified, 1);
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.palette, nullptr);
    EXPECT_STREQ(set.GetName(), "");

    // Clear drops the textures, the palette and its name, and resets modified to 0.
    target.Clear();
    EXPECT_EQ(target.GetCount(), 0);
    EXPECT_EQ(target.palette, nullptr);
    EXPECT_STREQ(target.paletteName, "");
    EXPECT_EQ(target.modified, 0);

    // Names keep at most 255 characters.
    const std::string longName(300, 'n');
    // SetName keeps at most 255 characters, so 255 of the 300 n's remain.
    target.SetName(longName.c_str());
    EXPECT_EQ(std::string(target.GetName()), longName.substr(0, 255));
}

}  // namespace
