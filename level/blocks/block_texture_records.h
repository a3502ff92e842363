#pragma once
// The per-face drawing records of a block, packed one after the other in face
// order, as the renderer's textured-polygon call takes them: seven 32-bit
// words (renderer texture handle, x offset, y offset, x scale, y scale,
// rotation, vertex count), then a u, v pair of floats per face vertex in
// polygon order. Face i's record is found by walking from the start.

#include <cstddef>
#include <cstdint>
#include <vector>

// One face's record inside the buffer.
class FaceTextureRecord {
public:
    FaceTextureRecord() = default;
    explicit FaceTextureRecord(uint32_t* words) : words_(words) {}

    explicit operator bool() const { return words_ != nullptr; }

    uint32_t Handle() const { return words_[0]; }
    void SetHandle(uint32_t handle) { words_[0] = handle; }
    int32_t XOffset() const { return int32_t(words_[1]); }
    int32_t YOffset() const { return int32_t(words_[2]); }
    float XScale() const { return Float(3); }
    float YScale() const { return Float(4); }
    float Rotation() const { return Float(5); }
    int32_t VertexCount() const { return int32_t(words_[6]); }
    // Offsets, scales and rotation as the coordinates were computed from.
    void SetMapping(int32_t xOffset, int32_t yOffset, float xScale, float yScale, float rotation);
    // Handle 0, offsets 0, scales 1, rotation 0, every u and v 0.
    void Reset();
    float U(int i) const { return Float(7 + 2 * i); }
    float V(int i) const { return Float(8 + 2 * i); }
    void SetUV(int i, float u, float v);

private:
    float Float(int word) const;
    void SetFloat(int word, float value);

    uint32_t* words_ = nullptr;
};

class CFaceTextureRecords {
public:
    // A zeroed buffer for faces of these vertex counts, each record holding
    // its vertex count, scales 1.0 and everything else 0.
    void Build(const std::vector<int>& vertexCounts);
    void Clear() { words_.clear(); }
    bool Empty() const { return words_.empty(); }
    size_t SizeBytes() const { return words_.size() * 4; }
    const void* Data() const { return words_.empty() ? nullptr : words_.data(); }
    // Face i's record; an empty record when the buffer does not hold it.
    FaceTextureRecord Record(int face);
    // True when the buffer holds exactly one record per face with these
    // vertex counts, so a renderer can walk it without reading past the end.
    bool Matches(const std::vector<int>& vertexCounts) const;

private:
    std::vector<uint32_t> words_;
};
