/*
 * Writes one block record, either to the level source or to the compiler export. The two record
 * writers print the opening line; WriteBlockBody then resets the shared face counter, points the
 * context at the block and its world matrix, and passes WriteFace to ForEachFace with a
 * BlockWriteState as the user pointer. WriteFace advances the counter and writes either a
 * three-point face line or, in vertex-list form, the vertex header before the first face and then
 * a ring line. After the face whose count equals faceCount it writes the property block, and
 * WriteBlockBody writes that block afterwards if it never came. ChooseWrittenSurface may swap a
 * face's surface for the default texture first.
 */
#include "level/files/lvx_block_writer.h"

#include <string>

#include "level/blocks/block_object.h"
#include "level/blocks/texture_projection.h"
#include "level/files/level_text_file.h"
#include "level/files/level_text_format.h"
#include "level/math/matrix.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/model_callbacks.h"
#include "level/services/settings_records.h"

namespace {

// The block being written is the context's.
struct BlockWriteState {
    LevelWriteContext* ctx;
    // Chosen once per block from the session's writeSourceVersion; it decides the form of every
    // face line and whether the property block carries the block index.
    bool vertexList;
    // Lets WriteBlockBody tell whether the last-face call already closed the record.
    bool propertiesWritten = false;
};

// With this on, the export writes projection groups instead of the mapping, and a substituted face
// gets its projection recomputed.
bool TextureAxesOn() {
    return gSettings.session.writeSourceExtras != 0;
}

// " : bits ambient albedo name2": the flags tail of both face forms.
void WriteFlagsTail(CLevelTextFile& file, uint32_t flagsWord, const CSurface& surface) {
    // ambient and albedo are rounded to six decimals; an empty second name is written as "ndef",
    // which the reader turns back into no second name.
    file.Print(" : %s %s %s %s", FormatLevelBits(flagsWord).c_str(),
               FormatLevelRounded(surface.ambient).c_str(), FormatLevelRounded(surface.albedo).c_str(),
               LevelNameOrNoName(surface.name2).c_str());
}

// " name xoffset yoffset rotation xscale yscale" after the texture name's separator.
void WriteMapping(CLevelTextFile& file, const CSurface& surface) {
    // The texture name only loses blanks and control bytes, so '{' and '}' in WAD names survive.
    // The offsets are written as whole numbers.
    file.Print(" %s %d %d %s %s %s", LevelTextureNameText(surface.textureName).c_str(), int(surface.xOffset),
               int(surface.yOffset), FormatLevelRounded(surface.rotation).c_str(),
               FormatLevelRounded(surface.xScale).c_str(), FormatLevelRounded(surface.yScale).c_str());
}

void WritePropertyBlock(BlockWriteState& st, uint32_t blockFlags) {
    LevelWriteContext& ctx = *st.ctx;
    CLevelTextFile& file = *ctx.file;
    const char* indent = IndentText(ctx);
    // The compiler reads only the low half of the word in this form.
    if (ctx.exportMode && st.vertexList) blockFlags &= 0xFFFF;
    // The line order (flags word, property name, then the index in vertex-list form only) is the
    // order ReadPropertyLine takes them, as k = 0, 1, 2.
    file.Print("%s{\n", indent);
    file.Print("%s\t%s\n", indent, FormatLevelBits(blockFlags).c_str());
    file.Print("%s\t%s\n", indent, LevelNameOrNoName(ctx.block->GetPropertyName()).c_str());
    if (st.vertexList) file.Print("%s\t%d\n", indent, int(ctx.block->blockIndex));
    file.Print("%s}\n", indent);
    st.propertiesWritten = true;
}

void WriteVertexListHeader(BlockWriteState& st, int vertexCount, int faceCount,
                           const RenderVertex* vertices) {
    LevelWriteContext& ctx = *st.ctx;
    CLevelTextFile& file = *ctx.file;
    const char* indent = IndentText(ctx);
    file.Print("%svertices %d\n", indent, vertexCount);
    // This line is left open; the first vertex's "\n" ends it. With no vertices, the final "\n"
    // ends it instead.
    file.Print("%sfaces %d", indent, faceCount);
    for (int i = 0; i < vertexCount; ++i) {
        CVec3 v = vertices[i].pos;
        // Only the export moves the vertices into the world; the level source keeps block-local
        // positions.
        if (ctx.exportMode && ctx.matrix) ctx.matrix->TransformPoint(v);
        // Three vertices go on each line, separated by three blanks: with four vertices, v0 v1 v2
        // share a line and v3 starts the next.
        if (i % 3 == 0)
            file.Print("\n%s", indent);
        else
            file.Write("   ");
        file.Write(FormatLevelVector(v));
    }
    file.Write("\n");
}

// The substitute's projection follows the face as it lies in the world.
void RecomputeProjection(CSurface& surface, const CPlane& plane, const CMat4& matrix) {
    CVec3 tip, origin;
    // Transforming the tip and the origin of the normal and taking the difference cancels the
    // matrix's translation, leaving only the direction.
    matrix.TransformPointTo(tip, plane.normal);
    matrix.TransformPointTo(origin, CVec3());
    CVec3 normal;
    normal.SetDiff(tip, origin);
    SetTextureProjection(surface.xOffset, surface.yOffset, surface.xScale, surface.yScale, surface.rotation,
                         normal);
    // GetTextureProjection reads back what SetTextureProjection has just computed, so the two
    // calls must stay in this order.
    surface.SetExtra(GetTextureProjection());
}

void WriteVertexListFace(BlockWriteState& st, const int32_t* faceList, const CPlane& plane,
                         const CSurface& own) {
    LevelWriteContext& ctx = *st.ctx;
    CLevelTextFile& file = *ctx.file;
    bool substituted = false;
    CSurface surface = ChooseWrittenSurface(own, substituted);
    // The matrix is used here in both forms, because WriteBlockBody sets it for the level source
    // too.
    if (substituted && TextureAxesOn() && ctx.matrix) RecomputeProjection(surface, plane, *ctx.matrix);

    const int count = faceList[0];
    // faceList[0] is the corner count and the indices follow it. For a count of 4 with indices 0 1
    // 2 3, this gives "4  0 1 2 3" after the indent.
    file.Print("%s%d ", IndentText(ctx), count);
    for (int i = 0; i < count; ++i) file.Print(" %d", int(faceList[1 + i]));
    if (surface.HasTexture()) {
        // The two parenthesised groups of four projection values replace the mapping; the reader
        // sees the '(' and skips ahead to the flags tail.
        if (ctx.exportMode && TextureAxesOn()) {
            file.Print(" : %s ( ", LevelTextureNameText(surface.textureName).c_str());
            for (int i = 0; i < 4; ++i) file.Print("%s ", FormatLevelRounded(surface.projection[i]).c_str());
            file.Write(") ( ");
            for (int i = 4; i < 8; ++i) file.Print("%s ", FormatLevelRounded(surface.projection[i]).c_str());
            file.Write(")");
        } else {
            file.Write(" :");
            WriteMapping(file, surface);
        }
        WriteFlagsTail(file, uint32_t(surface.faceFlags), surface);
    }
    file.Write("\n");
}

void WriteThreePointFace(BlockWriteState& st, CPlane plane, const CSurface& own) {
    LevelWriteContext& ctx = *st.ctx;
    CLevelTextFile& file = *ctx.file;
    bool substituted = false;
    const CSurface surface = ChooseWrittenSurface(own, substituted);

    file.Write(IndentText(ctx));
    CVec3 p[3];
    // A face still as it was read is written with the points it was read
    // as (the face writer counts faces from 1).
    const bool asRead = !ctx.exportMode && ctx.block && ctx.block->GetFaceReadPoints(ctx.counter - 1, p);
    if (!asRead) {
        // plane is a copy, so moving it into the world leaves the block's own plane unchanged.
        if (ctx.exportMode && ctx.matrix) plane.Transform(*ctx.matrix);
        plane.GetThreePoints(p[0], p[1], p[2]);
    }
    for (int i = 0; i < 3; ++i)
        file.Print(i == 0 ? "( %s )" : " ( %s )", FormatLevelRoundedVector(p[i]).c_str());
    if (surface.HasTexture()) {
        WriteMapping(file, surface);
        const uint32_t flags = uint32_t(surface.faceFlags);
        if (ctx.exportMode) {
            WriteFlagsTail(file, flags, surface);
        } else {
            // The level source splits the word: the shading byte first, the
            // mirror and smooth bits and the user flags in a group of their own.
            WriteFlagsTail(file, flags & 0xFF, surface);
            // The reader ORs the group back in: flags 0x00ABF0C3 are written as C3 and F0AB, which
            // rebuild as 0x00ABF0C3. Bits 8-11 and 24-31 are carried in neither part.
            file.Print(" ndef 0.0 %s", FormatLevelBits((flags & 0xF000) | ((flags >> 16) & 0xFF)).c_str());
        }
    }
    file.Write("\n");
}

int WriteFace(int vertexCount, int faceCount, const RenderVertex* vertices, const int32_t* faceList,
              CPlane plane, const CSurface& surface, uint32_t blockFlags, void* user) {
    auto& st = *static_cast<BlockWriteState*>(user);
    LevelWriteContext& ctx = *st.ctx;
    ++ctx.counter;
    if (st.vertexList) {
        // The header is written once, with the counts passed along with the first face.
        if (ctx.counter == 1) WriteVertexListHeader(st, vertexCount, faceCount, vertices);
        WriteVertexListFace(st, faceList, plane, surface);
    } else {
        WriteThreePointFace(st, plane, surface);
    }
    // The property block follows the face whose count equals faceCount and so closes the face
    // list.
    if (ctx.counter == faceCount) WritePropertyBlock(st, blockFlags);
    // Returns 1 for every face.
    return 1;
}

void WriteBlockBody(CBlockObj& block, LevelWriteContext& ctx) {
    // The counter restarts for each block, so face numbering starts at 1.
    ctx.counter = 0;
    ctx.matrix = &block.worldMatrix;
    ctx.block = &block;
    BlockWriteState st{&ctx, gSettings.session.writeSourceVersion != 0};
    block.ForEachFace(WriteFace, &st);
    // A block whose faces could not all be listed still gets its property
    // block, so the record closes as the readers expect.
    if (!st.propertiesWritten) WritePropertyBlock(st, block.blockFlags);
    // The block pointer is cleared, so the context refers to no block once the record is done; the
    // matrix pointer is left as it is.
    ctx.block = nullptr;
}

}  // namespace

