#pragma once
// The BYXBase renderer object. BYX_GetObject hands out a default object for a
// kind of view; it draws nothing itself but gives every view that installs it
// an object of the view's own (CreateViewInstance), because each view has
// its own camera, surface and depth buffer. A default object and the view
// objects made from it form a family that shares the notify callback (which
// the editor sets on the default after its views took their objects) and the
// textures (a handle the editor keeps is valid in every view of the family).
//
// Drawing: wireframe, flat polygons in the shade of their facing and textured
// polygons, edges, lines and points, with a depth buffer; the 2-D views in
// parallel projection, the 3-D view in perspective; a grid under the level.
// Colours are palette indices looked up in the working palette.
//
// A view object keeps one frame's picture on request (KeepScene) and starts
// later frames from it while nothing it was drawn from has changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "level/objects/view_renderer.h"
#include "plugins/byxbase/byx_textures.h"
#include "plugins/byxbase/grid.h"
#include "plugins/byxbase/kept_scene.h"
#include "plugins/byxbase/projection.h"
#include "plugins/byxbase/raster.h"
#include "plugins/byxbase/walk_trail.h"

namespace byx {

struct RendererFamily {
    RendererNotifyFn notify = nullptr;
    TextureStore textures;
    void* programInstance = nullptr;
};

class ByxRenderer final : public IViewRenderer {
public:
    // The depth the views show until they set one.
    static constexpr float kDefaultDepth = 16384.0f;
    static constexpr float kMaxDepth = 1000000.0f;

    // A default object with a family of its own.
    ByxRenderer();
    ~ByxRenderer() override = default;

    int CreateViewInstance(IViewRenderer** viewSlot, int mode) override;
    int SetInstance(void* programInstance) override;
    int Attach(RenderSurface* surface) override;
    void Present() override;
    void Activate(int active) override { active_ = active; }
    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    uint32_t SetRenderMode(uint32_t mode) override;
    int BeginScene(const CVec3& boxMin, const CVec3& boxMax) override;
    void EndScene() override;
    void DrawTriangles(int vertexCount, int indexCount, const RenderVertex* vertices,
                       const uint16_t* indices) override;
    void DrawEdges(int vertexCount, int indexCount, const RenderVertex* vertices,
                   const uint16_t* indices) override;
    void DrawTexturedPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                              const int32_t* polygons, const CPlane* planes,
                              const void* textureRecords) override;
    void DrawPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                      const int32_t* polygons, const CPlane* planes) override;
    int IsBoxVisible(const CVec3& boxMin, const CVec3& boxMax) override;
    void SetWorldMatrix(const CMat4& matrix) override;
    void SetZoom(float zoom) override;
    void SetCamera(const CVec3& eye, const CVec3& target, const CVec3& up) override;
    void SetPalette(const RenderPalette* palette) override;
    void SetGridColors(const EditorColor* rows) override;
    void SetBackColor(const EditorColor* row) override;
    uint32_t SetColor(uint32_t color) override;
    uint32_t SetFill(const uint8_t* shades) override;
    int CreateTexture(uint32_t* handle, const void* pixels, int reserved, int width, int height,
                      int bitsPerPixel) override;
    void ReleaseTexture(uint32_t* handle) override;
    void DrawPointAt(const CVec3& point, int size, const int32_t* screenXY) override;
    void DrawPoint(const CVec3& point, int size) override;
    void DrawLine(const CVec3& a, const CVec3& b) override;
    int Unproject(int x, int y, CLine3* ray, float* farDistance, float* nearDistance) override;
    int Project(const CVec3& point, int* x, int* y) override;
    int Properties(int query) override;
    float ChangeViewDepth(float change) override;
    float SetViewDepth(float depth) override;
    int SetGrid(int mode, float* size, int* hi, int* autoSize, int minPixels) override;
    void SetNotify(RendererNotifyFn notify) override;
    int KeepScene() override;
    int BeginKeptScene(const CVec3& boxMin, const CVec3& boxMax) override;
    void DropKeptScene() override;

