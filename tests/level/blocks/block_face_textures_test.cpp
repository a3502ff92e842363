/*
 * Checks how a block's faces take texture names, sizes, renderer handles, shades and mappings,
 * using three texture entries reached through a case-insensitive lookup installed in
 * ModelCallbacks. SetUp builds a level document, installs the lookup and makes a 64-unit box
 * block. TearDown takes these down in reverse order, so the callbacks are empty again before the
 * document goes. The tests cover the shading kind chosen from a name, keeping or resetting a
 * mapping when the name changes, and addressing faces by index, by selection or all at once. They
 * also cover mixed-texture answers, the list of distinct names, projected coordinates, refreshing
 * and the texture lock.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "level/services/level_document.h"
#include "level/services/model_callbacks.h"
#include "level/blocks/texture_projection.h"
#include "tests/level/block_test_shapes.h"
#include "tests/level/test_level_objects.h"

namespace {

// A texture entry with a fixed size and handle. Its eight display bytes count up from d, so a test
// can check that the block copied them in order: d = 20 gives 20..27.
struct FakeTexture : ITextureEntry {
    const char* name;
    int32_t width, height;
    uint32_t handle;
    uint8_t display[8];
    FakeTexture(const char* n, int32_t w, int32_t h, uint32_t hd, uint8_t d)
        : name(n), width(w), height(h), handle(hd) {
        for (int i = 0; i < 8; ++i) display[i] = uint8_t(d + i);
    }
    int32_t GetTextureWidth() const override { return width; }
    int32_t GetTextureHeight() const override { return height; }
    const uint8_t* GetDisplayBytes() const override { return display; }
    uint32_t GetRendererHandle() const override { return handle; }
};

// The only names the lookup can find. The handles 7, 8 and 9 let a test tell which entry a face
// received, and "SKY_blue" and "*water" carry the name forms that pick sky and turbulence shading.
FakeTexture textures[] = {
    {"stone", 64, 64, 7, 20},
    {"SKY_blue", 128, 64, 8, 40},
    {"*water", 32, 32, 9, 60},
};

// Lengths are compared first and then each character through tolower, so "Stone" and "STONE" find
// "stone" but "ston" does not. A name with no match gives null, which the block treats as a
// texture not found.
const ITextureEntry* FindFake(const char* name) {
    for (const FakeTexture& t : textures) {
        bool same = std::strlen(t.name) == std::strlen(name);
        // The loop stops at name's terminator; because the lengths are equal, that is also the end
        // of t.name.
        for (size_t i = 0; same && name[i]; ++i) same = std::tolower(t.name[i]) == std::tolower(name[i]);
        if (same) return &t;
    }
    return nullptr;
}

class BlockFaceTexturesTest : public LevelStateTest {
protected:
    // The document is created before the lookup is installed, because without a document no
    // texture is found.
    void SetUp() override {
        LevelStateTest::SetUp();
        document = std::make_unique<CLevelDocument>();
        ModelCallbacks.FindTexture = FindFake;
        block.reset(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    }
    // The block goes first, while the document it may refer to still exists. The callback set is
    // then reset so no later test reaches FindFake.
    void TearDown() override {
        block.reset();
        ModelCallbacks = ModelCallbackSet();
        document.reset();
        LevelStateTest::TearDown();
    }

    // u, v of every corner of every face, from the texture records.
    std::vector<float> AllUV() {
        // Pushes u and v for each corner, face by face. Each 4-corner face of the box gives 8
        // floats, so face 5's first u sits at index 40.
        std::vector<float> out;
        for (int f = 0; f < block->GetFaceCount(); ++f) {
            FaceTextureRecord r = block->textureRecords.Record(f);
            for (int i = 0; i < r.VertexCount(); ++i) {
                out.push_back(r.U(i));
                out.push_back(r.V(i));
            }
        }
        return out;
    }

    std::unique_ptr<CLevelDocument> document;
    std::unique_ptr<CBlockObj> block;
};

}  // namespace

// Per the cases, a name beginning "sky" in any case gives sky shading and a leading '*' gives
// turbulence. Any other name gives shaded, and so does "sk", which is too short to match "sky".
TEST_F(BlockFaceTexturesTest, TextureNamesSetTheShadingKind) {
    struct Case {
        const char* name;
        int32_t shading;
    };
    const Case cases[] = {{"SKY_blue", kFaceSky},
                          {"skyline", kFaceSky},
                          {"*water", kFaceTurbulence},
                          {"stone", kFaceShaded},
                          {"sk", kFaceShaded}};
    for (const Case& c : cases) {
        // Smooth and flat are both set before each case. The expectation keeps smooth and replaces
        // flat with the kind chosen by the name, so flat counts among the shading bits the name
        // overwrites.
        block->surfaces[2].faceFlags = kFaceSmooth | kFaceFlat;
        block->SetFaceTexture(c.name, 2);
        EXPECT_STREQ(block->surfaces[2].textureName, c.name);
        EXPECT_EQ(block->surfaces[2].faceFlags, kFaceSmooth | c.shading) << c.name;
    }
}

TEST_F(BlockFaceTexturesTest, FoundTexturesGiveSizeHandleAndShades) {
    // A found texture returns 1 and copies its size into the surface, its handle into the face's
    // texture record and its eight display bytes into block->shades (20..27 here).
    ASSERT_EQ(block->SetFaceTexture("Stone", 1), 1);
    const CSurface& s = block->surfaces[1];
    EXPECT_EQ(s.textureWidth, 64);
    EXPECT_EQ(s.textureHeight, 64);
    EXPECT_EQ(block->textureRecords.Record(1).Handle(), 7u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block->shades[i], 20 + i);

    // A name that is not found sets the handle and width back to 0; nothing from "Stone" is kept.
    block->SetFaceTexture("nowhere", 1);
    EXPECT_EQ(block->textureRecords.Record(1).Handle(), 0u);
    EXPECT_EQ(block->surfaces[1].textureWidth, 0);
}

TEST_F(BlockFaceTexturesTest, SameNameKeepsTheMappingAnotherResetsIt) {
    block->SetFaceTexture("stone", 0);
    block->SetFaceMapping(5, 6, 2.0f, 3.0f, 30.0f, 0);
    // The names are compared case-insensitively, so "STONE" after "stone" keeps offsets 5 and 6,
    // scales 2 and 3 and rotation 30 in both the surface and the record. Only the stored spelling
    // changes.
    block->SetFaceTexture("STONE", 0);
    int xo, yo;
    float xs, ys, r;
    block->GetFaceMapping(xo, yo, xs, ys, r, 0);
    EXPECT_EQ(xo, 5);
    EXPECT_EQ(yo, 6);
    EXPECT_EQ(xs, 2.0f);
    EXPECT_EQ(ys, 3.0f);
    EXPECT_EQ(r, 30.0f);
    EXPECT_STREQ(block->surfaces[0].textureName, "STONE");
    EXPECT_EQ(block->textureRecords.Record(0).XOffset(), 5);

    // A different name resets the mapping to offsets 0, scales 1 and rotation 0, and takes the new
    // entry's handle 9.
    block->SetFaceTexture("*water", 0);
    block->GetFaceMapping(xo, yo, xs, ys, r, 0);
    EXPECT_EQ(xo, 0);
    EXPECT_EQ(yo, 0);
    EXPECT_EQ(xs, 1.0f);
    EXPECT_EQ(ys, 1.0f);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(block->textureRecords.Record(0).XOffset(), 0);
    EXPECT_EQ(block->textureRecords.Record(0).Handle(), 9u);

    // A null name stores an empty name and clears the handle.
    block->SetFaceTexture(nullptr, 0);
    EXPECT_STREQ(block->surfaces[0].textureName, "");
    EXPECT_EQ(block->textureRecords.Record(0).Handle(), 0u);
}

TEST_F(BlockFaceTexturesTest, FaceAddressing) {
    // No face selected: a negative index, or one past the faces, means all.
    block->SetFaceShading(1.0f, 2.0f, 3, -1);
    for (const CSurface& s : block->surfaces) EXPECT_EQ(s.albedo, 2.0f);
    // 99 lies past the last face (index 5), so it also reaches all six faces.
    block->SetFaceShading(4.0f, 5.0f, 6, 99);
    for (const CSurface& s : block->surfaces) EXPECT_EQ(s.albedo, 5.0f);
    // A selected face is what a negative index means.
    ASSERT_EQ(block->SelectFace(3), 1);
    block->SetFaceShading(7.0f, 8.0f, 9, -1);
    // Only the selected face 3 changes from 5 to 8; the others keep the value from the call
    // before.
    for (int f = 0; f < 6; ++f) EXPECT_EQ(block->surfaces[size_t(f)].albedo, f == 3 ? 8.0f : 5.0f) << f;
    float ambient, albedo;
    int flags;
    // A get with -1 reads the selected face, so it returns the values just written to face 3.
    block->GetFaceShading(ambient, albedo, flags, -1);
    EXPECT_EQ(ambient, 7.0f);
    EXPECT_EQ(albedo, 8.0f);
    EXPECT_EQ(flags, 9);
    // An explicit face is itself whatever is selected.
    block->SetFaceShading(1.5f, 2.5f, 0, 4);
    EXPECT_EQ(block->surfaces[4].albedo, 2.5f);
    // Writing face 4 explicitly does not reach face 3, even though face 3 is still selected.
    EXPECT_EQ(block->surfaces[3].albedo, 8.0f);
}

// SelectFace returns 1 when the selection changes and 0 when it does not. Selecting 6, one past
// the faces, clears the selection to -1 and counts as a change. Selecting -5 returns 0 and leaves
// the selection at -1.
TEST_F(BlockFaceTexturesTest, SelectFace) {
    EXPECT_EQ(block->SelectFace(2), 1);
    EXPECT_EQ(block->SelectFace(2), 0);
    EXPECT_EQ(block->selectedFace, 2);
    EXPECT_EQ(block->SelectFace(6), 1);
    EXPECT_EQ(block->selectedFace, -1);
    EXPECT_EQ(block->SelectFace(-5), 0);
    EXPECT_EQ(block->GetFaceCount(), 6);
}

TEST_F(BlockFaceTexturesTest, MixedTexturesAnswerWithTheMarkerRecord) {
    // Every face is "tex0" ... "tex5": mixed.
    EXPECT_EQ(block->HasMixedTextures(), 1);
    // With mixed names, -1 answers with a separate marker surface rather than any face. The marker
    // carries its own name and the default albedo 50.
    const CSurface* surface = block->GetFaceSurface(-1);
    ASSERT_NE(surface, nullptr);
    EXPECT_STREQ(surface->textureName, "Multitple Textutes");
    EXPECT_EQ(surface->albedo, 50.0f);  // a whole record behind the pointer
    int xo, yo, flags;
    float xs, ys, r, ambient, albedo;
    // Face 0's offset is set here to show that a mapping query with -1 under mixed textures reads
    // the marker's identity mapping, not face 0's.
    block->surfaces[0].xOffset = 12;
    block->GetFaceMapping(xo, yo, xs, ys, r, -1);
    EXPECT_EQ(xo, 0);
    EXPECT_EQ(xs, 1.0f);
    block->surfaces[0].albedo = 9.0f;
    block->GetFaceShading(ambient, albedo, flags, -1);
    EXPECT_EQ(albedo, 50.0f);

    // One name in any case, with untextured faces beside it: not mixed.
    for (size_t f = 0; f < 6; ++f) block->surfaces[f].SetTexture(f % 2 ? "Stone" : "stone");
    block->surfaces[5].SetTexture("");
    EXPECT_EQ(block->HasMixedTextures(), 0);
    // With no selection, -1 resolves to face 0, so the mapping read next returns the offset 12 set
    // earlier.
    EXPECT_EQ(block->GetFaceSurface(-1), &block->surfaces[0]);
    block->GetFaceMapping(xo, yo, xs, ys, r, -1);
    EXPECT_EQ(xo, 12);
    // Once a face is selected, -1 resolves to that face. An explicit index still addresses its own
    // face.
    block->SelectFace(4);
    EXPECT_EQ(block->GetFaceSurface(-1), &block->surfaces[4]);
    EXPECT_EQ(block->GetFaceSurface(2), &block->surfaces[2]);

    // A block with no faces has no surface to return and is not mixed, yet GetFaceShading still
    // fills its outputs with the default albedo 50.
    CBlockObj empty;
    EXPECT_EQ(empty.GetFaceSurface(-1), nullptr);
    EXPECT_EQ(empty.HasMixedTextures(), 0);
    empty.GetFaceShading(ambient, albedo, flags, -1);
    EXPECT_EQ(albedo, 50.0f);
}

// Names are compared case-insensitively, kept in the spelling of their first use, and empty names
// are skipped. Tracing the list: stone (0), skip "", SKY_blue (2), STONE is a repeat, water (4),
// sky_BLUE is a repeat, giving 3. Indices outside 0..2 give null.
TEST_F(BlockFaceTexturesTest, DistinctTextureNamesInOrderOfFirstUse) {
    const char* names[6] = {"stone", "", "SKY_blue", "STONE", "water", "sky_BLUE"};
    for (size_t f = 0; f < 6; ++f) block->surfaces[f].SetTexture(names[f]);
    EXPECT_EQ(block->GetTextureCount(), 3);
    EXPECT_STREQ(block->GetTextureName(0), "stone");
    EXPECT_STREQ(block->GetTextureName(1), "SKY_blue");
    EXPECT_STREQ(block->GetTextureName(2), "water");
    EXPECT_EQ(block->GetTextureName(3), nullptr);
    EXPECT_EQ(block->GetTextureName(-1), nullptr);
}

TEST_F(BlockFaceTexturesTest, CoordinatesFollowTheProjection) {
    block->SetFaceTexture("stone", 5);  // the top face
    ASSERT_EQ(block->SetFaceMapping(3, -2, 1.0f, 1.0f, 0.0f, 5), 1);
    FaceTextureRecord r = block->textureRecords.Record(5);
    ASSERT_EQ(r.VertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const CVec3& p = block->vertices[size_t(block->faces[5].GetEdge(i)->first)].pos;
        // With scale 1 and rotation 0, the top face's u is x plus the x offset and v is minus y
        // plus the y offset. The corner (64, 64, 64) gives u = 67 and v = -66.
        EXPECT_FLOAT_EQ(r.U(i), p.x + 3) << i;
        EXPECT_FLOAT_EQ(r.V(i), -p.y - 2) << i;
    }
    // The eight floats read as two rows, (1, 0, 0, 3) for u and (0, -1, 0, -2) for v: a direction
    // dotted with the position, plus an offset. These rows match the coordinates checked above.
    const float expected[8] = {1, 0, 0, 3, 0, -1, 0, -2};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(block->surfaces[5].projection[i], expected[i]) << i;

    // Faces without a found texture get zero coordinates.
    block->SetFaceTexture("nowhere", 4);
    block->ComputeFaceTexCoords(4);
    FaceTextureRecord none = block->textureRecords.Record(4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(none.U(i), 0.0f);
}

TEST_F(BlockFaceTexturesTest, RefreshKeepsTexturedMappingsAndResetsTheRest) {
    // With no face selected, -1 applies the texture and mapping to all six faces.
    block->SetFaceTexture("stone", -1);
    block->SetFaceMapping(4, 5, 2.0f, 2.0f, 90.0f, -1);
    // Clearing face 2's name leaves its old mapping in place until the refresh.
    block->surfaces[2].SetTexture("");  // untextured, mapping left behind
    // After this refresh, textured faces keep their mappings and their handle 7, while the
    // untextured face 2 goes back to the identity mapping.
    block->RefreshTextures(3);
    for (size_t f = 0; f < 6; ++f) {
        const CSurface& s = block->surfaces[f];
        if (f == 2) {
            EXPECT_EQ(s.xOffset, 0);
            EXPECT_EQ(s.xScale, 1.0f);
            EXPECT_EQ(s.rotation, 0.0f);
        } else {
            EXPECT_EQ(s.xOffset, 4) << f;
            EXPECT_EQ(s.yScale, 2.0f) << f;
            EXPECT_EQ(s.rotation, 90.0f) << f;
            EXPECT_EQ(block->textureRecords.Record(int(f)).Handle(), 7u);
        }
    }
    // Refreshing with 8 leaves face 0's handle at 0; refreshing with 1 finds handle 7 again.
    block->RefreshTextures(8);
    EXPECT_EQ(block->textureRecords.Record(0).Handle(), 0u);
    block->RefreshTextures(1);
    EXPECT_EQ(block->textureRecords.Record(0).Handle(), 7u);
}

TEST_F(BlockFaceTexturesTest, TextureLockKeepsTheTextureInPlace) {
    block->SetFaceTexture("stone", -1);
    block->SetFaceMapping(3, 7, 1.0f, 1.0f, 0.0f, -1);
    // SetTextureLock returns the new state, 1 here, and sets kBlockTextureLock in blockFlags.
    ASSERT_EQ(block->SetTextureLock(1), 1);
    EXPECT_EQ(block->blockFlags & kBlockTextureLock, kBlockTextureLock);
    const std::vector<float> before = AllUV();

    // With the lock on, moving by (10, 20, 5) changes each u and v only by whole multiples of 64,
    // the texture size. The texture therefore looks the same at each corner.
    block->SetPosition(CVec3(10, 20, 5), 0);
    block->Update(CMat4(), 0);
    const std::vector<float> locked = AllUV();
    ASSERT_EQ(locked.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(std::remainder(locked[i] - before[i], 64.0f), 0.0f, 1e-3f) << i;
    // The top face's u follows x, so the move of 10 along x lowers its x offset from 3 to -7.
    EXPECT_EQ(block->surfaces[5].xOffset, 3 - 10);  // the top face: s runs along x

    // Without the lock the texture slides with the block.
    ASSERT_EQ(block->SetTextureLock(0), 0);
    EXPECT_EQ(block->textureLock, 0);
    // Moving a further 10 along x without the lock leaves the offset at -7. The top face's first u
    // therefore rises by exactly the 10 that the corner's x rose, since u = x + offset.
    block->SetPosition(CVec3(20, 20, 5), 0);
    block->Update(CMat4(), 0);
    FaceTextureRecord top = block->textureRecords.Record(5);
    const std::vector<float> slid = AllUV();
    const size_t topU = size_t(5 * 8);  // the sixth face's first u
    EXPECT_NEAR(slid[topU] - locked[topU], 10.0f, 1e-3f);
    EXPECT_EQ(top.XOffset(), 3 - 10);
}
