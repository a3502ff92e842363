#pragma once
// The reader of format 50 (faces given by three points). It reads every
// format: a source without a version line is format 50.
#include <functional>
#include <memory>
#include <vector>

#include "compiler/core/source/lvx_reader.h"

class LvxReader50 : public LvxReader {
public:
    using LvxReader::LvxReader;

    bool AcceptFormat() const override { return true; }
    // 0 level, 1 start, 2 light, 3 model, 4 sound, 5 sun, 6 path; 7 by the
    // number of skills on its line (eight: a plain model, twenty: an extended
    // one).
    std::unique_ptr<ObjectReader> CreateObjectReader(int type) override;
    // A block after its opening "{": its faces, then the checks; an accepted
    // block is linked to the current entity.
    void ReadBlock() override;
    // The faces of a block, each by three points "( x y z )" on one line,
    // then its texture, up to the block's closing "}". The first word inside
    // the block's nested group is its flags word. Accepted faces go to the
    // head of the block's face list and their texinfos to the end of the
    // list. Returns whether every face was accepted. A wrong bracket is the
    // critical error "Block %d invalid syntax\n".
    virtual bool ReadFaces(SourceBlock& block, std::vector<Texinfo>& texinfos);
    // The texture part of a face after its name, in the offset form: x and y
    // offset, rotation, x and y scale on the current line. No face is the
    // critical error "Null pointer in line %d\n"; a source that announced
    // texture axes "\nInvalid syntax in %s, line %d".
    virtual void ReadTextureMapping(Texinfo& texinfo, const BlockFace* face);
    // The flags tail after the texture part: ": flags value1 value2 name".
    // Without it the values are 0 and 50. A flags word other than 0 replaces
    // the flags of the texture name (ORed with 1); a further "ndef 0.0 bits"
    // on the line adds its bits shifted to the high half.
    virtual void ReadFlagsTail(Texinfo& texinfo);

protected:
    void ReadOffsetMapping(Texinfo& texinfo, const BlockFace& face);
    // Walks a block body up to its closing "}": braces nest, the first word
    // inside a nested group is the block's flags word (the rest are passed
    // over), and every other word at the top starts a face, for which
    // readFace is called with the face's number (from 1) and that word as the
    // current token.
    void ReadBlockBody(SourceBlock& block, const std::function<void(int faceNumber)>& readFace);
    // A face's texture: name, texture part and flags tail, into a new
    // texinfo.
    Texinfo ReadFaceTexture(const BlockFace& face);
    // Starts the flags tail: false (values 0 and 50) when no ":" follows;
    // otherwise reads the flags word, both values and the name after it.
    bool ReadFlagsTailStart(Texinfo& texinfo, int32_t* flagsWord);
    // An accepted face: numbered, at the head of the block's faces, its
    // texinfo at the end of the list.
    static void AddFace(SourceBlock& block, std::unique_ptr<BlockFace> face, const Texinfo& texinfo,
                        std::vector<Texinfo>& texinfos);

private:
    void ReadPoint(const SourceBlock& block, bool first, double point[3]);
};
