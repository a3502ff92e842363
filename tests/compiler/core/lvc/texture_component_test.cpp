/*
 * Tests TextureComponent's lookup tables and its lightmap state. Texture names and texinfos are
 * deduplicated and keep stable indices, a full name table raises a critical error, and Reset
 * clears the lightmap counter, the pages and the texinfos. Each test builds its own component, so
 * no state carries over between tests.
 */
#include "compiler/core/lvc/texture_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/core/common/critical_error.h"
#include "tests/compiler/core/log_capture.h"

namespace {

TEST(TextureComponent, TextureNamesAreFoundOrAdded) {
    auto textures = std::make_unique<TextureComponent>();
    EXPECT_EQ(textures->FindOrAddTextureName("WALL1"), 0);
    EXPECT_EQ(textures->FindOrAddTextureName("FLOOR"), 1);
    EXPECT_EQ(textures->FindOrAddTextureName("WALL1"), 0);
    // Names are compared exactly, so the lowercase spelling counts as a new name and takes the
    // next index, 2.
    EXPECT_EQ(textures->FindOrAddTextureName("wall1"), 2);  // case matters
    // Only the first 16 characters count.
    EXPECT_EQ(textures->FindOrAddTextureName("ABCDEFGHIJKLMNOPQ"), 3);
    // Both 17-character names cut down to the same 16 characters, so the second one finds index 3
    // instead of adding index 4.
    EXPECT_EQ(textures->FindOrAddTextureName("ABCDEFGHIJKLMNOPZ"), 3);
    EXPECT_EQ(textures->TextureNameAt(3), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(textures->TextureNameAt(1), "FLOOR");
    // Only indices 0 to 3 exist, so an index past the end or a negative one gives an empty name.
    EXPECT_EQ(textures->TextureNameAt(4), "");
    EXPECT_EQ(textures->TextureNameAt(-1), "");
}

TEST(TextureComponent, The4097thNameIsAnOverrun) {
    LogCapture log;
    auto textures = std::make_unique<TextureComponent>();
    for (int i = 0; i < kMaxTextureNames; ++i)
        ASSERT_EQ(textures->FindOrAddTextureName(("T" + std::to_string(i)).c_str()), i);
    // A full table still finds the names it holds; only adding a new name fails.
    EXPECT_EQ(textures->FindOrAddTextureName("T17"), 17);  // known names are still found
    try {
        textures->FindOrAddTextureName("ONE MORE");
        FAIL() << "added a 4097th name";
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), "E019: Texture size overrun");
    }
}

TEST(TextureComponent, FirstTexinfoLeavesADefaultCopyAtIndexZero) {
    auto textures = std::make_unique<TextureComponent>();
    Texinfo texinfo;
    texinfo.vecs[0][0] = 1.0f;
    texinfo.vecs[1][2] = -0.5f;
    texinfo.texture = 3;
    texinfo.flags = kTexinfoDetail | kTexinfoNoLightmap;
    texinfo.value1 = 7;
    texinfo.value2 = 9;
    // The first add into an empty table also puts a copy at index 0, so the caller's texinfo lands
    // at index 1.
    EXPECT_EQ(textures->FindOrAddTexinfo(texinfo), 1);
    ASSERT_EQ(textures->texinfos.size(), 2u);
    const Texinfo& fallback = textures->texinfos[0];
    // The copy keeps vecs and texture, but its flags and first value are cleared and its second
    // value is set to 50.
    EXPECT_EQ(fallback.flags, 0);
    EXPECT_EQ(fallback.value1, 0);
    EXPECT_EQ(fallback.value2, 50);
    EXPECT_EQ(fallback.texture, 3);
    EXPECT_EQ(fallback.vecs[1][2], -0.5f);

    EXPECT_EQ(textures->FindOrAddTexinfo(texinfo), 1);
    // The reserved bytes take no part in the comparison.
    Texinfo reserved = texinfo;
    reserved.reserved44[0] = 1;
    EXPECT_EQ(textures->FindOrAddTexinfo(reserved), 1);
    // The default copy is found like any other entry.
    EXPECT_EQ(textures->FindOrAddTexinfo(fallback), 0);

    struct Change {
        const char* name;
        void (*apply)(Texinfo&);
    };
    const Change changes[] = {
        {"offset", [](Texinfo& t) { t.vecs[0][3] = 0.25f; }},
        {"texture", [](Texinfo& t) { t.texture = 4; }},
        {"flags", [](Texinfo& t) { t.flags |= kTexinfoSmooth; }},
        {"first value", [](Texinfo& t) { t.value1 = 8; }},
        {"second value", [](Texinfo& t) { t.value2 = 10; }},
    };
    // Changing any one of these fields makes a new entry, so the indices run from 2 to 6. The
    // second add of each checks that the entry is then found, not added again.
    int expected = 2;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Texinfo other = texinfo;
        change.apply(other);
        EXPECT_EQ(textures->FindOrAddTexinfo(other), expected);
        EXPECT_EQ(textures->FindOrAddTexinfo(other), expected);
        ++expected;
    }
}

TEST(TextureComponent, LightmapCounterAndPages) {
    auto textures = std::make_unique<TextureComponent>();
    textures->IncLightmapCount();
    textures->IncLightmapCount();
    EXPECT_EQ(textures->lightmapCount, 2);
    // A page exists only after a block has been allocated.
    EXPECT_EQ(textures->LightmapPage(0), nullptr);
    // An 18 by 18 block fits in a fresh page, so it opens page 0.
    LightmapBlock block = textures->AllocLightmapBlock(18, 18);
    EXPECT_EQ(block.page, 0);
    EXPECT_NE(textures->LightmapPage(0), nullptr);
    EXPECT_EQ(textures->oldLightmaps.size(), kOldLightmapSpace);

    textures->Reset();
    EXPECT_EQ(textures->lightmapCount, 0);
    EXPECT_EQ(textures->pages.Count(), 0);
    EXPECT_TRUE(textures->texinfos.empty());
}

}  // namespace
