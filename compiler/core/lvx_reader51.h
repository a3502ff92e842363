#pragma once
// The reader of format 51 (a vertex list per block, faces by vertex index),
// whose faces may carry texture axes instead of offsets.
#include <vector>

#include "compiler/core/lvx_reader50.h"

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

    // The current block's vertices, three floats each.
    const std::vector<float>& Vertices() const { return vertices_; }

protected:
    std::vector<float> vertices_;
};
