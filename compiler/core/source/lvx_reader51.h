#pragma once
// The reader of format 51 (a vertex list per block, faces by vertex index),
// whose faces may carry texture axes instead of offsets.
#include <cstdint>
#include <vector>

#include "compiler/core/source/lvx_reader50.h"

class LvxReader51 : public LvxReader50 {
public:
    using LvxReader50::LvxReader50;

    void Reset() override;
    bool AcceptFormat() const override { return format_ == kFormat51; }
    // As format 50, with 7 the extended model.
    std::unique_ptr<ObjectReader> CreateObjectReader(int type) override;
    // With texture axes: "(" s axis x y z and s offset ")" "(" the same for t
    // ")", used as they stand; without: the offset form.
    void ReadTextureMapping(Texinfo& texinfo, const BlockFace* face) override;
    // Flags word w: the flags become w, ORed with 1 when w & 15 is not 0.
    void ReadFlagsTail(Texinfo& texinfo) override;

    // A block: its vertex list, its faces, then the checks. A block that
    // declares no face is passed over.
    void ReadBlock() override;
    // "vertices N" and "faces M" (each count on its tag's line), then N
    // vertices of three numbers, multiplied by -zoomlevel and checked against
    // -bound. The current token is the first of the block. Returns false when
    // M is not positive (no face to read).
    virtual bool ReadVertexList(const SourceBlock& block, int32_t* faceCount);
    // The faces: "n  i1 .. in : texture ..." per line, up to the block's
    // closing "}"; the plane from the three corners that span the largest
    // triangle; an accepted face keeps its corners (unrounded) as its
    // polygon. Returns whether every face was accepted.
    virtual bool ReadFaceList(SourceBlock& block, int32_t faceCount, std::vector<Texinfo>& texinfos);

    // Positions within a face's index list of the three corners its plane is
    // built from: p0 = k, p1 = j, p2 = i, with k < j < i.
    struct PlanePoints {
        int k = 0;
        int j = 1;
        int i = 2;
    };
    // Of all corner triples, the one whose triangle is largest ((P[k] - P[j])
    // x (P[i] - P[j]) longest); the first in the order i, j, k ascending on
    // ties. The indices must be within the vertex list and at least 3.
    PlanePoints ChoosePlanePoints(const std::vector<int32_t>& indices) const;

    // Vertex counts as read: at most 357,913,941 vertices (the most a 32-bit
    // size of three floats each can hold) and 1,073,741,822 corners a face.
    static constexpr int32_t kMaxVertexCount = 357913941;
    static constexpr int32_t kMaxFaceCorners = 1073741822;

    // The current block's vertices, three floats each.
    const std::vector<float>& Vertices() const { return vertices_; }

protected:
    std::vector<float> vertices_;

private:
    const float* Vertex(int32_t index) const { return &vertices_[3 * static_cast<size_t>(index)]; }
};
