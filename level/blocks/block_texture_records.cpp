/*
 * Packs and walks a block's per-face drawing records. Build lays out the buffer from the faces'
 * vertex counts, and Record reaches face i by stepping over each earlier record's length, read
 * from its count word. Matches checks a buffer against the counts before a renderer walks it.
 * Floats go in and out of the 32-bit words by memcpy, so their bits are kept as they are.
 */
#include "level/blocks/block_texture_records.h"

#include <cstring>

namespace {

constexpr size_t kHeaderWords = 7;

}  // namespace

// memcpy reinterprets the word's bits without breaking aliasing rules; word must lie inside the
// record.
float FaceTextureRecord::Float(int word) const {
    float value;
    std::memcpy(&value, &words_[word], sizeof value);
    return value;
}

void FaceTextureRecord::SetFloat(int word, float value) {
    std::memcpy(&words_[word], &value, sizeof value);
}

void FaceTextureRecord::SetMapping(int32_t xOffset, int32_t yOffset, float xScale, float yScale,
                                   float rotation) {
    words_[1] = uint32_t(xOffset);
    words_[2] = uint32_t(yOffset);
    SetFloat(3, xScale);
    SetFloat(4, yScale);
    SetFloat(5, rotation);
}

void FaceTextureRecord::Reset() {
    SetHandle(0);
    SetMapping(0, 0, 1.0f, 1.0f, 0.0f);
    for (int i = 0; i < VertexCount(); ++i) SetUV(i, 0.0f, 0.0f);
}

void FaceTextureRecord::SetUV(int i, float u, float v) {
    SetFloat(7 + 2 * i, u);
    SetFloat(8 + 2 * i, v);
}

void CFaceTextureRecords::Build(const std::vector<int>& vertexCounts) {
    size_t total = 0;
    // A negative count counts as 0. For example, counts {4, 3} give (7 + 8) + (7 + 6) = 28 words.
    for (int n : vertexCounts) total += kHeaderWords + 2 * size_t(n > 0 ? n : 0);
    words_.assign(total, 0);
    size_t at = 0;
    for (int n : vertexCounts) {
        FaceTextureRecord record(&words_[at]);
        // Every record's count word is set here, because Record and Matches find each following
        // record by it.
        words_[at + 6] = uint32_t(n > 0 ? n : 0);
        record.SetMapping(0, 0, 1.0f, 1.0f, 0.0f);
        at += kHeaderWords + 2 * size_t(n > 0 ? n : 0);
    }
}

FaceTextureRecord CFaceTextureRecords::Record(int face) {
    if (face < 0) return FaceTextureRecord();
    size_t at = 0;
    for (int i = 0;; ++i) {
        // An empty record comes back when a header or body would run past the buffer, for example
        // for a face beyond the last.
        if (at + kHeaderWords > words_.size()) return FaceTextureRecord();
        const size_t length = kHeaderWords + 2 * size_t(words_[at + 6]);
        if (length > words_.size() - at) return FaceTextureRecord();
        if (i == face) return FaceTextureRecord(&words_[at]);
        at += length;
    }
}

bool CFaceTextureRecords::Matches(const std::vector<int>& vertexCounts) const {
    size_t at = 0;
    for (int n : vertexCounts) {
        if (n < 0 || at + kHeaderWords > words_.size() || words_[at + 6] != uint32_t(n)) return false;
        at += kHeaderWords + 2 * size_t(n);
        if (at > words_.size()) return false;
    }
    return at == words_.size();
}