CSurface ChooseWrittenSurface(const CSurface& face, bool& substituted) {
    const LevelModelState& st = gLevelState;
    // A face is replaced when it has no texture and replaceUntexturedFaces is set, or when its
    // texture cannot be found and replaceMissingTextures is set.
    substituted = (st.replaceUntexturedFaces && !face.HasTexture()) ||
                  (st.replaceMissingTextures && face.HasTexture() && !FindTexture(face.textureName));
    if (!substituted) return face;
    // The substitute starts from a default surface and takes the material's mapping and flags only
    // when the document has an entry for the default texture.
    CSurface surface;
    surface.SetTexture(gSettings.session.defaultTexture);
    if (const CMaterialEntry* material =
            theDocument ? theDocument->FindMaterial(gSettings.session.defaultTexture) : nullptr) {
        const CTextureApply& apply = material->apply;
        // Values from the side file may be anything.
        surface.xOffset = LevelWholeNumber(apply.xOffset);
        surface.yOffset = LevelWholeNumber(apply.yOffset);
        surface.xScale = apply.xScale;
        surface.yScale = apply.yScale;
        surface.rotation = apply.angle;
        surface.ambient = apply.ambient;
        surface.albedo = apply.albedo;
        surface.faceFlags = apply.flags;
    }
    return surface;
}

void WriteSourceBlockRecord(CBlockObj& block, LevelWriteContext& ctx) {
    CLevelTextFile& file = *ctx.file;
    ctx.indent = 1;
    file.Print("block %d {", int(block.blockIndex));
    // The name comment is left out when the name is "block" in any ASCII case. Block 12 named "5"
    // opens as "block 12 {   // 12 5", so the reader does not take 5 for the number.
    if (!LevelNamesEqual(block.name, "block"))
        file.Print("   // %s", LevelRecordNameText(int(block.blockIndex), block.name).c_str());
    file.Write("\n");
    WriteBlockBody(block, ctx);
    file.Write("}\n\n");
}

void WriteExportBlockRecord(CBlockObj& block, LevelWriteContext& ctx) {
    CLevelTextFile& file = *ctx.file;
    ctx.indent = 2;
    // The export opening carries only the block index, as a comment.
    file.Print("\t{   // %d\n", int(block.blockIndex));
    WriteBlockBody(block, ctx);
    file.Write("\t}\n");
}
