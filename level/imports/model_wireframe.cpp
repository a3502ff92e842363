// The model and terrain file readers: header, skins, skin vertices,
// triangles and the first frame, each section checked against the bytes
// the file still holds before it is read or skipped.

#include "level/imports/model_wireframe.h"

#include <cmath>
#include <cstring>

#include "library/file.h"

namespace {

// Frame record types.
constexpr int32_t kFrameSimple = 0;
constexpr int32_t kFrameGroup = 1;
constexpr int32_t kFrame16Bit = 2;
constexpr int64_t kSimpleFrameHeader = 24;
constexpr int64_t k16BitFrameHeader = 32;

// Bytes per element of the sections.
constexpr int64_t kOldSkinVertexSize = 12;
constexpr int64_t kSkinVertexSize = 4;
constexpr int64_t kOldTriangleSize = 16;
constexpr int64_t kTriangleSize = 12;
constexpr int64_t kPackedVertexSize = 4;
constexpr int64_t kPacked16VertexSize = 8;
constexpr int64_t kGridSampleSize = 4;

int32_t Int32At(const unsigned char* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

uint16_t UInt16At(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

float FloatAt(const unsigned char* p) {
    const uint32_t bits = uint32_t(Int32At(p));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Bytes between the position and the end of the file; -1 when the
// position cannot be told.
int64_t Remaining(file_t& file) {
    const long position = file.Tell();
    if (position < 0 || position > file.GetLen()) return -1;
    return int64_t(file.GetLen()) - position;
}

// Moves on by bytes, which the file must still hold.
bool Skip(file_t& file, int64_t bytes) {
    if (bytes < 0 || bytes > Remaining(file)) return false;
    return bytes == 0 || file.Seek(long(bytes), 1) == 0;
}

bool ReadExactly(file_t& file, void* buffer, int64_t bytes) {
    if (bytes < 0 || bytes > Remaining(file)) return false;
    return bytes == 0 || file.Read(buffer, 1, long(bytes)) == long(bytes);
}

bool ReadInt32(file_t& file, int32_t& out) {
    unsigned char bytes[4];
    if (!ReadExactly(file, bytes, 4)) return false;
    out = Int32At(bytes);
    return true;
}

// count elements of size bytes, checked against the file before the
// buffer is made.
bool ReadArray(file_t& file, int64_t count, int64_t size, std::vector<unsigned char>& out) {
    if (count < 0 || size <= 0) return false;
    const int64_t remaining = Remaining(file);
    if (remaining < 0 || count > remaining / size) return false;
    out.resize(size_t(count * size));
    return ReadExactly(file, out.data(), count * size);
}

// Skips count blocks of size bytes without multiplying past 64 bits.
bool SkipBlocks(file_t& file, int64_t count, int64_t size) {
    if (count < 0 || size < 0) return false;
    if (size == 0 || count == 0) return true;
    const int64_t remaining = Remaining(file);
    if (remaining < 0 || count > remaining / size) return false;
    return Skip(file, count * size);
}

// The header's vertices per row as a whole number; 0 when it is not a
// usable row width.
int32_t RowWidth(const ModelHeader& header) {
    const float perRow = header.verticesPerRow;
    if (!(perRow >= 1.0f) || perRow >= 2147483648.0f) return 0;
    return int32_t(perRow);
}

// The positions of packed vertices of size bytes each, three components of
// width bytes at their start.
void UnpackVertices(const std::vector<unsigned char>& data, int64_t size, bool wide,
                    const ModelHeader& header, std::vector<CVec3>& out) {
    const size_t count = data.size() / size_t(size);
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data.data() + i * size_t(size);
        float packed[3];
        for (int c = 0; c < 3; ++c) packed[c] = wide ? float(UInt16At(p + 2 * c)) : float(p[c]);
        out[i].Set(packed[0] * header.scale.x + header.origin.x, packed[1] * header.scale.y + header.origin.y,
                   packed[2] * header.scale.z + header.origin.z);
    }
}

// Terrain heights, one 4-byte sample per vertex, row by row from the row at
// the largest y: x and y span 0 to 65535 over the grid before scale and
// origin apply, z is the sample's low 16 bits.
bool UnpackGrid(const std::vector<unsigned char>& data, const ModelHeader& header, std::vector<CVec3>& out) {
    const int64_t count = int64_t(data.size()) / kGridSampleSize;
    const int32_t width = RowWidth(header);
    if (width < 1) return false;
    const int64_t rows = count / width;
    // A single column or row has no spacing to spread over.
    const double xs = width > 1 ? 65535.0 / double(width - 1) : 0.0;
    const double ys = rows != 1 ? 65535.0 / double(rows - 1) : 0.0;
    out.resize(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const double x = std::trunc(double(i % width) * xs + 0.5);
        const double y = std::trunc(double(rows - 1 - i / width) * ys + 0.5);
        const double z = UInt16At(data.data() + i * kGridSampleSize);
        out[size_t(i)].Set(float(x) * header.scale.x + header.origin.x,
                           float(y) * header.scale.y + header.origin.y,
                           float(z) * header.scale.z + header.origin.z);
    }
    return true;
}

// A simple frame: its header, then 4-byte packed vertices.
bool ReadSimpleFrame(file_t& file, const ModelHeader& header, std::vector<CVec3>& out) {
    std::vector<unsigned char> data;
    if (!Skip(file, kSimpleFrameHeader) || !ReadArray(file, header.vertexCount, kPackedVertexSize, data))
        return false;
    UnpackVertices(data, kPackedVertexSize, false, header, out);
    return true;
}

// The triangles of either layout.
bool ReadTriangles(file_t& file, const ModelHeader& header, bool oldLayout, std::vector<ModelTriangle>& out) {
    const int64_t size = oldLayout ? kOldTriangleSize : kTriangleSize;
    std::vector<unsigned char> data;
    if (!ReadArray(file, header.triangleCount, size, data)) return false;
    out.resize(size_t(header.triangleCount));
    for (size_t t = 0; t < out.size(); ++t) {
        const unsigned char* p = data.data() + t * size_t(size);
        for (int c = 0; c < 3; ++c)
            out[t].v[c] = oldLayout ? Int32At(p + 4 + 4 * c) : int32_t(int16_t(UInt16At(p + 2 * c)));
    }
    return true;
}

// The sections both model layouts share after the skins.
int ReadModelBody(file_t& file, const ModelHeader& header, bool oldLayout, bool grid,
                  ModelWireframe& result) {
    const int64_t skinVertexSize = oldLayout ? kOldSkinVertexSize : kSkinVertexSize;
    const int64_t skinVertices = oldLayout ? header.vertexCount : header.skinVertexCount;
    std::vector<ModelTriangle> triangles;
    std::vector<CVec3> positions;
    if (!SkipBlocks(file, skinVertices, skinVertexSize) ||
        !ReadTriangles(file, header, oldLayout, triangles) || !ReadModelFrame(file, grid, header, positions))
        return 0;
    return BuildMeshEdges(triangles, positions, result);
}

}  // namespace

bool ReadModelHeader(file_t& file, ModelHeader& out) {
    unsigned char bytes[kModelHeaderSize];
    if (file.Read(bytes, 1, kModelHeaderSize) != kModelHeaderSize) return false;
    ModelHeader h;
    std::memcpy(h.magic, bytes, 4);
    h.format = Int32At(bytes + 4);
    h.scale.Set(FloatAt(bytes + 8), FloatAt(bytes + 12), FloatAt(bytes + 16));
    h.origin.Set(FloatAt(bytes + 20), FloatAt(bytes + 24), FloatAt(bytes + 28));
    h.verticesPerRow = FloatAt(bytes + 44);
    h.skinCount = Int32At(bytes + 48);
    h.skinWidth = Int32At(bytes + 52);
    h.skinHeight = Int32At(bytes + 56);
    h.vertexCount = Int32At(bytes + 60);
    h.triangleCount = Int32At(bytes + 64);
    h.frameCount = Int32At(bytes + 68);
    h.skinVertexCount = Int32At(bytes + 72);
    out = h;
    return true;
}

int SkipModelSkins(file_t& file, int32_t count, int32_t width, int32_t height) {
    if (count < 1) return 1;
    // A negative side would make a negative (or, with both, a wrong) size.
    const int64_t image = width < 0 || height < 0 ? -1 : int64_t(width) * height;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type;
        if (!ReadInt32(file, type)) return 0;
        bool ok = true;
        if (type == 0) {
            ok = SkipBlocks(file, 1, image);
        } else if (type == 2 || type == 3) {
            ok = SkipBlocks(file, 2, image);
        } else if (type == 1) {
            int32_t pictures;
            ok = ReadInt32(file, pictures) && SkipBlocks(file, pictures, 4) &&
                 SkipBlocks(file, pictures, image);
        }
        if (!ok) return 0;
    }
    return 1;
}

int SkipModelSkinsMip(file_t& file, int32_t count, int32_t& width, int32_t& height) {
    if (count < 1) return 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type, w, h;
        if (!ReadInt32(file, type) || !ReadInt32(file, w) || !ReadInt32(file, h) || w <= 0 || h <= 0)
            return 0;
        if (i == 0) {
            width = w;
            height = h;
        }
        // Each picture is checked against the file before the next is
        // added, so the sum stays small.
        const int64_t remaining = Remaining(file);
        int levels;
        int64_t pixelSize;
        if (type == 0) {
            levels = 1, pixelSize = 1;
        } else if (type == 2 || type == 3) {
            levels = 1, pixelSize = 2;
        } else if (type == 10 || type == 11) {
            // The picture and three levels each half as wide and high.
            levels = 4, pixelSize = 2;
        } else {
            return 0;
        }
        int64_t bytes = 0;
        for (int level = 0; level < levels; ++level) {
            bytes += int64_t(w >> level) * (h >> level) * pixelSize;
            if (bytes > remaining) return 0;
        }
        if (!Skip(file, bytes)) return 0;
    }
    return 1;
}

