/*
 * Tests the format-51 reader over short texts. It takes texture axes written as two bracketed
 * four-number vectors when the version line announces them (511), and falls back to the offset
 * form otherwise (510). The tests also check the separator and vector messages of a broken axes
 * form, which versions the reader accepts, and how kind 7 is read.
 */
#include "compiler/core/source/lvx_reader51.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/core/source/object_readers.h"
#include "compiler/core/source/source_block.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

using source_test::CriticalMessage;

using LvxReader51Test = source_test::ReaderOverText<LvxReader51>;

// A face whose plane normal points along +x.
BlockFace Wall() {
    BlockFace face;
    face.plane.normal[0] = 1.0f;
    return face;
}

TEST_F(LvxReader51Test, AxesFormTakesTheAxesAsTheyStand) {
    // Each bracket holds three axis components and then the offset, and they are copied into vecs
    // without change.
    LvxReader51& reader = Open("version 511\n: stone ( 0.5 0 0.25 8 ) ( 0 -1 0 -16.5 ) : 0000 0 50 ndef\n");
    Texinfo texinfo;
    BlockFace face = Wall();
    reader.ReadTextureName(texinfo);
    reader.ReadTextureMapping(texinfo, &face);
    const float expected[2][4] = {{0.5f, 0.0f, 0.25f, 8.0f}, {0.0f, -1.0f, 0.0f, -16.5f}};
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(texinfo.vecs[axis][i], expected[axis][i]) << axis << i;
    // The flags tail stays for the block reader.
    ASSERT_TRUE(reader.Tokens().GetToken(false));
    EXPECT_STREQ(reader.Tokens().Token(), ":");
}

TEST_F(LvxReader51Test, WithoutAxesTheOffsetFormIsRead) {
    LvxReader51& reader = Open("version 510\n: stone 4 8 90 2 2\n");
    Texinfo texinfo;
    BlockFace face = Wall();
    reader.ReadTextureName(texinfo);
    reader.ReadTextureMapping(texinfo, &face);
    // Wall +x: base s (0, 1, 0), t (0, 0, -1), turned by 90 degrees in y-z.
    const float expected[2][4] = {{0.0f, 0.0f, 0.5f, 4.0f}, {0.0f, 0.5f, 0.0f, 8.0f}};
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(texinfo.vecs[axis][i], expected[axis][i]) << axis << i;
}

TEST_F(LvxReader51Test, AxesFormErrors) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each message names the first separator found missing. A line cut off inside a vector gives
    // the vector message instead.
    const Case cases[] = {
        {": stone 1 0 0 8 ) ( 0 -1 0 16 )\n", "Separator '(' missing, line 2"},
        {": stone\n", "Separator '(' missing, line 2"},
        {": stone ( 1 0 0 8 ( 0 -1 0 16 )\n", "Separator ')' missing, line 2"},
        {": stone ( 1 0 0 8 ) ( 0 -1 0 16\n", "Separator ')' missing, line 2"},
        {": stone ( 1 0 0 8 ) 0 -1 0 16 )\n", "Separator '(' missing, line 2"},
        {": stone ( 1 0\n", "Syntax error reading vector, line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LvxReader51& reader = Open(std::string("version 511\n") + c.line);
        Texinfo texinfo;
        BlockFace face = Wall();
        // The name is read first, so the mapping read starts at the token after "stone".
        reader.ReadTextureName(texinfo);
        EXPECT_EQ(CriticalMessage([&] { reader.ReadTextureMapping(texinfo, &face); }), c.error);
    }
    // The axes here are well formed, so only the null face can cause the message.
    LvxReader51& reader = Open("version 511\n: stone ( 1 0 0 8 ) ( 0 -1 0 16 )\n");
    Texinfo texinfo;
    EXPECT_EQ(CriticalMessage([&] { reader.ReadTextureMapping(texinfo, nullptr); }),
              "Null pointer in line 2\n");
}

TEST_F(LvxReader51Test, AcceptsFormat51OnlyAndReadsKind7AsTheExtendedModel) {
    EXPECT_TRUE(Open("version 510\n{\n}\n").AcceptFormat());
    EXPECT_FALSE(Open("version 500\n{\n}\n").AcceptFormat());
    LvxReader51 reader(nullptr);
    // Kind 7 gives the extended model reader here, while format 50 gives a skill-count reader.
    EXPECT_NE(dynamic_cast<ExtendedObjectReader*>(reader.CreateObjectReader(7).get()), nullptr);
    EXPECT_NE(dynamic_cast<SunObjectReader*>(reader.CreateObjectReader(5).get()), nullptr);
    EXPECT_EQ(reader.CreateObjectReader(8), nullptr);
}

}  // namespace
