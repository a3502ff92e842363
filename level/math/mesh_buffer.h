#pragma once
// A mesh packed into one zero-filled allocation: vertices, triangles, edges,
// planes, polygon lists, an optional per-polygon extra area and per-polygon
// records, each part directly after the previous one.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "level/math/mesh_elements.h"
#include "level/math/plane.h"

class CMeshBuffer {
public:
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    int32_t edgeCount = 0;
    // The plane count, or the polygon count when no planes were asked for.
    int32_t planeCount = 0;
    int32_t polyIndexCount = 0;

    RenderVertex* vertices = nullptr;
    MeshTriangle* triangles = nullptr;
    MeshEdge* edges = nullptr;
    CPlane* planes = nullptr;
    // Per polygon: vertex count, then its vertex indices.
    int32_t* polygons = nullptr;
    // 28 bytes per polygon plus 8 per polygon index; only when requested.
    uint8_t* extra = nullptr;
    // 24 bytes per polygon.
    uint8_t* records = nullptr;
    // Bytes in the block.
    size_t blockSize = 0;

    CMeshBuffer() = default;
    ~CMeshBuffer() { Release(); }
    CMeshBuffer(const CMeshBuffer&) = delete;
    CMeshBuffer& operator=(const CMeshBuffer&) = delete;

    // A new buffer with its block, or null when the counts are negative or
    // memory runs out.
    static CMeshBuffer* Create(int nv, int nt, int ne, int np, int npolys, int nidx, int withExtra);
    // Releases and deletes; null is ignored.
    static void Free(CMeshBuffer* buffer);

    // Replaces the block with a zero-filled one for these counts. A request of
    // 0 bytes leaves the buffer empty. Returns false (buffer empty) for negative
    // counts or when memory runs out.
    bool Allocate(int nv, int nt, int ne, int np, int npolys, int nidx, int withExtra);
    // Frees the block and zeroes counts and pointers.
    void Release();

    // Bytes a block for these counts takes (0 for negative counts).
    static size_t BlockSize(int nv, int nt, int ne, int np, int npolys, int nidx, int withExtra);

private:
    std::unique_ptr<std::byte[]> block_;
};
