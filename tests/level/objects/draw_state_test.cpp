// The draw-state bracket around each object and the box drawing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/level/math_expect.h"
#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

using DrawState = LevelStateTest;

// A leaf with no flags set: the opening call (second argument 1) copies the whole style word into
// saved. The closing call (0) leaves the style word as it found it, and neither call reaches the
// renderer.
TEST_F(DrawState, ObjectsWithoutFlagsOnlyReadTheStyle) {
    TestLeaf leaf;
    RecordingRenderer renderer;
    gLevelState.renderStyle = 0x12345;
    uint32_t saved = 0;
    leaf.GetDrawFlags(renderer, 1, saved);
    EXPECT_EQ(saved, 0x12345u);
    leaf.GetDrawFlags(renderer, 0, saved);
    EXPECT_EQ(gLevelState.renderStyle, 0x12345u);
    EXPECT_TRUE(renderer.calls.empty());
}

// Each row gives the styles the object allows, the view's style and the style used while the
// object draws. Where the two share bits, the shared bits are used (rows one and three). Where
// they share none, wireframe is used, even for an object that does not list it (row four).
TEST_F(DrawState, AllowedStylesLimitTheViewStyleWhileDrawing) {
    struct Case {
        uint32_t objectStyles, viewStyle, during;
    };
    const Case cases[] = {
        {kRenderWireframe | kRenderFlat, kRenderFlat, kRenderFlat},
        {kRenderWireframe | kRenderFlat, kRenderTextured, kRenderWireframe},  // nothing in common: wireframe
        {kRenderTextured, kRenderTextured | kRenderFlat, kRenderTextured},
        {kRenderFlat, kRenderWireframe, kRenderWireframe},
    };
    for (const Case& c : cases) {
        TestLeaf leaf;
        RecordingRenderer renderer;
        leaf.flags = c.objectStyles;
        // The 0x7F0000 bits and the extra 0x100 bit surround the style bits. saved keeps 0x100 but
        // loses the 0x7F0000 bits, which stay in the style word only while the object draws. Row
        // two, for example, saves 0x100 | textured and draws with 0x7F0000 | 0x100 | wireframe.
        gLevelState.renderStyle = 0x7F0000 | 0x100 | c.viewStyle;
        uint32_t saved = 0;
        leaf.GetDrawFlags(renderer, 1, saved);
        EXPECT_EQ(saved, 0x100 | c.viewStyle);
        EXPECT_EQ(gLevelState.renderStyle, 0x7F0000 | 0x100 | c.during);
        leaf.GetDrawFlags(renderer, 0, saved);
        // Back to the view's style, with the bracket's own bits cleared.
        EXPECT_EQ(gLevelState.renderStyle, 0x100 | c.viewStyle);
        EXPECT_TRUE(renderer.calls.empty());
    }
}

// Highlighting turns the colour override on with colour 128 and sends one SetColor(128). With no
// outer override, closing clears the flag and zeroes the colour without a second renderer call.
TEST_F(DrawState, HighlightedObjectsDrawInTheFixedColour) {
    TestLeaf leaf;
    RecordingRenderer renderer;
    leaf.flags = kObjHighlight;
    uint32_t saved = 0;
    leaf.GetDrawFlags(renderer, 1, saved);
    EXPECT_TRUE(gLevelState.displayFlags & kDisplayColorOverride);
    EXPECT_EQ(gLevelState.overrideColor, 128);
    EXPECT_EQ(renderer.Texts(), (std::vector<std::string>{"SetColor(128)"}));
    leaf.GetDrawFlags(renderer, 0, saved);
    EXPECT_FALSE(gLevelState.displayFlags & kDisplayColorOverride);
    EXPECT_EQ(gLevelState.overrideColor, 0);
    EXPECT_EQ(renderer.calls.size(), 1u);
}

