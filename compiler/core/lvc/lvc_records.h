#pragma once
// The records of the compiled level's lumps. Each record is read and written
// field by field in little-endian order (Encode / Decode), never as a struct
// image; bytes the format reserves are kept as they were read, so a level read
// and written again is unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

// Lump 14: the one level record (160 bytes).
struct LevelRecord {
    static constexpr size_t kSize = 160;

    float mins[3] = {};  // level bounds
    float maxs[3] = {};
    float origin[3] = {};  // written as zero; scaled with the bounds when a zoomed level is shrunk
    // Head node per hull: hull 0 indexes the nodes (lump 5), hulls 1 and 2 the
    // clip nodes (lump 9); the fourth slot stays 0.
    int32_t headNode[4] = {};
    // Hull boxes, truncated toward zero; hull 0 and the fourth slot hold 0.
    int32_t hullMins[4][3] = {};
    int32_t hullMaxs[4][3] = {};
    int32_t numRegions = 0;    // regions of the level's tree
    int32_t firstSurface = 0;  // the level's first surface
    int32_t numSurfaces = 0;

    void Encode(uint8_t* out) const;
    static LevelRecord Decode(const uint8_t* in);
    bool operator==(const LevelRecord&) const = default;
};

// Texinfo flags.
inline constexpr int32_t kTexinfoNoLightmap = 0x1;
inline constexpr int32_t kTexinfoDetail = 0x10;
inline constexpr int32_t kTexinfoSmooth = 0x4000;

// Lump 6: texture mapping and flags of a face (64 bytes).
struct Texinfo {
    static constexpr size_t kSize = 64;

    float vecs[2][4] = {};  // s axis x, y, z and s offset; t axis and t offset
    int32_t texture = 0;    // index into the texture-name table and the texture lump
    int32_t flags = 0;
    uint8_t reserved40[2] = {};
    uint8_t value1 = 0;  // the face's first further value (default 0)
    uint8_t value2 = 0;  // the face's second further value (default 50)
    uint8_t reserved44[20] = {};

    void Encode(uint8_t* out) const;
    static Texinfo Decode(const uint8_t* in);
    bool operator==(const Texinfo&) const = default;
};

// The equality of the texinfo lookup: texture, flags, both further values and
// the eight floats, compared exactly; the reserved bytes do not take part.
bool SameTexinfo(const Texinfo& a, const Texinfo& b);

// Lump 3 (12 bytes).
struct VertexRecord {
    static constexpr size_t kSize = 12;

    float point[3] = {};

    void Encode(uint8_t* out) const;
    static VertexRecord Decode(const uint8_t* in);
    bool operator==(const VertexRecord&) const = default;
};

// Lump 12 (8 bytes): vertex numbers. Edge 0 is a dummy, so that a surface
// edge's sign can tell the direction.
struct EdgeRecord {
    static constexpr size_t kSize = 8;

    int32_t v[2] = {};  // start, end

    void Encode(uint8_t* out) const;
    static EdgeRecord Decode(const uint8_t* in);
    bool operator==(const EdgeRecord&) const = default;
};

// Scale code of a surface without a lightmap.
inline constexpr uint8_t kNoLightmapScale = 255;

// Lump 7 (24 bytes).
struct SurfaceRecord {
    static constexpr size_t kSize = 24;

    uint8_t reserved[2] = {};
    int16_t side = 0;           // 0 along the plane normal, 1 against it
    int32_t firstEdge = 0;      // into the surface-edge list (lump 13)
    int16_t numEdges = 0;       // corners
    int16_t texinfo = 0;        // lump 6
    uint8_t lightmapScale = 0;  // lightmap placement, set by the lighting stage
    uint8_t lightmapPage = 0;
    uint8_t lightmapS = 0;
    uint8_t lightmapT = 0;
    int32_t lightmapOffset = 0;  // into lump 8; -1 none
    int32_t planeNum = 0;        // lump 1

    void Encode(uint8_t* out) const;
    static SurfaceRecord Decode(const uint8_t* in);
    bool operator==(const SurfaceRecord&) const = default;
};

// Lump 10 (36 bytes): a leaf of the visible tree. Box values are packed
// coordinates.
struct RegionRecord {
    static constexpr size_t kSize = 36;

    int32_t contents = 0;
    int32_t visOffset = 0;  // row in lump 4; -1 until the visibility stage sets it
    int16_t mins[3] = {};
    int16_t maxs[3] = {};
    uint8_t reserved[8] = {};
    int32_t firstMarkSurface = 0;  // into lump 11
    int32_t numMarkSurfaces = 0;

    void Encode(uint8_t* out) const;
    static RegionRecord Decode(const uint8_t* in);
    bool operator==(const RegionRecord&) const = default;
};

// Lump 5 (40 bytes). A child >= 0 is a node; a negative child v is region
// -(v + 1).
struct NodeRecord {
    static constexpr size_t kSize = 40;

    int32_t planeNum = 0;
    int32_t reserved4 = 0;
    int16_t mins[3] = {};
    int16_t maxs[3] = {};
    int32_t reserved20 = 0;
    int32_t children[2] = {};  // front, back
    int32_t firstSurface = 0;
    int32_t numSurfaces = 0;

    void Encode(uint8_t* out) const;
    static NodeRecord Decode(const uint8_t* in);
    bool operator==(const NodeRecord&) const = default;
};

// Lump 9 (16 bytes). A child >= 0 is a clip node; a negative child is the
// contents word of the leaf on that side.
struct ClipNodeRecord {
    static constexpr size_t kSize = 16;

    int32_t planeNum = 0;
    int32_t reserved4 = 0;
    int32_t children[2] = {};  // front, back

    void Encode(uint8_t* out) const;
    static ClipNodeRecord Decode(const uint8_t* in);
    bool operator==(const ClipNodeRecord&) const = default;
};

// A list of records as lump bytes, and back.
template <typename Record>
std::vector<uint8_t> EncodeRecords(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes(records.size() * Record::kSize);
    for (size_t i = 0; i < records.size(); ++i) records[i].Encode(bytes.data() + i * Record::kSize);
    return bytes;
}

template <typename Record>
void DecodeRecords(const uint8_t* bytes, size_t count, std::vector<Record>* records) {
    records->clear();
    records->reserve(count);
    for (size_t i = 0; i < count; ++i) records->push_back(Record::Decode(bytes + i * Record::kSize));
}

// The int32 lists of lumps 11 and 13 (mark surfaces, surface edges).
std::vector<uint8_t> EncodeInt32List(const std::vector<int32_t>& values);
void DecodeInt32List(const uint8_t* bytes, size_t count, std::vector<int32_t>* values);
