/*
 * Carves one zero-filled block into a mesh's parts. ComputeLayout turns counts into byte sizes for
 * both BlockSize and Allocate, and Allocate hands out pointers in the same order the sizes are
 * summed, so the two must change together.
 */
#include "level/math/mesh_buffer.h"

#include <new>

namespace {

struct Layout {
    size_t vertices = 0, triangles = 0, edges = 0, pad = 0, planes = 0, polygons = 0, extra = 0, records = 0;
    size_t Total() const { return vertices + triangles + edges + pad + planes + polygons + extra + records; }
};

bool ComputeLayout(int nv, int nt, int ne, int np, int npolys, int nidx, int withExtra, Layout& out) {
    if (nv < 0 || nt < 0 || ne < 0 || np < 0 || npolys < 0 || nidx < 0) return false;
    const size_t polys = size_t(npolys), idx = size_t(nidx);
    // Bytes per element: 32 per vertex, 6 per triangle, 4 per edge, 28 per plane.
    out.vertices = 32 * size_t(nv);
    out.triangles = 6 * size_t(nt);
    out.edges = 4 * size_t(ne);
    // Triangles are 6 bytes: an odd count would leave the float parts that
    // follow misaligned, so two bytes of padding keep them on a 4-byte boundary.
    out.pad = (out.triangles % 4) != 0 ? 2 : 0;
    // For 3 triangles the triangle part takes 18 bytes plus 2 of padding, so planes start on a
    // 4-byte boundary.
    out.planes = 28 * size_t(np);
    // One count word per polygon plus one per index; with no polygons nothing is reserved, even
    // for indices.
    if (polys > 0) out.polygons = 4 * (polys + idx);
    if (withExtra) out.extra = 28 * polys + 8 * idx;
    out.records = 24 * polys;
    return true;
}

}  // namespace

size_t CMeshBuffer::BlockSize(int nv, int nt, int ne, int np, int npolys, int nidx, int withExtra) {
    Layout l;
    return ComputeLayout(nv, nt, ne, np, npolys, nidx, withExtra, l) ? l.Total() : 0;
}

CMeshBuffer* CMeshBuffer::Create(int nv, int nt, int ne, int np, int npolys, int nidx, int withExtra) {
    CMeshBuffer* buffer = new (std::nothrow) CMeshBuffer;
    if (!buffer) return nullptr;
    if (!buffer->Allocate(nv, nt, ne, np, npolys, nidx, withExtra)) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

void CMeshBuffer::Free(CMeshBuffer* buffer) {
    delete buffer;
}

bool CMeshBuffer::Allocate(int nv, int nt, int ne, int np, int npolys, int nidx, int withExtra) {
    // Released first, so every failure path below leaves the buffer empty.
    Release();
    Layout l;
    if (!ComputeLayout(nv, nt, ne, np, npolys, nidx, withExtra, l)) return false;
    const size_t size = l.Total();
    // An empty request succeeds with the counts still zeroed by Release.
    if (size == 0) return true;
    // The trailing () value-initialises, so every byte starts at zero.
    block_.reset(new (std::nothrow) std::byte[size]());
    if (!block_) return false;
    blockSize = size;

    vertexCount = nv;
    triangleCount = nt;
    edgeCount = ne;
    planeCount = np != 0 ? np : npolys;
    polyIndexCount = nidx;

    // The block is zero-filled bytes; these element types are plain data, so
    // their objects live there as soon as the storage does.
    std::byte* p = block_.get();
    // Hands out the next part and advances; a zero-byte part gets null instead of the following
    // part's address.
    auto take = [&p](size_t bytes) {
        std::byte* part = bytes ? p : nullptr;
        p += bytes;
        return part;
    };
    vertices = reinterpret_cast<RenderVertex*>(take(l.vertices));
    triangles = reinterpret_cast<MeshTriangle*>(take(l.triangles));
    edges = reinterpret_cast<MeshEdge*>(take(l.edges));
    // Skipped so planes land where ComputeLayout placed them.
    take(l.pad);
    planes = reinterpret_cast<CPlane*>(take(l.planes));
    polygons = reinterpret_cast<int32_t*>(take(l.polygons));
    extra = reinterpret_cast<uint8_t*>(take(l.extra));
    records = reinterpret_cast<uint8_t*>(take(l.records));
    return true;
}

void CMeshBuffer::Release() {
    block_.reset();
    vertexCount = triangleCount = edgeCount = planeCount = polyIndexCount = 0;
    vertices = nullptr;
    triangles = nullptr;
    edges = nullptr;
    planes = nullptr;
    polygons = nullptr;
    extra = nullptr;
    records = nullptr;
    blockSize = 0;
}
