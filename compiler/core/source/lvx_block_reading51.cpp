// Blocks of format 51: a vertex list, then faces given by vertex indices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/lvx_reader51.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/source_block.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/polygons/winding.h"

namespace {

// Room reserved for a block's texinfos up front; a block with more faces
// grows the list as they are read, whatever count it declares.
constexpr int32_t kReservedFaces = 64;

// Every number of a vertex list takes at least one character and a
// separator.
constexpr uint64_t kMinBytesPerVertex = 6;

}  // namespace

// Expects the current token to be "vertices". It reads the vertex count, the "faces" tag and the
// face count, then the vertex triples into vertices_ as flat x, y, z floats. Faults abort through
// CriticalError, and a face count of zero or less returns false after the vertices have been
// consumed.
bool LvxReader51::ReadVertexList(const SourceBlock& block, int32_t* faceCount) {
    Tokenizer& tokens = Tokens();
    const int32_t number = block.blockNum - 1;
    if (std::strcmp(tokens.Token(), "vertices") != 0)
        CriticalError("Version count missing, block %d line %d\n", number, tokens.Line());
    if (tokens.TokensLeftOnLine() == 0) CriticalError("Vertex count missing, block %d\n", number);
    tokens.GetToken(false);
    int32_t vertexCount = tokens.TokenInt();
    if (vertexCount < 1 || vertexCount > kMaxVertexCount)
        CriticalError("Illegal vertex count, block %d\n", number);
    if (!tokens.GetToken(true) || std::strcmp(tokens.Token(), "faces") != 0)
        CriticalError("Face tag missing, block %d\n", number);
    if (tokens.TokensLeftOnLine() == 0) CriticalError("Face count missing, block %d\n", number);
    tokens.GetToken(false);
    *faceCount = tokens.TokenInt();

    // A count that the rest of the text cannot hold would run out of numbers
    // anyway; refuse it before reading or reserving anything for it.
    if (static_cast<uint64_t>(vertexCount) * kMinBytesPerVertex - 1 > tokens.BytesLeft())
        CriticalError("Invalid vertex list, block %d line %d\n", number, tokens.Line());

    // Cleared for each block, so face indices address only the vertices this block declared.
    vertices_.clear();
    for (int32_t v = 0; v < vertexCount; ++v) {
        double vertex[3];
        for (double& coordinate : vertex) {
            if (!tokens.GetToken(true))
                CriticalError("Invalid vertex list, block %d line %d\n", number, tokens.Line());
            // Scaled by the zoom before the bound test: 300 with a zoom of 4 becomes 1200 and is
            // checked as 1200.
            coordinate = tokens.TokenFloat() * gOptions.zoomLevel;
        }
        // Written as !(x <= bound) so a not-a-number coordinate also aborts, since every
        // comparison with it is false.
        for (double coordinate : vertex)
            if (!(std::fabs(coordinate) <= gOptions.bound))
                CriticalError("Block outside level boundaries !\nUse -bound XXX to increase size !\n");
        for (double coordinate : vertex) vertices_.push_back(static_cast<float>(coordinate));
    }
    return *faceCount > 0;
}

// Tries every triple k < j < i of the face's corner positions and keeps the one whose edge cross
// product is longest (twice the triangle's area), so the plane comes from the most spread-out
// corners. For a square, all four triples have the same area, so the strict comparison keeps the
// first, (0, 1, 2).
LvxReader51::PlanePoints LvxReader51::ChoosePlanePoints(const std::vector<int32_t>& indices) const {
    PlanePoints best;
    double bestLength = -1.0;
    const int count = static_cast<int>(indices.size());
    for (int i = 2; i < count; ++i) {
        for (int j = 1; j < i; ++j) {
            for (int k = 0; k < j; ++k) {
                const float* pk = Vertex(indices[k]);
                const float* pj = Vertex(indices[j]);
                const float* pi = Vertex(indices[i]);
                double a[3], b[3], cross[3];
                for (int axis = 0; axis < 3; ++axis) {
                    // These are the same edges PlaneFromThreePoints uses, with pj as the middle
                    // point. Since k < j < i, the chosen corners keep the face's own order, so the
                    // normal follows the listed winding.
                    a[axis] = static_cast<double>(pk[axis]) - pj[axis];
                    b[axis] = static_cast<double>(pi[axis]) - pj[axis];
                }
                CrossProductD(a, b, cross);
                double length = VecLengthD(cross);
                if (length > bestLength) {
                    bestLength = length;
                    best = PlanePoints{k, j, i};
                }
            }
        }
    }
    return best;
}

