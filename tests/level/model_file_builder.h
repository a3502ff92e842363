#pragma once
// Model and terrain files for the wireframe reader tests (and the fuzz
// seeds), laid out byte by byte: an 84-byte header, skins, skin vertices,
// triangles and frames, little-endian throughout. Only the standard library
// is used, so the seed writer can take this header as it stands.

#include <cstdint>
#include <cstring>
#include <vector>

namespace model_test {

using Bytes = std::vector<unsigned char>;

class ModelBytes {
public:
    Bytes bytes;

    ModelBytes& U8(unsigned v) {
        bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    ModelBytes& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    ModelBytes& I32(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        return U8(u & 0xFF).U8((u >> 8) & 0xFF).U8((u >> 16) & 0xFF).U8(u >> 24);
    }
    ModelBytes& F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return I32(static_cast<int32_t>(u));
    }
    ModelBytes& Zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    ModelBytes& Append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

struct HeaderFields {
    char magic[5] = "MDL4";
    int32_t format = 0;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float perRow = 0.0f;
    int32_t skins = 0;
    int32_t skinWidth = 0;
    int32_t skinHeight = 0;
    int32_t vertices = 0;
    int32_t triangles = 0;
    int32_t frames = 1;
    int32_t skinVertices = 0;
};

// The 84-byte header.
inline Bytes Header(const HeaderFields& h) {
    ModelBytes b;
    for (int i = 0; i < 4; ++i) b.U8(static_cast<unsigned char>(h.magic[i]));
    b.I32(h.format);
    for (float v : h.scale) b.F32(v);
    for (float v : h.origin) b.F32(v);
    b.Zeros(12);  // 32..43: not read
    b.F32(h.perRow);
    b.I32(h.skins).I32(h.skinWidth).I32(h.skinHeight);
    b.I32(h.vertices).I32(h.triangles).I32(h.frames).I32(h.skinVertices);
    b.Zeros(8);  // 76..83: not read
    return b.bytes;
}

struct Packed {
    unsigned x, y, z;
};

// A simple frame (type 0): 24 header bytes, 4 bytes a vertex.
inline Bytes SimpleFrame(const std::vector<Packed>& vertices, bool withType = true) {
    ModelBytes b;
    if (withType) b.I32(0);
    b.Zeros(24);
    for (const Packed& v : vertices) b.U8(v.x).U8(v.y).U8(v.z).U8(0);
    return b.bytes;
}

// A 16-bit frame (type 2): 32 header bytes, 8 bytes a vertex.
inline Bytes Frame16(const std::vector<Packed>& vertices) {
    ModelBytes b;
    b.I32(2).Zeros(32);
    for (const Packed& v : vertices) b.U16(v.x).U16(v.y).U16(v.z).U16(0);
    return b.bytes;
}

// A 16-bit frame of terrain heights: 4 bytes a sample, the height low.
inline Bytes GridFrame(const std::vector<unsigned>& heights) {
    ModelBytes b;
    b.I32(2).Zeros(32);
    for (unsigned h : heights) b.U16(h).U16(0xBEEF);
    return b.bytes;
}

// A frame group (type 1) of the frames given (each a simple frame without
// its type word).
inline Bytes FrameGroup(const std::vector<std::vector<Packed>>& frames) {
    ModelBytes b;
    b.I32(1).I32(static_cast<int32_t>(frames.size())).Zeros(8);
    for (size_t i = 0; i < frames.size(); ++i) b.F32(0.1f * static_cast<float>(i + 1));
    for (const auto& f : frames) b.Append(SimpleFrame(f, false));
    return b.bytes;
}

// Triangles of the model layout: three signed 16-bit indices and three
// skin-vertex indices.
inline Bytes Triangles16(const std::vector<std::vector<int>>& triangles) {
    ModelBytes b;
    for (const auto& t : triangles)
        b.U16(t[0] & 0xFFFF).U16(t[1] & 0xFFFF).U16(t[2] & 0xFFFF).U16(0).U16(1).U16(2);
    return b.bytes;
}

// Triangles of the old layout: an unused int and three int indices.
inline Bytes Triangles32(const std::vector<std::vector<int>>& triangles) {
    ModelBytes b;
    for (const auto& t : triangles) b.I32(1).I32(t[0]).I32(t[1]).I32(t[2]);
    return b.bytes;
}

// A box of packed corners 0 and 10, as eight vertices and twelve triangles.
inline std::vector<Packed> BoxCorners() {
    std::vector<Packed> corners;
    for (unsigned i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 10u : 0u, i & 2 ? 10u : 0u, i & 4 ? 10u : 0u});
    return corners;
}

inline std::vector<std::vector<int>> BoxTriangles() {
    return {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
            {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
}

// The box as a model of version digit 3 to 6 (mip skins for 5 and 6) with
// one skin and four skin vertices; its positions span -10..10 in x and y
// and 0..20 in z.
inline Bytes BoxModel(char digit) {
    HeaderFields h;
    h.magic[3] = digit;
    h.scale[0] = h.scale[1] = h.scale[2] = 2.0f;
    h.origin[0] = -10.0f;
    h.origin[1] = -10.0f;
    h.skins = 1;
    h.skinWidth = 4;
    h.skinHeight = 2;
    h.vertices = 8;
    h.triangles = 12;
    h.skinVertices = 4;
    ModelBytes b;
    b.Append(Header(h));
    if (digit >= '5') {
        // A 16-bit skin with three mip levels: 8x4, 4x2, 2x1, 1x0.
        b.I32(10).I32(8).I32(4).Zeros(2 * (8 * 4 + 4 * 2 + 2 * 1 + 1 * 0));
    } else {
        b.I32(0).Zeros(4 * 2);
    }
    b.Zeros(4 * 4);
    b.Append(Triangles16(BoxTriangles()));
    b.Append(SimpleFrame(BoxCorners()));
    return b.bytes;
}

// The box in the old layout: 12-byte skin vertices (one per vertex) and
// 16-byte triangles.
inline Bytes OldBoxModel() {
    HeaderFields h;
    std::memcpy(h.magic, "MDL2", 5);
    h.scale[0] = h.scale[1] = h.scale[2] = 2.0f;
    h.origin[0] = -10.0f;
    h.origin[1] = -10.0f;
    h.skins = 1;
    h.skinWidth = 4;
    h.skinHeight = 2;
    h.vertices = 8;
    h.triangles = 12;
    ModelBytes b;
    b.Append(Header(h));
    b.I32(0).Zeros(4 * 2);
    b.Zeros(8 * 12);
    b.Append(Triangles32(BoxTriangles()));
    b.Append(SimpleFrame(BoxCorners()));
    return b.bytes;
}

// A terrain of perRow x rows heights (height of vertex i = 10 i). "HMP5"
// with format 2 stores them as a grid; "HMP4" as 16-bit packed vertices at
// (column, row, height).
inline Bytes Terrain(char digit, int perRow, int rows, int32_t format = 2) {
    HeaderFields h;
    std::memcpy(h.magic, "HMP4", 5);
    h.magic[3] = digit;
    h.format = format;
    h.perRow = static_cast<float>(perRow);
    h.skins = 1;
    h.skinWidth = 2;
    h.skinHeight = 2;
    h.vertices = perRow * rows;
    h.scale[2] = 0.5f;
    ModelBytes b;
    b.Append(Header(h));
    if (digit == '5')
        b.I32(2).I32(2).I32(2).Zeros(2 * 2 * 2);
    else
        b.I32(0).Zeros(2 * 2);
    std::vector<unsigned> heights;
    std::vector<Packed> packed;
    for (int i = 0; i < perRow * rows; ++i) {
        heights.push_back(static_cast<unsigned>(10 * i));
        packed.push_back({static_cast<unsigned>(i % perRow), static_cast<unsigned>(i / perRow),
                          static_cast<unsigned>(10 * i)});
    }
    b.Append(digit == '5' && format >= 2 ? GridFrame(heights) : Frame16(packed));
    return b.bytes;
}

}  // namespace model_test
