/*
 * Builds entity icon shapes from "*.gem" resources. LoadIconShapes reads each file whole.
 * RegisterShape checks its header and length, decodes the vertices and edges, and registers them
 * under the file's base name. Files failing a check are skipped and not counted.
 */
#include "editor/document/icon_shapes.h"

#include <cstring>
#include <memory>
#include <vector>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_path.h"
#include "level/entities/entity_shapes.h"

namespace {

constexpr int kMaxVertices = 256;
constexpr int kMaxEdges = 1000;
constexpr long kHeaderSize = 8;

int U16(const unsigned char* p) {
    // Little-endian 16-bit read: bytes 0x34 0x12 give 0x1234.
    return p[0] | p[1] << 8;
}

bool RegisterShape(const char* name, const unsigned char* bytes, long size) {
    if (size < kHeaderSize || std::memcmp(bytes, "GEOM", 4) != 0) return false;
    const int vertexCount = U16(bytes + 4), edgeCount = U16(bytes + 6);
    if (vertexCount > kMaxVertices || edgeCount > kMaxEdges) return false;
    // After the 8-byte header come three bytes per vertex and two per edge; 10 vertices and 4
    // edges need at least 46 bytes.
    if (size < kHeaderSize + 3L * vertexCount + 2L * edgeCount) return false;
    std::vector<RenderVertex> vertices(static_cast<size_t>(vertexCount));
    const unsigned char* p = bytes + kHeaderSize;
    for (RenderVertex& vertex : vertices) {
        // Each coordinate is a signed byte halved: 0xFE reads as -2 and becomes -1.0.
        vertex.pos = CVec3(static_cast<signed char>(p[0]) * 0.5f, static_cast<signed char>(p[1]) * 0.5f,
                           static_cast<signed char>(p[2]) * 0.5f);
        vertex.normal = CVec3(0.0f, 0.0f, 0.0f);
        p += 3;
    }
    std::vector<MeshEdge> edges(static_cast<size_t>(edgeCount));
    for (MeshEdge& edge : edges) {
        edge.v[0] = p[0];
        edge.v[1] = p[1];
        p += 2;
    }
    return CEntityShape::Register(name, vertexCount, edgeCount, vertices.data(), edges.data()) != nullptr;
}

}  // namespace

int LoadIconShapes() {
    ResourceEntryArray files;
    EnumerateResources("*.gem", files);
    int registered = 0;
    for (const auto& file : files) {
        long size = 0;
        const std::unique_ptr<unsigned char[]> bytes = ReadResourceFile(file->GetFullPath(), &size);
        // A file counts only when both the read and the registration succeed.
        if (bytes && RegisterShape(file->GetBaseName(), bytes.get(), size)) ++registered;
    }
    return registered;
}