bool ReadModelFrame(file_t& file, bool grid, const ModelHeader& header, std::vector<CVec3>& positions) {
    if (header.frameCount <= 0 || header.vertexCount <= 0) return false;
    int32_t type;
    if (!ReadInt32(file, type)) return false;
    std::vector<CVec3> out;
    if (type == kFrameSimple) {
        if (!ReadSimpleFrame(file, header, out)) return false;
    } else if (type == kFrame16Bit) {
        std::vector<unsigned char> data;
        if (!Skip(file, k16BitFrameHeader)) return false;
        if (grid && header.format >= 2) {
            if (!ReadArray(file, header.vertexCount, kGridSampleSize, data) || !UnpackGrid(data, header, out))
                return false;
        } else {
            if (!ReadArray(file, header.vertexCount, kPacked16VertexSize, data)) return false;
            UnpackVertices(data, kPacked16VertexSize, true, header, out);
        }
    } else if (type == kFrameGroup) {
        // The group's count, 8 bytes, its times, then its simple frames:
        // the last one is kept. A group without frames has none to give.
        int32_t count;
        if (!ReadInt32(file, count) || count < 1 || !Skip(file, 8) || !SkipBlocks(file, count, 4))
            return false;
        const int64_t frameSize = kSimpleFrameHeader + int64_t(header.vertexCount) * kPackedVertexSize;
        if (!SkipBlocks(file, count - 1, frameSize) || !ReadSimpleFrame(file, header, out)) return false;
    } else {
        return false;
    }
    positions = std::move(out);
    return true;
}

