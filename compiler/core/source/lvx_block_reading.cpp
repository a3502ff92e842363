// Blocks of the level source: the parts both formats share (the block body's
// braces and flags word, a face's plane, texture and flags tail, and what
// becomes of a finished block) and the three-point form of format 50.
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "compiler/core/common/bit_string.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/face_plane.h"
#include "compiler/core/source/lvx_reader50.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/source_block.h"
#include "compiler/core/common/warning.h"

namespace {

// A further value of the flags tail, read as a float and kept as an integer
// in a byte. Values beyond the 32-bit range (and not-a-number) give 0, as the
// float-to-integer conversion of the engine's compiler did.
uint8_t ValueByte(double value) {
    float single = std::fabs(value) < 2147483520.0 ? static_cast<float>(value) : 0.0f;
    return static_cast<uint8_t>(static_cast<int32_t>(single));
}

bool IsToken(const Tokenizer& tokens, const char* text) {
    return std::strcmp(tokens.Token(), text) == 0;
}

}  // namespace

bool LvxReader::HighPrecision(int32_t blockNum) const {
    return gOptions.hiPrec || IsMarked(blockNum);
}

bool LvxReader::FacePlane(const SourceBlock& block, double points[3][3], int faceNumber, Plane* plane) {
    bool highPrecision = HighPrecision(block.blockNum);
    if (!highPrecision)
        for (int i = 0; i < 3; ++i)
            for (int axis = 0; axis < 3; ++axis) points[i][axis] = RoundHalfAwayFromZero(points[i][axis]);
    if (CheckPlanes(block, points, faceNumber)) return false;
    if (!PlaneFromThreePoints(points, highPrecision, plane)) {
        Warning("W072", " \nWARNING W072: block %d - plane %d too narrow!\n", block.blockNum - 1, faceNumber);
        return false;
    }
    return true;
}

void LvxReader::FinishBlock(UniqueSourceBlock block, std::vector<Texinfo>& texinfos) {
    if (MakeBrush(*block) || CheckDuplicateBlocks(*block) || !CheckNarrowPlane(*block, texinfos)) return;
    ApplyDetailFlag(*block, texinfos);
    AcceptBlock(block.release());
}

void LvxReader50::ReadBlockBody(SourceBlock& block, const std::function<void(int faceNumber)>& readFace) {
    Tokenizer& tokens = Tokens();
    int depth = 0;
    int faceNumber = 0;
    bool flagsWordRead = false;
    while (tokens.GetToken(true)) {
        if (IsToken(tokens, "}")) {
            if (depth == 0) return;
            --depth;
        } else if (IsToken(tokens, "{")) {
            ++depth;
        } else if (depth > 0) {
            if (!flagsWordRead) block.flags = BitStringToInt(tokens.Token());
            flagsWordRead = true;
        } else {
            readFace(++faceNumber);
        }
    }
}

Texinfo LvxReader50::ReadFaceTexture(const BlockFace& face) {
    Texinfo texinfo;
    ReadTextureName(texinfo);
    ReadTextureMapping(texinfo, &face);
    ReadFlagsTail(texinfo);
    return texinfo;
}

bool LvxReader50::ReadFlagsTailStart(Texinfo& texinfo, int32_t* flagsWord) {
    Tokenizer& tokens = Tokens();
    texinfo.value1 = 0;
    texinfo.value2 = 50;
    if (!tokens.GetToken(true)) return false;
    if (!IsToken(tokens, ":")) {
        tokens.UngetToken();
        return false;
    }
    tokens.GetToken(false);
    *flagsWord = BitStringToInt(tokens.Token());
    tokens.GetToken(false);
    texinfo.value1 = ValueByte(tokens.TokenFloat());
    tokens.GetToken(false);
    texinfo.value2 = ValueByte(tokens.TokenFloat());
    tokens.GetToken(false);  // the second name
    return true;
}

void LvxReader50::ReadFlagsTail(Texinfo& texinfo) {
    int32_t word = 0;
    if (!ReadFlagsTailStart(texinfo, &word)) return;
    if (word != 0) texinfo.flags = word | 1;
    // A level source (not the export) adds "ndef 0.0 bits" with the flags
    // that do not fit the first word.
    Tokenizer& tokens = Tokens();
    if (tokens.TokensLeftOnLine() == 0) return;
    tokens.GetToken(false);
    tokens.GetToken(false);
    tokens.GetToken(false);
    uint32_t high = static_cast<uint32_t>(BitStringToInt(tokens.Token())) << 16;
    texinfo.flags |= static_cast<int32_t>(high);
}

void LvxReader50::AddFace(SourceBlock& block, std::unique_ptr<BlockFace> face, const Texinfo& texinfo,
                          std::vector<Texinfo>& texinfos) {
    face->blockNum = block.blockNum;
    face->next = block.faces;
    block.faces = face.release();
    texinfos.push_back(texinfo);
}

void LvxReader50::ReadPoint(const SourceBlock& block, bool first, double point[3]) {
    Tokenizer& tokens = Tokens();
    if ((!first && !tokens.GetToken(true)) || !IsToken(tokens, "("))
        CriticalError("Block %d invalid syntax\n", block.blockNum - 1);
    // Zoomed as the vertex lists of format 51 are: the later stages divide
    // the whole level by the zoom again.
    for (int axis = 0; axis < 3; ++axis) {
        tokens.GetToken(false);
        point[axis] = tokens.TokenFloat() * gOptions.zoomLevel;
    }
    tokens.GetToken(false);
    if (!IsToken(tokens, ")")) CriticalError("Block %d invalid syntax\n", block.blockNum - 1);
}

bool LvxReader50::ReadFaces(SourceBlock& block, std::vector<Texinfo>& texinfos) {
    bool everyFace = true;
    ReadBlockBody(block, [&](int faceNumber) {
        double points[3][3];
        for (int i = 0; i < 3; ++i) ReadPoint(block, i == 0, points[i]);
        auto face = std::make_unique<BlockFace>();
        bool accepted = FacePlane(block, points, faceNumber, &face->plane);
        Texinfo texinfo = ReadFaceTexture(*face);
        if (accepted)
            AddFace(block, std::move(face), texinfo, texinfos);
        else
            everyFace = false;
    });
    return everyFace;
}

void LvxReader50::ReadBlock() {
    UniqueSourceBlock block(new SourceBlock);
    block->blockNum = AcceptedBlockCount() + 1;
    std::vector<Texinfo> texinfos;
    texinfos.reserve(6);
    ReadFaces(*block, texinfos);
    FinishBlock(std::move(block), texinfos);
}
