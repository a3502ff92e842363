#pragma once
// What the block editing tests share: a document with a few textures, the
// volume of a block, its corners in the world, the checks that a block is a
// sound convex solid, and the u, v of its faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "level/blocks/block_object.h"
#include "level/services/level_document.h"
#include "level/services/model_callbacks.h"
#include "tests/level/block_test_shapes.h"
#include "tests/level/math_expect.h"
#include "tests/level/test_level_objects.h"

struct EditTestTexture : ITextureEntry {
    const char* name;
    int32_t width, height;
    uint32_t handle;
    uint8_t display[8] = {};
    EditTestTexture(const char* n, int32_t w, int32_t h, uint32_t hd)
        : name(n), width(w), height(h), handle(hd) {}
    int32_t GetTextureWidth() const override { return width; }
    int32_t GetTextureHeight() const override { return height; }
    const uint8_t* GetDisplayBytes() const override { return display; }
    uint32_t GetRendererHandle() const override { return handle; }
};

inline const ITextureEntry* FindEditTestTexture(const char* name) {
    static EditTestTexture textures[] = {{"stone", 64, 64, 7}, {"brick", 128, 64, 8}};
    for (EditTestTexture& t : textures) {
        bool same = std::strlen(t.name) == std::strlen(name);
        for (size_t i = 0; same && name[i]; ++i) same = std::tolower(t.name[i]) == std::tolower(name[i]);
        if (same) return &t;
    }
    return nullptr;
}

// A level state of its own, a document and the test textures.
class BlockEditTest : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        document = std::make_unique<CLevelDocument>();
        ModelCallbacks.FindTexture = FindEditTestTexture;
    }
    void TearDown() override {
        ModelCallbacks = ModelCallbackSet();
        document.reset();
        LevelStateTest::TearDown();
    }

    std::unique_ptr<CLevelDocument> document;
};

// The volume enclosed by the faces, in the block's own coordinates.
inline double BlockVolume(const CBlockObj& block) {
    double sum = 0.0;
    for (const CFacePoly& face : block.faces) {
        const std::vector<int32_t> ring = face.Vertices();
        if (ring.size() < 3) continue;
        const CVec3& a = block.vertices[size_t(ring[0])].pos;
        for (size_t i = 1; i + 1 < ring.size(); ++i) {
            const CVec3& b = block.vertices[size_t(ring[i])].pos;
            const CVec3& c = block.vertices[size_t(ring[i + 1])].pos;
            CVec3 bc;
            bc.Cross(b, c);
            sum += double(a.Dot(bc));
        }
    }
    // Rings run clockwise seen from outside: the signed sum comes out negative.
    return -sum / 6.0;
}

// The corners in world coordinates, sorted so that two blocks of the same
// shape compare equal whatever their vertex order.
inline std::vector<CVec3> SortedWorldCorners(const CBlockObj& block) {
    std::vector<CVec3> out;
    for (const RenderVertex& v : block.vertices) {
        CVec3 w;
        block.worldMatrix.TransformPointTo(w, v.pos);
        out.push_back(w);
    }
    // Whole-number corners are the rule; the key forgives rounding noise.
    auto key = [](const CVec3& v) {
        return std::make_tuple(std::lround(v.x * 4), std::lround(v.y * 4), std::lround(v.z * 4));
    };
    std::sort(out.begin(), out.end(), [&](const CVec3& a, const CVec3& b) { return key(a) < key(b); });
    return out;
}

inline ::testing::AssertionResult SameCorners(const std::vector<CVec3>& actual,
                                              const std::vector<CVec3>& expected, float tolerance) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " corners, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (!VecNear(actual[i], expected[i], tolerance))
            return ::testing::AssertionFailure()
                   << "corner " << i << ": " << VecNear(actual[i], expected[i], tolerance).message();
    return ::testing::AssertionSuccess();
}

// A sound solid: every face's corners lie on its plane, every corner lies
// behind every plane, and the rings turn the way their planes face.
inline ::testing::AssertionResult IsConvexSolid(const CBlockObj& block) {
    if (block.faces.size() < 4 || block.planes.size() != block.faces.size() ||
        block.surfaces.size() != block.faces.size())
        return ::testing::AssertionFailure() << "face lists of " << block.faces.size() << ", "
                                             << block.planes.size() << ", " << block.surfaces.size();
    for (size_t f = 0; f < block.faces.size(); ++f)
        for (int32_t v : block.faces[f].Vertices())
            if (block.planes[f].Side(block.vertices[size_t(v)].pos, 0.01f) != 0)
                return ::testing::AssertionFailure() << "corner " << v << " is off the plane of face " << f;
    for (size_t f = 0; f < block.planes.size(); ++f)
        for (size_t v = 0; v < block.vertices.size(); ++v)
            if (block.planes[f].Side(block.vertices[v].pos, 0.01f) == 1)
                return ::testing::AssertionFailure() << "corner " << v << " lies in front of face " << f;
    return FaceRingsFollowPlanes(block);
}

// u, v of every corner of every face, from the texture records.
inline std::vector<float> FaceUV(CBlockObj& block) {
    std::vector<float> out;
    for (int f = 0; f < block.GetFaceCount(); ++f) {
        FaceTextureRecord r = block.textureRecords.Record(f);
        for (int i = 0; r && i < r.VertexCount(); ++i) {
            out.push_back(r.U(i));
            out.push_back(r.V(i));
        }
    }
    return out;
}

// The index of the face whose plane is the given one, or -1.
inline int FindFaceOnPlane(const CBlockObj& block, const CPlane& plane) {
    for (size_t f = 0; f < block.planes.size(); ++f)
        if (block.planes[f].IsSame(plane)) return int(f);
    return -1;
}