int ReadMdlMeshOld(file_t* file, ModelWireframe& result) {
    ModelHeader header;
    if (!file || !ReadModelHeader(*file, header) || header.vertexCount <= 0) return 0;
    if (!SkipModelSkins(*file, header.skinCount, header.skinWidth, header.skinHeight)) return 0;
    return ReadModelBody(*file, header, true, false, result);
}

int ReadMdlMesh(file_t* file, ModelWireframe& result) {
    ModelHeader header;
    if (!file || !ReadModelHeader(*file, header) || header.vertexCount <= 0) return 0;
    const char digit = header.VersionDigit();
    const bool mipSkins = digit == '5' || digit == '6';
    int32_t width = 0, height = 0;
    const int skipped = mipSkins
                            ? SkipModelSkinsMip(*file, header.skinCount, width, height)
                            : SkipModelSkins(*file, header.skinCount, header.skinWidth, header.skinHeight);
    if (!skipped) return 0;
    return ReadModelBody(*file, header, false, mipSkins, result);
}

int ReadHmpMesh(file_t* file, ModelWireframe& result) {
    ModelHeader header;
    if (!file || !ReadModelHeader(*file, header)) return 0;
    const int32_t perRow = RowWidth(header);
    if (header.format < 1 || header.vertexCount <= 0 || perRow < 1 || header.vertexCount % perRow != 0 ||
        header.triangleCount != 0 || header.skinVertexCount != 0)
        return 0;
    const int32_t rows = header.vertexCount / perRow;
    const bool mipSkins = header.VersionDigit() == '5';
    int32_t width = 0, height = 0;
    const int skipped = mipSkins
                            ? SkipModelSkinsMip(*file, header.skinCount, width, height)
                            : SkipModelSkins(*file, header.skinCount, header.skinWidth, header.skinHeight);
    std::vector<CVec3> positions;
    if (!skipped || !ReadModelFrame(*file, mipSkins, header, positions)) return 0;
    ModelWireframe grid;
    if (!BuildGridEdges(header.vertexCount, perRow, rows, grid)) return 0;
    grid.vertices = std::move(positions);
    result = std::move(grid);
    return 1;
}
