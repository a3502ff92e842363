#pragma once
// The reader of format 50 (faces given by three points). It reads every
// format: a source without a version line is format 50.
#include "compiler/core/lvx_reader.h"

class LvxReader50 : public LvxReader {
public:
    using LvxReader::LvxReader;

    bool AcceptFormat() const override { return true; }
    // 0 level, 1 start, 2 light, 3 model, 4 sound, 5 sun, 6 path; 7 by the
    // number of skills on its line (eight: a plain model, twenty: an extended
    // one).
    std::unique_ptr<ObjectReader> CreateObjectReader(int type) override;
    void ReadBlock() override;
    // The texture part of a face after its name, in the offset form: x and y
    // offset, rotation, x and y scale on the current line. No face is the
    // critical error "Null pointer in line %d\n"; a source that announced
    // texture axes "\nInvalid syntax in %s, line %d".
    virtual void ReadTextureMapping(Texinfo& texinfo, const BlockFace* face);

protected:
    void ReadOffsetMapping(Texinfo& texinfo, const BlockFace& face);
};
