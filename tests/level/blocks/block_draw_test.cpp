/*
 * Tests CBlockObj::Draw against RecordingRenderer, which logs each call as text. A draw sets the
 * world matrix, asks whether the bounding box is visible, and then sets colour or fill. It then
 * draws edges, polygons or textured polygons as the view style allows once the block's own style
 * flags narrow it. Other tests cover how colours keep or replace flag bits, colour overrides,
 * highlighting, and the outline of a selected face. They also cover hidden or empty blocks, the
 * matrices of Draw and DrawWorld, and the fallbacks when the drawing buffers or texture records
 * don't fit the faces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "level/services/level_state.h"
#include "tests/level/block_test_shapes.h"
#include "tests/level/math_expect.h"
#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

using Texts = std::vector<std::string>;

// Distinct values show in the logged fill text which shade array was passed.
const uint8_t kShades[8] = {10, 11, 12, 13, 14, 15, 16, 17};
const uint8_t kOverrideFill[8] = {90, 91, 92, 93, 94, 95, 96, 97};

class BlockDrawTest : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        // Each test gets a fresh cube: 8 vertices, 6 faces and 12 edges.
        block.reset(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
        std::memcpy(block->shades, kShades, sizeof kShades);
    }

    Texts DrawIn(uint32_t style) {
        // Sets the global view style, clears the log and draws with an identity parent matrix.
        gLevelState.renderStyle = style;
        renderer.Clear();
        block->Draw(renderer, CMat4());
        return renderer.Texts();
    }

    std::unique_ptr<CBlockObj> block;
    RecordingRenderer renderer;
};

const std::string kMatrix = "SetWorldMatrix(matrix)";
const std::string kBox = "IsBoxVisible((0 0 0), (64 64 64))";
// Twelve edges give 24 indices, two per edge.
const std::string kEdges = "DrawEdges(8, 24, vertices[8], indices[24])";
const std::string kFill = "SetFill(shades[10 11 12 13 14 15 16 17])";
const std::string kPolygons = "DrawPolygons(8, 6, vertices[8], polygons[6], planes[6])";
const std::string kTextured = "DrawTexturedPolygons(8, 6, vertices[8], polygons[6], planes[6], records[6])";

}  // namespace

TEST_F(BlockDrawTest, EachDrawModeMakesItsCalls) {
    struct Case {
        uint32_t style;
        Texts calls;
    };
    const Case cases[] = {
        {kRenderWireframe, {kMatrix, kBox, "SetColor(255)", kEdges}},
        {kRenderFlat, {kMatrix, kBox, kFill, kPolygons}},
        {kRenderTextured, {kMatrix, kBox, "SetFill(null)", kTextured}},
        // Wireframe wins over the others, textured over flat; none draws wireframe.
        {0, {kMatrix, kBox, "SetColor(255)", kEdges}},
        {kRenderWireframe | kRenderFlat, {kMatrix, kBox, "SetColor(255)", kEdges}},
        {kRenderWireframe | kRenderTextured, {kMatrix, kBox, "SetColor(255)", kEdges}},
        {kRenderFlat | kRenderTextured, {kMatrix, kBox, "SetFill(null)", kTextured}},
    };
    // Style 0, and any style that includes wireframe, draw edges in colour 255.
    for (const Case& c : cases) EXPECT_EQ(DrawIn(c.style), c.calls) << "style " << c.style;
}

TEST_F(BlockDrawTest, CallsCarryTheBlocksData) {
    DrawIn(kRenderFlat);
    ASSERT_EQ(renderer.calls.size(), 4u);
    const RendererCall& polygons = renderer.calls[3];
    std::vector<int32_t> expected;
    for (const CFacePoly& f : block->faces) {
        expected.push_back(f.GetCount());
        for (int32_t v : f.Vertices()) expected.push_back(v);
    }
    // Each face appears as its corner count followed by its ring, in face order.
    EXPECT_EQ(polygons.indices, expected);
    ASSERT_EQ(polygons.planes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(polygons.planes[i].normal, block->planes[i].normal);
    EXPECT_EQ(polygons.vertices.size(), 8u);

    DrawIn(kRenderTextured);
    const RendererCall& textured = renderer.calls[3];
    ASSERT_EQ(textured.bytes.size(), block->textureRecords.SizeBytes());
    // Textured drawing passes the records byte for byte.
    EXPECT_EQ(std::memcmp(textured.bytes.data(), block->textureRecords.Data(), textured.bytes.size()), 0);

    DrawIn(kRenderWireframe);
    const RendererCall& edges = renderer.calls[3];
    ASSERT_EQ(edges.indices.size(), 24u);
    // The edge indices are the vertex pairs of the edges in order, so index 23 is the second
    // vertex of edge 11.
    EXPECT_EQ(edges.indices[0], block->edges[0].v[0]);
    EXPECT_EQ(edges.indices[23], block->edges[11].v[1]);
}

TEST_F(BlockDrawTest, WireframeColourKeepsTheDisplayFlagsAboveItsLowByte) {
    gLevelState.displayFlags = 0x20003;
    block->colorIndex = 40;
    // The low byte 0x03 is replaced by colorIndex 40 (0x28), and 0x20000 above it is kept.
    EXPECT_EQ(DrawIn(kRenderWireframe), (Texts{kMatrix, kBox, "SetColor(131112)", kEdges}));  // 0x20028
}

TEST_F(BlockDrawTest, ColourOverrideKeepsTheViewsColourAndFill) {
    gLevelState.displayFlags = kDisplayColorOverride;
    gLevelState.overrideColor = 77;
    gLevelState.overrideFill = kOverrideFill;
    renderer.fillResult = 0x5600;
    // Under an override the block sets no colour or fill of its own before wireframe or flat
    // drawing.
    EXPECT_EQ(DrawIn(kRenderWireframe), (Texts{kMatrix, kBox, kEdges}));
    EXPECT_EQ(DrawIn(kRenderFlat), (Texts{kMatrix, kBox, kPolygons}));
    // The logged colour is 0x5600 from fillResult with 77 (0x4D) in its low byte.
    EXPECT_EQ(DrawIn(kRenderTextured),
              (Texts{kMatrix, kBox, "SetFill(null)", kTextured, "SetFill(shades[90 91 92 93 94 95 96 97])",
                     "SetColor(22093)"}));  // 0x564D
}

TEST_F(BlockDrawTest, HighlightedBlockDrawsInTheHighlightColour) {
    block->flags = kObjHighlight;
    // Highlighting draws in 128 instead of 255.
    EXPECT_EQ(DrawIn(kRenderWireframe), (Texts{kMatrix, kBox, "SetColor(128)", kEdges}));
    // The override bit must not be left set after the draw.
    EXPECT_EQ(gLevelState.displayFlags & kDisplayColorOverride, 0u);
}

TEST_F(BlockDrawTest, ObjectStylesNarrowTheViewsMode) {
    block->flags = kRenderFlat;  // the block allows flat drawing only
    // The view's flat-plus-textured style is narrowed to the block's flat style.
    EXPECT_EQ(DrawIn(kRenderFlat | kRenderTextured), (Texts{kMatrix, kBox, kFill, kPolygons}));
    // The narrowing does not write back to the global style.
    EXPECT_EQ(gLevelState.renderStyle, kRenderFlat | kRenderTextured);
    // Textured view against a flat-only block leaves no shared style, so edges are drawn.
    EXPECT_EQ(DrawIn(kRenderTextured), (Texts{kMatrix, kBox, "SetColor(255)", kEdges}));
}

TEST_F(BlockDrawTest, SelectedFaceIsOutlined) {
    ASSERT_EQ(block->SelectFace(5), 1);
    block->faceColorIndex = 0x80;
    // The 0x80 colour replaces the low byte of 0xAB04, giving 0xAB80 in the logged SetColor.
    renderer.renderMode = 0xAB04;
    const Texts calls = DrawIn(kRenderTextured);
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_EQ(
        Texts(calls.begin(), calls.begin() + 6),
        (Texts{kMatrix, kBox, "SetFill(null)", kTextured, "SetRenderMode(1)", "SetColor(43904)"}));  // 0xAB80
    for (int i = 0; i < 4; ++i) {
        const RendererCall& line = renderer.calls[size_t(6 + i)];
        ASSERT_EQ(line.name, "DrawLine");
        const CFaceEdge* e = block->faces[5].GetEdge(i);
        EXPECT_EQ(line.points[0], block->vertices[size_t(e->first)].pos);
        EXPECT_EQ(line.points[1], block->vertices[size_t(e->second)].pos);
        // Face 5 is the top, so every outline point sits at z = 64.
        EXPECT_EQ(line.points[0].z, 64.0f);
    }
    // The mode ends as 4, the low byte of 0xAB04.
    EXPECT_EQ(calls[10], "SetRenderMode(4)");

    // Under a colour override the override colour comes back afterwards.
    gLevelState.displayFlags = kDisplayColorOverride;
    gLevelState.overrideColor = 9;
    const Texts overridden = DrawIn(kRenderFlat);
    ASSERT_EQ(overridden.size(), 11u);
    // Under the override no SetFill comes before the polygons, so they are at index 2.
    EXPECT_EQ(overridden[2], kPolygons);
    EXPECT_EQ(overridden[3], "SetRenderMode(1)");
    EXPECT_EQ(overridden[9], "SetRenderMode(2)");
    EXPECT_EQ(overridden[10], "SetColor(65545)");  // 0x10009
}

TEST_F(BlockDrawTest, NothingIsDrawnWhenHiddenEmptyOrOutOfView) {
    block->flags = kObjHidden;
    // A hidden block makes no calls at all, not even the matrix.
    EXPECT_TRUE(DrawIn(kRenderFlat).empty());
    block->flags = 0;
    renderer.boxVisible = 0;
    // Out of view, drawing stops after the visibility query.
    EXPECT_EQ(DrawIn(kRenderFlat), (Texts{kMatrix, kBox}));
    CBlockObj empty;
    renderer.Clear();
    empty.Draw(renderer, CMat4());
    // A block with no geometry draws nothing through either path.
    empty.DrawWorld(renderer);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(BlockDrawTest, MatricesOfDrawAndDrawWorld) {
    block->SetPosition(CVec3(10, 0, 0), 0);
    CMat4 parent;
    parent.Translation(0, 5, 0);
    block->Update(parent, 0);
    gLevelState.renderStyle = kRenderWireframe;

    renderer.Clear();
    CMat4 other;
    other.Translation(0, 0, 7);
    // Draw uses the matrix it is given, not the parent stored by Update: (10,0,0) plus (0,0,7).
    block->Draw(renderer, other);
    CMat4 expected;
    expected.Translation(10, 0, 7);
    ASSERT_TRUE(renderer.calls[0].matrix.has_value());
    EXPECT_MAT_NEAR(*renderer.calls[0].matrix, expected, 0.0f);

    renderer.Clear();
    block->DrawWorld(renderer);
    // DrawWorld uses the stored parent: (10,0,0) plus (0,5,0).
    expected.Translation(10, 5, 0);
    EXPECT_MAT_NEAR(*renderer.calls[0].matrix, expected, 0.0f);
}

TEST_F(BlockDrawTest, FacesTheBufferCannotHoldAreNeverWrittenPastIt) {
    // 65 faces added without finishing: more than the drawing buffer holds.
    const int32_t tri[3] = {0, 1, 2};
    while (block->faces.size() < 65) block->AddFace(3, tri, nullptr, nullptr);
    // Both flat and textured fall back to wireframe instead of overrunning the buffer.
    EXPECT_EQ(DrawIn(kRenderFlat), (Texts{kMatrix, kBox, "SetColor(255)", kEdges}));
    EXPECT_EQ(DrawIn(kRenderTextured), (Texts{kMatrix, kBox, "SetColor(255)", kEdges}));

    // A face of 33 corners.
    std::unique_ptr<CBlockObj> wide(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    std::vector<int32_t> ring(33);
    // The 33 corners cycle through the eight cube vertices, so every index is valid and only the
    // ring length is too big.
    for (int i = 0; i < 33; ++i) ring[size_t(i)] = i % 8;
    wide->AddFace(33, ring.data(), nullptr, nullptr);
    gLevelState.renderStyle = kRenderFlat;
    renderer.Clear();
    wide->Draw(renderer, CMat4());
    EXPECT_EQ(renderer.Names().back(), "DrawEdges");

    // A face naming a vertex the block does not have.
    std::unique_ptr<CBlockObj> broken(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    // Vertex 300 is past the eight vertices of the cube.
    broken->faces[1].GetEdge(2)->first = 300;
    renderer.Clear();
    broken->Draw(renderer, CMat4());
    EXPECT_EQ(renderer.Names().back(), "DrawEdges");
    broken->SelectFace(1);
    renderer.Clear();
    broken->Draw(renderer, CMat4());
    EXPECT_EQ(renderer.Names().back(), "DrawEdges");  // no outline through the bad corner
}

TEST_F(BlockDrawTest, TexturedDrawingNeedsOneRecordPerFace) {
    // A seventh face added after the records were made: the records no
    // longer match, and the faces are drawn flat instead.
    const int32_t tri[3] = {0, 1, 2};
    block->AddFace(3, tri, nullptr, nullptr);
    // Six records for seven faces: the textured style falls back to flat.
    EXPECT_EQ(DrawIn(kRenderTextured),
              (Texts{kMatrix, kBox, kFill, "DrawPolygons(8, 7, vertices[8], polygons[7], planes[7])"}));
    // FinishGeometry rebuilds the records so that they match the faces again.
    ASSERT_EQ(block->FinishGeometry(), 1);
    EXPECT_EQ(DrawIn(kRenderTextured).back(),
              "DrawTexturedPolygons(8, 7, vertices[8], polygons[7], planes[7], records[7])");
}
