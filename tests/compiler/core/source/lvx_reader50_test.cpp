/*
 * Tests the format-50 reader over short in-memory texts, each starting with a "version" line. The
 * texture name and then the mapping are read from the same token stream, and the offset form's
 * rotation and scales are turned into texture axes. The tests also cover the messages a failing
 * mapping read raises and which object reader each type number gives.
 */
#include "compiler/core/source/lvx_reader50.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compiler/core/source/object_readers.h"
#include "compiler/core/source/source_block.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

using source_test::CriticalMessage;

using LvxReader50Test = source_test::ReaderOverText<LvxReader50>;

// A face whose plane normal points straight up along z; every other member keeps its default.
BlockFace Floor() {
    BlockFace face;
    face.plane.normal[2] = 1.0f;
    return face;
}

TEST_F(LvxReader50Test, OffsetFormKeepsTheRotationsFraction) {
    LvxReader50& reader = Open("version 500\n: stone 8 16 22.5 0.5 0.25\n");
    Texinfo texinfo;
    BlockFace face = Floor();
    reader.ReadTextureName(texinfo);
    reader.ReadTextureMapping(texinfo, &face);

    // Both axes are divided by their own scale. With 0.5, cos 22.5 (about 0.924) becomes about
    // 1.848, and the offsets 8 and 16 land in the fourth entries.
    const double angle = 22.5 * M_PI / 180.0;
    const float expected[2][4] = {
        {static_cast<float>(std::cos(angle) / 0.5), static_cast<float>(std::sin(angle) / 0.5), 0.0f, 8.0f},
        {static_cast<float>(std::sin(angle) / 0.25), static_cast<float>(-std::cos(angle) / 0.25), 0.0f,
         16.0f},
    };
    // A tolerance is used because the expected values are worked out in double and stored as
    // float.
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(texinfo.vecs[axis][i], expected[axis][i], 1e-6) << axis << i;
    // The name was written in lowercase and is stored as "STONE".
    EXPECT_EQ(gLevel.textures.TextureNameAt(texinfo.texture), "STONE");
}

TEST_F(LvxReader50Test, MappingErrors) {
    {
        LvxReader50& reader = Open("version 500\n: stone 0 0 0 1 1\n");
        Texinfo texinfo;
        // A null face stops the reading with a message naming only the line.
        EXPECT_EQ(CriticalMessage([&] { reader.ReadTextureMapping(texinfo, nullptr); }),
                  "Null pointer in line 2\n");
    }
    {
        // Format 50 with texture axes announced: the offset form is refused.
        LvxReader50& reader = Open("version 501\n: stone 0 0 0 1 1\n");
        Texinfo texinfo;
        BlockFace face = Floor();
        EXPECT_EQ(CriticalMessage([&] { reader.ReadTextureMapping(texinfo, &face); }),
                  "\nInvalid syntax in " + path_ + ", line 2");
    }
    {
        // Only four numbers follow the colon, one short of the five the offset form reads, and no
        // texture name is read first.
        LvxReader50& reader = Open("version 500\n: 0 0 0 1\n");
        Texinfo texinfo;
        BlockFace face = Floor();
        EXPECT_EQ(CriticalMessage([&] { reader.ReadTextureMapping(texinfo, &face); }), " \nInvalid line 2");
    }
}

TEST_F(LvxReader50Test, ObjectReadersByTypeNumber) {
    // A reader built over no source still hands out object readers.
    LvxReader50 reader(nullptr);
    EXPECT_NE(dynamic_cast<LevelObjectReader*>(reader.CreateObjectReader(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<StartObjectReader*>(reader.CreateObjectReader(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<LightObjectReader*>(reader.CreateObjectReader(2).get()), nullptr);
    auto model = reader.CreateObjectReader(3);
    EXPECT_NE(dynamic_cast<ModelObjectReader*>(model.get()), nullptr);
    // Kind 3 gives the plain model reader, not the extended one.
    EXPECT_EQ(dynamic_cast<ExtendedObjectReader*>(model.get()), nullptr);
    EXPECT_NE(dynamic_cast<SoundObjectReader*>(reader.CreateObjectReader(4).get()), nullptr);
    EXPECT_NE(dynamic_cast<SunObjectReader*>(reader.CreateObjectReader(5).get()), nullptr);
    EXPECT_NE(dynamic_cast<PathObjectReader*>(reader.CreateObjectReader(6).get()), nullptr);
    // Kind 7 goes by the number of skills on its line.
    EXPECT_NE(dynamic_cast<SkillCountObjectReader*>(reader.CreateObjectReader(7).get()), nullptr);
    // Type numbers past 7, and negative ones, give no reader.
    EXPECT_EQ(reader.CreateObjectReader(8), nullptr);
    EXPECT_EQ(reader.CreateObjectReader(-1), nullptr);
}

}  // namespace
