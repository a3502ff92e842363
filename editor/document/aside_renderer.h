#pragma once
// A renderer put in front of a view's renderer for the objects that a frame
// draws over the rest afterwards (the selection inside groups). It draws
// nothing. With the state passed on, the view's renderer is left as drawing
// the objects would have left it (matrix, colour, fill, mode), so that what
// follows them in the level draws the same either way; without it only the
// matrix goes on. Either way the renderer's visibility answers are passed
// back and noted in order: they decide how far the objects' drawing went.

#include <cstdint>
#include <vector>

#include "level/objects/view_renderer.h"

class AsideRenderer final : public IViewRenderer {
public:
    AsideRenderer(IViewRenderer& target, bool passState) : target_(target), passState_(passState) {}

    // The visibility answers given, in order.
    const std::vector<uint8_t>& Sight() const { return sight_; }

    uint32_t SetRenderMode(uint32_t mode) override { return passState_ ? target_.SetRenderMode(mode) : 0; }
    void DrawTriangles(int, int, const RenderVertex*, const uint16_t*) override {}
    void DrawEdges(int, int, const RenderVertex*, const uint16_t*) override {}
    void DrawTexturedPolygons(int, int, const RenderVertex*, const int32_t*, const CPlane*,
                              const void*) override {}
    void DrawPolygons(int, int, const RenderVertex*, const int32_t*, const CPlane*) override {}
    int IsBoxVisible(const CVec3& boxMin, const CVec3& boxMax) override {
        const int visible = target_.IsBoxVisible(boxMin, boxMax);
        sight_.push_back(visible ? 1 : 0);
        return visible;
    }
    void SetWorldMatrix(const CMat4& matrix) override { target_.SetWorldMatrix(matrix); }
    uint32_t SetColor(uint32_t color) override { return passState_ ? target_.SetColor(color) : 0; }
    uint32_t SetFill(const uint8_t* shades) override { return passState_ ? target_.SetFill(shades) : 0; }
    void DrawPoint(const CVec3&, int) override {}
    void DrawLine(const CVec3&, const CVec3&) override {}
    void DrawPointAt(const CVec3&, int, const int32_t*) override {}
    float ChangeViewDepth(float change) override { return target_.ChangeViewDepth(change); }

private:
    IViewRenderer& target_;
    bool passState_;
    std::vector<uint8_t> sight_;
};
