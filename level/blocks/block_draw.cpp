// Drawing a block through a view's renderer: wireframe edges, flat
// polygons or textured polygons, and the outline of the selected face.

#include "level/blocks/block_object.h"
#include "level/services/level_state.h"
#include "level/objects/view_renderer.h"

namespace {

// Chooses how the block is drawn, from the render style and from what the block's buffers can
// support.
enum class DrawKind { kWireframe, kFlat, kTextured };

// Wireframe wins, then textured, then flat; no style at all draws wireframe.
DrawKind KindOf(uint32_t mode) {
    // For example, a mode with both the wireframe and textured bits set draws wireframe.
    if (mode & kRenderWireframe) return DrawKind::kWireframe;
    if (mode & kRenderTextured) return DrawKind::kTextured;
    if (mode & kRenderFlat) return DrawKind::kFlat;
    return DrawKind::kWireframe;
}

// Keeps the upper 24 bits and puts a colour index in the low byte; for example, 0x12345678 with
// 0x0A gives 0x1234560A.
uint32_t WithLowByte(uint32_t word, uint8_t low) {
    return (word & ~0xFFu) | low;
}

}  // namespace

// Combines the local and parent matrices for this draw only; worldMatrix is left as it is.
void CBlockObj::Draw(IViewRenderer& renderer, const CMat4& parentMatrix) {
    CMat4 m;
    m.Multiply(localMatrix, parentMatrix);
    DrawWith(renderer, m);
}

// Uses the stored worldMatrix, so it must already be up to date.
void CBlockObj::DrawWorld(IViewRenderer& renderer) {
    DrawWith(renderer, worldMatrix);
}

void CBlockObj::DrawWith(IViewRenderer& renderer, const CMat4& matrix) {
    // These early returns, and the culling below, come before GetDrawFlags, so there are no saved
    // flags to restore.
    if ((flags & kObjHidden) || vertices.empty()) return;
    renderer.SetWorldMatrix(matrix);
    if (!renderer.IsBoxVisible(boxMin, boxMax)) return;

    uint32_t saved = 0;
    // Passing 1 saves the renderer's flags into saved, and the call with 0 at the end puts them
    // back. No return comes between the two calls.
    GetDrawFlags(renderer, 1, saved);
    const LevelModelState& st = gLevelState;
    const uint32_t mode = st.renderStyle;
    const bool colorOverride = (st.displayFlags & kDisplayColorOverride) != 0;
    const int vertexCount = int(vertices.size());
    const int faceCount = int(faces.size());

    DrawKind kind = KindOf(mode);
    const int32_t* polygons = nullptr;
    if (kind != DrawKind::kWireframe) {
        polygons = FillDrawBuffer();
        // Faces the buffer cannot hold are not drawn as polygons; their
        // edges still show.
        if (!polygons) kind = DrawKind::kWireframe;
    }
    // Without one record per face the renderer would walk past the records.
    if (kind == DrawKind::kTextured && !textureRecords.Matches(FaceVertexCounts())) kind = DrawKind::kFlat;

    switch (kind) {
        case DrawKind::kWireframe:
            // With the colour override on, the colour is not set, so the override colour stays in
            // force.
            if (!colorOverride) renderer.SetColor(WithLowByte(st.displayFlags, colorIndex));
            renderer.DrawEdges(vertexCount, 2 * int(edges.size()), vertices.data(),
                               EdgeIndices(edges.data()));
            break;
        case DrawKind::kFlat:
            if (!colorOverride) renderer.SetFill(shades);
            renderer.DrawPolygons(vertexCount, faceCount, vertices.data(), polygons, planes.data());
            break;
        case DrawKind::kTextured:
            renderer.SetFill(nullptr);
            renderer.DrawTexturedPolygons(vertexCount, faceCount, vertices.data(), polygons, planes.data(),
                                          textureRecords.Data());
            // The override fill and colour are set again after the textured pass, and the colour's
            // upper bits come from the word that SetFill returns.
            if (colorOverride) {
                const uint32_t word = renderer.SetFill(st.overrideFill);
                renderer.SetColor(WithLowByte(word, st.overrideColor));
            }
            break;
    }

    // The selected face's outline is drawn over the block in wireframe. An index outside the
    // vertex list skips the outline and does not fail the draw.
    if (selectedFace >= 0 && selectedFace < faceCount) {
        const CFacePoly& face = faces[size_t(selectedFace)];
        bool valid = true;
        for (int i = 0; i < face.GetCount() && valid; ++i) {
            const CFaceEdge* e = face.GetEdge(i);
            valid = e->first >= 0 && e->first < vertexCount && e->second >= 0 && e->second < vertexCount;
        }
        if (valid) {
            // Clears the flat and textured bits and forces wireframe. The returned word supplies
            // the upper bits of the outline colour.
            const uint32_t word =
                renderer.SetRenderMode((mode & ~(kRenderFlat | kRenderTextured)) | kRenderWireframe);
            renderer.SetColor(WithLowByte(word, faceColorIndex));
            for (int i = 0; i < face.GetCount(); ++i) {
                const CFaceEdge* e = face.GetEdge(i);
                renderer.DrawLine(vertices[size_t(e->first)].pos, vertices[size_t(e->second)].pos);
            }
            // Puts back the style used for the block, and the override colour if it is on, before
            // the flags are restored.
            renderer.SetRenderMode(mode);
            if (colorOverride) renderer.SetColor(WithLowByte(st.displayFlags, st.overrideColor));
        }
    }

    GetDrawFlags(renderer, 0, saved);
}