private:
    // A view object of the family, with the default's current settings.
    ByxRenderer(const ByxRenderer& from, int mode);

    // The camera's viewport from the surface (or the client size without one)
    // and its projection settings.
    void UpdateCamera();
    // The current world matrix followed by the camera's view transform, as
    // one affine map from object coordinates to view points.
    struct ViewMap {
        ViewPoint origin;
        ViewPoint x, y, z;  // images of the unit axes
        ViewPoint Apply(V3 p) const {
            return ViewPoint{origin.x + p.x * x.x + p.y * y.x + p.z * z.x,
                             origin.y + p.x * x.y + p.y * y.y + p.z * z.y,
                             origin.z + p.x * x.z + p.y * y.z + p.z * z.z};
        }
    };
    ViewMap MakeViewMap() const;
    // MakeViewMap's map, kept until the world matrix or the camera changes
    // (a block's IsBoxVisible and its drawing share it).
    const ViewMap& CurrentViewMap();

    // What the frame about to be drawn is drawn from, the level aside.
    SceneBasis CurrentBasis() const;
    // The grid spacing of the frame to the editor.
    void NotifyGridSpacing(float spacing);

    // Pixels are written only between BeginScene and EndScene.
    bool Drawing() const { return inScene_ && raster_.Ready(); }
    uint32_t ColorOf(uint32_t word) const { return paletteRgb_[word & 0xFF]; }
    // 0 (facing the viewer) to 7 (edge on).
    int ShadeIndex(V3 worldNormal, V3 worldPoint) const;
    DepthRule SolidRule() const;
    DepthRule LineRule() const;

    void DrawWorldLine(V3 a, V3 b, uint32_t rgb);
    // A polygon of world points (u, v per vertex, or null) filled in the style.
    void FillPolygon(const V3* points, const float* uv, int count, const FillStyle& style);
    // The same with the points in view terms.
    void FillViewPolygon(const ViewPoint* views, const float* uv, int count, const FillStyle& style);
    // The triangles (0, i, i + 1) of a polygon in screen terms.
    void FillFan(const ScreenVertex* screens, int count, const FillStyle& style);
    // The polygon list, filled or outlined by the render mode.
    void DrawPolygonList(int vertexCount, int polygonCount, const RenderVertex* vertices,
                         const int32_t* polygons, const CPlane* planes, const uint8_t* records);

    std::shared_ptr<RendererFamily> family_;
    bool viewObject_ = false;
    int mode_ = kRendererMode2D;
    RenderSurface* surface_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int windowX_ = 0;
    int windowY_ = 0;
    int active_ = 0;
    uint32_t renderMode_ = kRenderWireframe;
    Camera camera_;
    float depth_ = kDefaultDepth;
    Matrix world_;
    uint32_t color_ = 0;
    uint8_t shades_[8] = {};
    bool hasShades_ = false;
    uint32_t paletteRgb_[256];  // working palette, 0x00RRGGBB
    uint32_t levelRgb_[256];    // level palette, for 8-bit textures
    uint32_t backRgb_ = 0;
    GridColors gridColors_;
    GridSettings grid_;
    Raster raster_;
    bool inScene_ = false;
    // A vertex of DrawEdges in view and screen terms; the pixel of a plain
    // end (inside the surface, within the shown depth, drawn without depth).
    struct EdgeVertex {
        ViewPoint view;
        ScreenVertex screen;
        int pixelX = 0;
        int pixelY = 0;
        bool inFront = false;
        bool plain = false;
    };
    // Scratch of DrawEdges, kept between calls.
    std::vector<EdgeVertex> edgeVertices_;
    // Scratch of the polygon fills: the vertices of a call in world and view
    // terms (valid where their stamp is the call's), a polygon's corners,
    // and the polygon cut at the near distance and on the screen.
    std::vector<uint32_t> vertexStamps_;
    uint32_t vertexStamp_ = 0;
    std::vector<V3> vertexWorlds_;
    std::vector<ViewPoint> vertexViews_;
    std::vector<ScreenVertex> vertexScreens_;  // of the vertices not in front of the near distance
    std::vector<V3> polygonWorlds_;
    std::vector<ViewPoint> polygonViews_;
    std::vector<float> polygonUv_;
    std::vector<ViewPoint> fillViews_;
    std::vector<ClipVertex> clipIn_;
    std::vector<ClipVertex> clipOut_;
    std::vector<ScreenVertex> fillScreens_;
    ViewMap map_;
    bool mapValid_ = false;
    WalkTrail trail_;
    bool trailing_ = false;  // a whole frame is drawn, whose walk is noted
    // The frame being drawn: what it was begun from.
    SceneBasis frameBasis_;
    float frameSpacing_ = 0.0f;
    KeptScene kept_;
    // The surface holds the kept picture but for the pixels written since
    // it was kept or restored (the raster's touched box).
    bool surfaceHoldsKept_ = false;
    // The pixels that changed since the last Present.
    PixelBox unpresented_;
};

}  // namespace byx
