/*
 * Format-51 overrides: type 7 read as the extended model, the current block's vertex list emptied
 * on Reset along with the base state, and, when the version line announced axes, texture parts
 * read as two bracketed axes of four numbers instead of offsets.
 */
#include "compiler/core/source/lvx_reader51.h"

#include <cstring>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/object_readers.h"
#include "compiler/core/source/object_types.h"

void LvxReader51::Reset() {
    LvxReader50::Reset();
    vertices_.clear();
}

std::unique_ptr<ObjectReader> LvxReader51::CreateObjectReader(int type) {
    if (type == kObjectExtended) return std::make_unique<ExtendedObjectReader>();
    return LvxReader50::CreateObjectReader(type);
}

void LvxReader51::ReadTextureMapping(Texinfo& texinfo, const BlockFace* face) {
    Tokenizer& tokens = Tokens();
    if (!face) CriticalError("Null pointer in line %d\n", tokens.Line());
    if (!textureAxes_) {
        ReadOffsetMapping(texinfo, *face);
        return;
    }
    // Each axis is "( x y z offset )" on the face's line; the brackets and the count of four
    // numbers are checked before ReadFloats, so a short or malformed line ends in an error giving
    // its line number.
    for (float* axis : {texinfo.vecs[0], texinfo.vecs[1]}) {
        if (tokens.TokensLeftOnLine() == 0 || !tokens.GetToken(false) ||
            std::strcmp(tokens.Token(), "(") != 0)
            CriticalError("Separator '(' missing, line %d", tokens.Line());
        if (tokens.TokensLeftOnLine() < 4)
            CriticalError("Syntax error reading vector, line %d", tokens.Line());
        tokens.ReadFloats(axis, 4);
        if (tokens.TokensLeftOnLine() == 0 || !tokens.GetToken(false) ||
            std::strcmp(tokens.Token(), ")") != 0)
            CriticalError("Separator ')' missing, line %d", tokens.Line());
    }
}
