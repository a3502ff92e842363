/*
 * Checks CMeshBuffer, which places all parts of a mesh in one block. BlockSize gives the byte
 * count from seven counts, Allocate fills an existing buffer and Create makes a new one, and
 * Release or Free give the block back. The expected sizes show the cost of each element: 32 bytes
 * a vertex, 6 a triangle, 4 an edge, 28 a plane, 4 per polygon plus 4 per index, and 24 a record
 * per polygon.
 */
#include "level/math/mesh_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// The seven counts, in the order that BlockSize, Allocate and Create take them.
struct Counts {
    int nv, nt, ne, np, npolys, nidx, extra;
};

const uint8_t* Bytes(const void* p) {
    return static_cast<const uint8_t*>(p);
}

}  // namespace

TEST(MeshBuffer, BlockSizeFollowsTheCounts) {
    // With extra set, 28*6 + 8*24 more bytes come before the records for six planes and 24
    // indices. With no planes and no indices, as in the 4-vertex case, extra adds nothing.
    const struct {
        Counts c;
        size_t size;
    } cases[] = {
        // The bounding-box mesh: 8 corners, 12 edges, 6 quads.
        {{8, 0, 12, 6, 6, 24, 0}, 32 * 8 + 4 * 12 + 28 * 6 + 4 * (6 + 24) + 24 * 6},
        {{8, 0, 12, 6, 6, 24, 1}, 32 * 8 + 4 * 12 + 28 * 6 + 4 * (6 + 24) + 52 * 6 + 8 * 24},
        {{4, 2, 0, 0, 0, 0, 0}, 32 * 4 + 6 * 2},
        {{4, 2, 0, 0, 0, 0, 1}, 32 * 4 + 6 * 2},
        {{0, 0, 0, 0, 3, 9, 0}, 4 * (3 + 9) + 24 * 3},
        {{0, 0, 0, 0, 0, 0, 0}, 0},
        // An odd triangle count is padded so that the float parts stay aligned.
        {{3, 1, 3, 1, 0, 0, 0}, 32 * 3 + 6 + 4 * 3 + 2 + 28},
    };
    // Each case is checked twice, through the static BlockSize and through blockSize after a real
    // Allocate, and both must give the same number.
    for (const auto& t : cases) {
        const Counts& c = t.c;
        EXPECT_EQ(CMeshBuffer::BlockSize(c.nv, c.nt, c.ne, c.np, c.npolys, c.nidx, c.extra), t.size) << c.nv;
        CMeshBuffer buffer;
        ASSERT_TRUE(buffer.Allocate(c.nv, c.nt, c.ne, c.np, c.npolys, c.nidx, c.extra));
        EXPECT_EQ(buffer.blockSize, t.size);
    }
}

TEST(MeshBuffer, PartsFollowEachOtherInOrder) {
    std::unique_ptr<CMeshBuffer> b(CMeshBuffer::Create(8, 2, 12, 6, 6, 24, 1));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->vertexCount, 8);
    EXPECT_EQ(b->triangleCount, 2);
    EXPECT_EQ(b->edgeCount, 12);
    EXPECT_EQ(b->planeCount, 6);
    EXPECT_EQ(b->polyIndexCount, 24);
    const uint8_t* base = Bytes(b->vertices);
    // Offsets follow the counts: 2 triangles take 12 bytes, 12 edges take 48, 6 planes take 168
    // and the polygons take 4*(6+24) = 120.
    EXPECT_EQ(Bytes(b->triangles) - base, 256);
    EXPECT_EQ(Bytes(b->edges) - base, 256 + 12);
    EXPECT_EQ(Bytes(b->planes) - base, 256 + 12 + 48);
    EXPECT_EQ(Bytes(b->polygons) - base, 256 + 12 + 48 + 168);
    EXPECT_EQ(Bytes(b->extra) - base, 256 + 12 + 48 + 168 + 120);
    EXPECT_EQ(Bytes(b->records) - base, 256 + 12 + 48 + 168 + 120 + 28 * 6 + 8 * 24);
    // The records end exactly at blockSize, so nothing follows them.
    EXPECT_EQ(Bytes(b->records) + 24 * 6 - base, ptrdiff_t(b->blockSize));
    // Zero-filled: vertices are not given the default up normal here.
    for (size_t i = 0; i < b->blockSize; ++i) ASSERT_EQ(base[i], 0) << i;
    // Released from the unique_ptr so that Free, not delete, gives the object back.
    CMeshBuffer::Free(b.release());
}

TEST(MeshBuffer, OptionalPartsAreAbsent) {
    CMeshBuffer b;
    ASSERT_TRUE(b.Allocate(4, 0, 4, 0, 0, 0, 1));
    EXPECT_NE(b.vertices, nullptr);
    EXPECT_EQ(b.triangles, nullptr);
    EXPECT_NE(b.edges, nullptr);
    EXPECT_EQ(b.planes, nullptr);
    EXPECT_EQ(b.polygons, nullptr);
    EXPECT_EQ(b.extra, nullptr);
    EXPECT_EQ(b.records, nullptr);
    // Without planes the plane count carries the polygon count.
    ASSERT_TRUE(b.Allocate(4, 0, 0, 0, 2, 8, 0));
    EXPECT_EQ(b.planeCount, 2);
    EXPECT_EQ(b.planes, nullptr);
    EXPECT_NE(b.polygons, nullptr);
    EXPECT_EQ(b.extra, nullptr);
    // With extra off, the records come straight after the polygon part.
    EXPECT_EQ(Bytes(b.records) - Bytes(b.polygons), 4 * (2 + 8));
}

TEST(MeshBuffer, EmptyRequestsAndReleaseLeaveNothing) {
    CMeshBuffer b;
    ASSERT_TRUE(b.Allocate(8, 0, 12, 6, 6, 24, 0));
    b.Release();
    EXPECT_EQ(b.vertices, nullptr);
    EXPECT_EQ(b.planes, nullptr);
    EXPECT_EQ(b.vertexCount, 0);
    EXPECT_EQ(b.planeCount, 0);
    EXPECT_EQ(b.blockSize, 0u);

    // All-zero counts succeed but reserve nothing, even with extra set.
    EXPECT_TRUE(b.Allocate(0, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(b.vertices, nullptr);
    EXPECT_EQ(b.blockSize, 0u);

    CMeshBuffer* empty = CMeshBuffer::Create(0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->vertices, nullptr);
    CMeshBuffer::Free(empty);
    // Free accepts a null pointer.
    CMeshBuffer::Free(nullptr);
}

TEST(MeshBuffer, NegativeCountsAreRefused) {
    CMeshBuffer b;
    ASSERT_TRUE(b.Allocate(8, 0, 0, 0, 0, 0, 0));
    // A refused request still drops the block held before.
    EXPECT_FALSE(b.Allocate(-1, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(b.vertices, nullptr);
    EXPECT_EQ(b.vertexCount, 0);
    EXPECT_EQ(CMeshBuffer::Create(1, 1, 1, 1, 1, -4, 0), nullptr);
    EXPECT_EQ(CMeshBuffer::BlockSize(0, -1, 0, 0, 0, 0, 0), 0u);
}