bool LvxReader51::ReadFaceList(SourceBlock& block, int32_t faceCount, std::vector<Texinfo>& texinfos) {
    Tokenizer& tokens = Tokens();
    const int64_t vertexCount = static_cast<int64_t>(vertices_.size() / 3);
    bool everyFace = true;
    ReadBlockBody(block, [&](int faceNumber) {
        // Only too many faces is refused here; fewer faces than declared passes.
        if (faceNumber > faceCount) CriticalError("More faces than expected, block %d", block.blockNum - 1);
        // The corner count is the token ReadBlockBody stopped on, the first token of the face
        // line.
        int32_t corners = tokens.TokenInt();
        if (corners < 3 || corners > kMaxFaceCorners)
            CriticalError("Invalid face definition, line %d", tokens.Line());
        // The face's polygon is a winding: a face with more corners than a
        // winding holds is refused before its indices are read.
        if (corners > Winding::kMaxPoints) CriticalError("Too many intersection points requested !");

        std::vector<int32_t> indices;
        indices.reserve(static_cast<size_t>(corners));
        tokens.ReadInts(indices, corners);
        // Indices are checked against this block's vertex count, so the Vertex calls below stay
        // within vertices_.
        for (int32_t index : indices)
            if (index < 0 || index >= vertexCount)
                CriticalError("Index out of bounds, line %d\n", tokens.Line());

        PlanePoints chosen = ChoosePlanePoints(indices);
        double points[3][3];
        const int positions[3] = {chosen.k, chosen.j, chosen.i};
        for (int p = 0; p < 3; ++p)
            for (int axis = 0; axis < 3; ++axis) points[p][axis] = Vertex(indices[positions[p]])[axis];
        auto face = std::make_unique<BlockFace>();
        bool accepted = FacePlane(block, points, faceNumber, &face->plane);

        if (tokens.TokensLeftOnLine() == 0 || !tokens.GetToken(false) ||
            std::strcmp(tokens.Token(), ":") != 0)
            CriticalError("Separator ':' missing, line %d", tokens.Line());
        // The texture is read even for a refused face, so the tokenizer moves past the whole face
        // line.
        Texinfo texinfo = ReadFaceTexture(*face);
        if (!accepted) {
            everyFace = false;
            return;
        }

        // The polygon takes every corner in listed order, widened back to double from the stored
        // floats.
        face->polygon = std::make_unique<Winding>(corners);
        face->polygon->numPoints = 0;
        for (int32_t index : indices) {
            const float* vertex = Vertex(index);
            const double corner[3] = {vertex[0], vertex[1], vertex[2]};
            face->polygon->AddPoint(corner);
        }
        // AddFace puts the face at the front of the block's list and its texinfo at the back of
        // texinfos, so the two run in opposite orders.
        AddFace(block, std::move(face), texinfo, texinfos);
    });
    return everyFace;
}

void LvxReader51::ReadFlagsTail(Texinfo& texinfo) {
    int32_t word = 0;
    if (!ReadFlagsTailStart(texinfo, &word)) return;
    // Bit 0 is set only when one of the low four bits is set: a word of 4 gives 5, while a word of
    // 16 stays 16.
    texinfo.flags = (word & 15) != 0 ? word | 1 : word;
}

void LvxReader51::ReadBlock() {
    UniqueSourceBlock block(new SourceBlock);
    block->blockNum = AcceptedBlockCount() + 1;
    // At the end of the text, the block is left unread and is not accepted.
    if (!Tokens().GetToken(true)) return;
    int32_t faceCount = 0;
    if (!ReadVertexList(*block, &faceCount)) {
        // Dropped; its face lines must not be read as object lines.
        SkipBlock();
        return;
    }
    std::vector<Texinfo> texinfos;
    texinfos.reserve(static_cast<size_t>(std::min(faceCount, kReservedFaces)));
    ReadFaceList(*block, faceCount, texinfos);
    FinishBlock(std::move(block), texinfos);
}