TEST_F(DrawState, HighlightedObjectsRestoreAnOuterOverride) {
    TestLeaf leaf;
    RecordingRenderer renderer;
    // The allowed styles include flat, the view's style, so the style word stays flat throughout
    // and the later style check sees only what the highlight left in it.
    leaf.flags = kObjHighlight | kRenderWireframe | kRenderFlat;
    gLevelState.renderStyle = kRenderFlat;
    gLevelState.displayFlags = kDisplayColorOverride | kDisplayEntityShapes;
    gLevelState.overrideColor = 77;
    uint32_t saved = 0;
    leaf.GetDrawFlags(renderer, 1, saved);
    EXPECT_EQ(gLevelState.overrideColor, 128);
    leaf.GetDrawFlags(renderer, 0, saved);
    EXPECT_EQ(gLevelState.displayFlags, kDisplayColorOverride | kDisplayEntityShapes);
    EXPECT_EQ(gLevelState.overrideColor, 77);
    EXPECT_EQ(renderer.Texts(), (std::vector<std::string>{"SetColor(128)", "SetColor(77)"}));
    // The record of the outer override stays out of the style word ...
    EXPECT_EQ(gLevelState.renderStyle, kRenderFlat);

    // ... so that the next highlighted object, drawn without an override,
    // does not bring the old colour back.
    gLevelState.displayFlags = 0;
    renderer.Clear();
    TestLeaf next;
    next.flags = kObjHighlight;
    next.GetDrawFlags(renderer, 1, saved);
    next.GetDrawFlags(renderer, 0, saved);
    EXPECT_FALSE(gLevelState.displayFlags & kDisplayColorOverride);
    EXPECT_EQ(renderer.Texts(), (std::vector<std::string>{"SetColor(128)"}));
}

// Each object keeps its own saved word, and the closes run in reverse order of the opens. The
// inner close hands back the override the outer object set, colour 128 included, and only the
// outer close turns it off.
TEST_F(DrawState, NestedHighlightsUnwindInOrder) {
    TestLeaf outer, inner;
    RecordingRenderer renderer;
    outer.flags = kObjHighlight;
    inner.flags = kObjHighlight;
    uint32_t outerSaved = 0, innerSaved = 0;
    outer.GetDrawFlags(renderer, 1, outerSaved);
    inner.GetDrawFlags(renderer, 1, innerSaved);
    inner.GetDrawFlags(renderer, 0, innerSaved);
    EXPECT_TRUE(gLevelState.displayFlags & kDisplayColorOverride);
    EXPECT_EQ(gLevelState.overrideColor, 128);
    outer.GetDrawFlags(renderer, 0, outerSaved);
    EXPECT_FALSE(gLevelState.displayFlags & kDisplayColorOverride);
}

// DrawBox sends one DrawEdges call of eight corners and 24 indices, read in pairs as the twelve
// edges.
TEST_F(DrawState, DrawBoxDrawsTheTwelveBoxEdges) {
    std::unique_ptr<TestLeaf> leaf(MakeBoxLeaf(CVec3(-1, -2, -3), CVec3(4, 5, 6)));
    RecordingRenderer renderer;
    leaf->DrawBox(renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const RendererCall& c = renderer.calls[0];
    EXPECT_EQ(c.Text(), "DrawEdges(8, 24, vertices[8], indices[24])");
    // Corner i takes the minimum on x when bit 0 of i is set, on y when bit 1 is set and on z when
    // bit 2 is set, and the maximum otherwise. For example, corner 3 is (-1, -2, 6).
    const CVec3 expected[8] = {{4, 5, 6},  {-1, 5, 6},  {4, -2, 6},  {-1, -2, 6},
                               {4, 5, -3}, {-1, 5, -3}, {4, -2, -3}, {-1, -2, -3}};
    ASSERT_EQ(c.vertices.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_VEC_NEAR(c.vertices[i].pos, expected[i], 0.0f) << i;
        EXPECT_VEC_NEAR(c.vertices[i].normal, CVec3(), 0.0f) << i;
        EXPECT_EQ(c.vertices[i].u, 0.0f);
        EXPECT_EQ(c.vertices[i].v, 0.0f);
    }
    // The first eight indices loop the maximum-z face 0-1-3-2, the next eight loop the minimum-z
    // face 4-5-7-6, and the last eight join each corner i with corner i + 4.
    EXPECT_EQ(c.indices,
              (std::vector<int32_t>{0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 0, 4, 1, 5, 3, 7, 2, 6}));
}

}  // namespace
