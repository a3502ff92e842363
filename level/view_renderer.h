#pragma once
// The view's renderer as the level objects see it. A renderer plug-in supplies
// the object; level objects draw only through it and never touch the toolkit.
// Operations are listed in the renderer's slot order (slot numbers in the
// comments); the views add the operations they need in the same order.
//
// Inputs: vertices are RenderVertex arrays; triangle and edge index lists are
// 16-bit; a polygon list is, per polygon, a 32-bit vertex count followed by
// that many 32-bit vertex indices; planes are CPlane, one per polygon; boxes
// are given minimum first; matrices are row-vector CMat4.
// Calls come only from the user-interface thread, inside a view's drawing.

#include <cstdint>

#include "level/matrix.h"
#include "level/mesh_elements.h"
#include "level/plane.h"
#include "level/vec.h"

// SetRenderMode bits.
inline constexpr uint32_t kRenderWireframe = 0x1;
inline constexpr uint32_t kRenderFlat = 0x2;
inline constexpr uint32_t kRenderTextured = 0x4;

class IViewRenderer {
public:
    virtual ~IViewRenderer() = default;

    // 13: returns the previous mode word.
    virtual uint32_t SetRenderMode(uint32_t mode) = 0;
    // 17: indexCount is 3 per triangle.
    virtual void DrawTriangles(int vertexCount, int indexCount, const RenderVertex* vertices,
                               const uint16_t* indices) = 0;
    // 18: indexCount is 2 per edge.
    virtual void DrawEdges(int vertexCount, int indexCount, const RenderVertex* vertices,
                           const uint16_t* indices) = 0;
    // 19: textureRecords holds one packed record per polygon: texture handle
    // (0 = none), x offset, y offset, x scale, y scale, rotation, vertex count
    // (seven 32-bit words), then u, v (float) per polygon vertex.
    virtual void DrawTexturedPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                                      const int32_t* polygons, const CPlane* planes,
                                      const void* textureRecords) = 0;
    // 20
    virtual void DrawPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                              const int32_t* polygons, const CPlane* planes) = 0;
    // 23: box in the coordinates of the last matrix set; 0 means skip the object.
    virtual int IsBoxVisible(const CVec3& boxMin, const CVec3& boxMax) = 0;
    // 30: used by the draw calls that follow.
    virtual void SetWorldMatrix(const CMat4& matrix) = 0;
    // 40: the low byte is a palette index; returns the previous word.
    virtual uint32_t SetColor(uint32_t color) = 0;
    // 42: eight shade indices, or null before textured polygons. The result is
    // only used as the upper bytes of the next SetColor.
    virtual uint32_t SetFill(const uint8_t* shades) = 0;
    // 48
    virtual void DrawPoint(const CVec3& point, int size) = 0;
    // 49
    virtual void DrawLine(const CVec3& a, const CVec3& b) = 0;
    // 55: change 0 only reads; returns the view depth.
    virtual float ChangeViewDepth(float change) = 0;
};
