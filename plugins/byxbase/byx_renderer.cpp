/*
 * Software renderer object that the editor drives through the IViewRenderer calls. It keeps a
 * camera, colours, grid settings and a world matrix, and projects the editor's triangle, edge and
 * polygon arrays into view and screen space before handing lines, fans and squares to raster_,
 * which draws into the attached surface. A frame runs BeginScene or BeginKeptScene, then draw
 * calls, then EndScene and Present. KeepScene saves the picture together with the basis it was
 * drawn under; BeginKeptScene restores it only when that basis still matches. Objects made by
 * CreateViewInstance share family_ (textures, notify callback, program instance) with their
 * source.
 */
#include "plugins/byxbase/byx_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "level/services/settings_records.h"
#include "plugins/byxbase/byx_config.h"

namespace byx {

namespace {

// A polygon with more vertices than this is taken for a damaged list.
constexpr int kMaxPolygonVertices = 4096;

// Bias that lets a line lie on the face it outlines.
constexpr float kLineBias = 0.5f;

V3 PositionOf(const RenderVertex& v) {
    return V3{v.pos.x, v.pos.y, v.pos.z};
}

// Fills a 256-entry table with grey 0x00RRGGBB values, entry i holding i in every channel (128
// becomes 0x808080); these stand until SetPalette supplies colours.
void GreyRamp(uint32_t (&rgb)[256]) {
    for (uint32_t i = 0; i < 256; ++i) rgb[i] = i << 16 | i << 8 | i;
}

// Packs an R, G, B byte triplet into 0x00RRGGBB, for example 255, 0, 16 into 0xFF0010.
uint32_t TripletRgb(const uint8_t* triplet) {
    return uint32_t(triplet[0]) << 16 | uint32_t(triplet[1]) << 8 | triplet[2];
}

// Words of a textured polygon record before its u, v pairs.
constexpr size_t kRecordHeaderWords = 7;

// Reads the word-th 32-bit word of a record through memcpy, which needs no alignment;
// DrawPolygonList takes the texture handle from word 0, the corner count from word 6 and the u, v
// floats from word 7 on.
int32_t RecordWord(const uint8_t* record, size_t word) {
    int32_t value = 0;
    std::memcpy(&value, record + 4 * word, 4);
    return value;
}

float RecordFloat(const uint8_t* record, size_t word) {
    float value = 0.0f;
    std::memcpy(&value, record + 4 * word, 4);
    return value;
}

}  // namespace

// The first object of a family creates the shared family state and starts both palettes as grey
// ramps.
ByxRenderer::ByxRenderer() : family_(std::make_shared<RendererFamily>()) {
    GreyRamp(paletteRgb_);
    GreyRamp(levelRgb_);
    camera_.SetDepth(depth_);
}

// Builds a view object that shares the family and copies the source's surface, sizes, camera,
// colours, shades, palettes and grid. It then picks the projection for mode. The kept picture,
// raster, world matrix and view map are not copied.
ByxRenderer::ByxRenderer(const ByxRenderer& from, int mode)
    : family_(from.family_),
      viewObject_(true),
      mode_(mode),
      surface_(from.surface_),
      clientWidth_(from.clientWidth_),
      clientHeight_(from.clientHeight_),
      windowX_(from.windowX_),
      windowY_(from.windowY_),
      active_(from.active_),
      renderMode_(from.renderMode_),
      camera_(from.camera_),
      depth_(from.depth_),
      color_(from.color_),
      hasShades_(from.hasShades_),
      backRgb_(from.backRgb_),
      gridColors_(from.gridColors_),
      grid_(from.grid_) {
    std::copy(std::begin(from.shades_), std::end(from.shades_), shades_);
    std::copy(std::begin(from.paletteRgb_), std::end(from.paletteRgb_), paletteRgb_);
    std::copy(std::begin(from.levelRgb_), std::end(from.levelRgb_), levelRgb_);
    camera_.SetPerspective(mode == kRendererMode3D);
}

int ByxRenderer::CreateViewInstance(IViewRenderer** viewSlot, int mode) {
    // Only the 3-D and 2-D modes are accepted; any other mode returns 0 and changes nothing.
    if (mode != kRendererMode3D && mode != kRendererMode2D) return 0;
    // A view object, or a call with no slot to fill, switches its own mode in place instead of
    // making a new object.
    if (viewObject_ || !viewSlot) {
        // A view object serves its own view.
        mode_ = mode;
        camera_.SetPerspective(mode == kRendererMode3D);
        // The cached view map depends on the projection, so it is rebuilt on its next use.
        mapValid_ = false;
        return 1;
    }
    auto* object = new (std::nothrow) ByxRenderer(*this, mode);
    // The nothrow new yields null when memory runs out, and the slot is then left untouched.
    if (!object) return 0;
    *viewSlot = object;
    // The surface is the view's; the default keeps no pointer into a view
    // that may close before it.
    surface_ = nullptr;
    return 1;
}

int ByxRenderer::SetInstance(void* programInstance) {
    family_->programInstance = programInstance;
    return 1;
}

// The raster is told to forget before the surface pointer changes, so nothing is carried over from
// the previous surface.
int ByxRenderer::Attach(RenderSurface* surface) {
    raster_.Forget();
    surface_ = surface;
    return 1;
}

// Finishes the raster's work first. When the host offers presentRect, only the box changed since
// the last Present is shown, clipped to the surface: a box spanning x 10..700 on a 640-wide
// surface is sent as x 10, width 630. Otherwise the whole surface goes through present.
void ByxRenderer::Present() {
    raster_.Finish();
    if (!surface_) return;
    const PixelBox box = unpresented_;
    // The box is emptied before presenting, so the next Present covers only what changes after
    // this one.
    unpresented_ = PixelBox();
    if (surface_->presentRect && !box.Empty()) {
        const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
        const int x1 = std::min(box.x1, surface_->width - 1), y1 = std::min(box.y1, surface_->height - 1);
        if (x1 >= x0 && y1 >= y0) surface_->presentRect(surface_->host, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        return;
    }
    if (surface_->present) surface_->present(surface_->host);
}

void ByxRenderer::Resize(int width, int height) {
    raster_.Forget();  // the view's pixels may have moved
    // Negative sizes are stored as 0.
    clientWidth_ = std::max(width, 0);
    clientHeight_ = std::max(height, 0);
}

void ByxRenderer::Move(int x, int y) {
    windowX_ = x;
    windowY_ = y;
}

uint32_t ByxRenderer::SetRenderMode(uint32_t mode) {
    const uint32_t previous = renderMode_;
    renderMode_ = mode;
    return previous;
}

// Prefers the attached surface's pixel size when it has pixels and a positive size, and otherwise
// uses the client size from Resize. It also refreshes the projection, the field of view from the
// shared config and the depth, so a config change takes effect on the next scene.
void ByxRenderer::UpdateCamera() {
    if (surface_ && surface_->pixels && surface_->width > 0 && surface_->height > 0)
        camera_.SetViewport(surface_->width, surface_->height);
    else
        camera_.SetViewport(clientWidth_, clientHeight_);
    camera_.SetPerspective(mode_ == kRendererMode3D);
    camera_.SetFieldOfView(float(CurrentConfig().fieldOfView));
    camera_.SetDepth(depth_);
    mapValid_ = false;
}

int ByxRenderer::BeginScene(const CVec3& boxMin, const CVec3& boxMax) {
    (void)boxMin;
    (void)boxMax;
    // Both flags are cleared first, so if setup fails below, no scene is open and the surface is
    // no longer counted as holding the kept picture.
    inScene_ = false;
    surfaceHoldsKept_ = false;
    // A full clear changes every pixel; this box of 1 << 20 = 1048576 pixels a side covers any
    // surface, and Present clips it to the surface.
    unpresented_.Add(0, 0, 1 << 20, 1 << 20);
    if (!raster_.Begin(surface_)) return 0;
    UpdateCamera();
    world_ = Matrix();
    mapValid_ = false;
    raster_.Clear(backRgb_);

    float spacing = 0.0f;
    if (camera_.Perspective())
        spacing = DrawGrid3D(raster_, camera_, grid_, gridColors_, LineRule());
    else
        spacing = DrawGrid2D(raster_, camera_, grid_, gridColors_);
    // The basis is taken after UpdateCamera and the grid, so KeepScene stores exactly what this
    // frame was drawn under.
    frameBasis_ = CurrentBasis();
    frameSpacing_ = spacing;
    NotifyGridSpacing(spacing);
    trail_.Begin();
    // While trailing_ is set, the draw calls and world matrices of this scene are passed to
    // trail_.
    trailing_ = true;
    inScene_ = true;
    return 1;
}

void ByxRenderer::NotifyGridSpacing(float spacing) {
    if (!family_->notify) return;
    // A spacing at or past the int32 range saturates to 2147483647 instead of overflowing the
    // conversion; smaller values truncate, so 64.7 becomes 64. The same value goes into both
    // slots.
    const int32_t value = spacing >= 2147483647.0f ? 2147483647 : int32_t(spacing);
    const int32_t data[2] = {value, value};
    family_->notify(kRendererNotifyGrid, data);
}

// Gathers everything the picture depends on: surface geometry, camera, render mode, grid, colours,
// palettes, config and texture generation. BeginKeptScene compares this with SameBasis to decide
// whether a kept picture still applies.
SceneBasis ByxRenderer::CurrentBasis() const {
    SceneBasis b;
    if (surface_) {
        b.pixels = surface_->pixels;
        b.width = surface_->width;
        b.height = surface_->height;
        b.pitch = surface_->pitch;
        b.bits = surface_->bitsPerPixel;
    }
    b.camera = camera_;
    b.renderMode = renderMode_;
    b.grid = grid_;
    b.gridColors = gridColors_;
    b.backRgb = backRgb_;
    std::copy(std::begin(paletteRgb_), std::end(paletteRgb_), b.paletteRgb);
    std::copy(std::begin(levelRgb_), std::end(levelRgb_), b.levelRgb);
    b.config = CurrentConfig();
    b.textureGeneration = family_->textures.Generation();
    return b;
}

int ByxRenderer::KeepScene() {
    // Works only while a scene is being drawn; otherwise it returns 0 and keeps nothing.
    if (!Drawing()) return 0;
    raster_.Keep(kept_.picture);
    kept_.basis = frameBasis_;
    kept_.gridSpacing = frameSpacing_;
    kept_.valid = true;
    // What is drawn from here on is all that differs from the kept picture.
    unpresented_.Add(raster_.Touched());
    raster_.ForgetTouched();
    surfaceHoldsKept_ = true;
    return 1;
}

int ByxRenderer::BeginKeptScene(const CVec3& boxMin, const CVec3& boxMax) {
    // The level's box does not enter the picture.
    (void)boxMin;
    (void)boxMax;
    inScene_ = false;
    // The few objects drawn over the picture are no walk to follow.
    trailing_ = false;
    // Returns 0 when nothing was kept or the raster cannot start; the kept picture itself stays
    // valid.
    if (!kept_.valid || !raster_.Begin(surface_)) return 0;
    UpdateCamera();
    const SceneBasis basis = CurrentBasis();
    // Any change to size, camera, mode, grid, colours, palettes, config or textures makes the kept
    // picture stale, and 0 is returned.
    if (!SameBasis(basis, kept_.basis)) return 0;
    // Only what was drawn over the kept picture since has to go; on the
    // screen it changes back as well.
    const PixelBox drawnOver = raster_.Touched();
    // When the surface still holds the kept picture, only the drawnOver box is copied back.
    // Otherwise null is passed and the whole picture is restored, so the whole surface is marked
    // for presenting.
    if (!raster_.Restore(kept_.picture, surfaceHoldsKept_ ? &drawnOver : nullptr)) return 0;
    unpresented_.Add(surfaceHoldsKept_ ? drawnOver : PixelBox{0, 0, basis.width - 1, basis.height - 1});
    surfaceHoldsKept_ = true;
    raster_.ForgetTouched();
    world_ = Matrix();
    mapValid_ = false;
    frameBasis_ = basis;
    // The grid is part of the kept picture and is not redrawn, so its stored spacing is reported
    // again.
    frameSpacing_ = kept_.gridSpacing;
    NotifyGridSpacing(frameSpacing_);
    inScene_ = true;
    return 1;
}

void ByxRenderer::DropKeptScene() {
    kept_.valid = false;
}

void ByxRenderer::EndScene() {
    raster_.Finish();
    // Only a scene that began successfully adds its touched pixels to the box Present will show.
    if (inScene_) unpresented_.Add(raster_.Touched());
    inScene_ = false;
}

// Filled faces both test and write depth, within the camera's near and far limits.
DepthRule ByxRenderer::SolidRule() const {
    DepthRule rule;
    rule.test = rule.write = true;
    rule.nearLimit = camera_.NearLimit();
    rule.farLimit = camera_.FarLimit();
    return rule;
}

// Wireframe draws every line whatever lies in front of it; lines and points
// over filled faces hide behind nearer faces.
DepthRule ByxRenderer::LineRule() const {
    DepthRule rule;
    rule.test = (renderMode_ & kRenderWireframe) == 0;
    rule.bias = kLineBias;
    rule.nearLimit = camera_.NearLimit();
    rule.farLimit = camera_.FarLimit();
    return rule;
}

// Picks one of eight shades from how squarely the face meets the line of sight: facing 1 (head on)
// gives 0, facing 0.5 gives int(4.0) = 4, and facing 0 (edge on) gives 8, clamped to 7. The
// absolute value shades both sides of a face alike. In perspective the sight line runs from the
// point to the eye; in parallel views it is the reverse of forward. Shading turned off or a
// zero-length vector gives 0.
int ByxRenderer::ShadeIndex(V3 worldNormal, V3 worldPoint) const {
    if (!CurrentConfig().shading) return 0;
    V3 toViewer = camera_.Perspective() ? camera_.Eye() - worldPoint : camera_.Forward() * -1.0f;
    if (!Normalize(worldNormal) || !Normalize(toViewer)) return 0;
    const float facing = std::fabs(Dot(worldNormal, toViewer));
    return std::clamp(int((1.0f - facing) * 8.0f), 0, 7);
}

void ByxRenderer::DrawWorldLine(V3 a, V3 b, uint32_t rgb) {
    ViewPoint va = camera_.ToView(a), vb = camera_.ToView(b);
    // Nothing is drawn when ClipSegment leaves no part of the segment to show.
    if (!camera_.ClipSegment(va, vb)) return;
    raster_.Line(camera_.ToScreenVertex(va), camera_.ToScreenVertex(vb), rgb, LineRule());
}

void ByxRenderer::FillPolygon(const V3* points, const float* uv, int count, const FillStyle& style) {
    if (count < 3) return;
    // The scratch vectors live in the object, so allocation happens only when a polygon larger
    // than any before it arrives.
    fillViews_.resize(size_t(count));
    for (int i = 0; i < count; ++i) fillViews_[size_t(i)] = camera_.ToView(points[i]);
    FillViewPolygon(fillViews_.data(), uv, count, style);
}

void ByxRenderer::FillViewPolygon(const ViewPoint* views, const float* uv, int count,
                                  const FillStyle& style) {
    if (count < 3) return;
    clipIn_.resize(size_t(count));
    // The clip output gets room for twice the input corners.
    clipOut_.resize(2 * size_t(count));
    for (int i = 0; i < count; ++i) {
        ClipVertex& in = clipIn_[size_t(i)];
        in.p = views[i];
        // Without uv, every corner's texture coordinates are 0.
        in.u = uv ? uv[2 * i] : 0.0f;
        in.v = uv ? uv[2 * i + 1] : 0.0f;
    }
    const int n = camera_.ClipPolygon(clipIn_.data(), count, clipOut_.data());
    // Fewer than 3 corners after clipping means nothing of the polygon is in view.
    if (n < 3) return;
    fillScreens_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const ClipVertex& out = clipOut_[size_t(i)];
        fillScreens_[size_t(i)] = camera_.ToScreenVertex(out.p, out.u, out.v);
    }
    FillFan(fillScreens_.data(), n, style);
}

void ByxRenderer::FillFan(const ScreenVertex* screens, int count, const FillStyle& style) {
    raster_.Fan(screens, count, style, SolidRule());
}

void ByxRenderer::DrawTriangles(int vertexCount, int indexCount, const RenderVertex* vertices,
                                const uint16_t* indices) {
    if (!Drawing() || !vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    // Sizes are passed to trail_ in bytes, each index taking 2.
    if (trailing_)
        trail_.Arrays(vertices, size_t(vertexCount) * sizeof(RenderVertex), indices, size_t(indexCount) * 2);
    // Lines are drawn when neither flat nor textured mode is on, or when wireframe mode is on,
    // whatever else is set.
    const bool wire =
        (renderMode_ & (kRenderFlat | kRenderTextured)) == 0 || (renderMode_ & kRenderWireframe);
    const uint32_t lineRgb = ColorOf(color_);
    // Indices are taken three at a time: one or two left over at the end are ignored, and a
    // triangle with an index past the vertex array is skipped.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        const V3 p[3] = {TransformPoint(world_, PositionOf(vertices[a])),
                         TransformPoint(world_, PositionOf(vertices[b])),
                         TransformPoint(world_, PositionOf(vertices[c]))};
        if (wire) {
            DrawWorldLine(p[0], p[1], lineRgb);
            DrawWorldLine(p[1], p[2], lineRgb);
            DrawWorldLine(p[2], p[0], lineRgb);
            continue;
        }
        const V3 normal = Cross(p[1] - p[0], p[2] - p[0]);
        const int shade = ShadeIndex(normal, p[0]);
        FillStyle style;
        // With an 8-entry shade table from SetFill, the shade picks a palette index; without one,
        // every face takes the current colour.
        style.rgb = hasShades_ ? paletteRgb_[shades_[shade]] : lineRgb;
        FillPolygon(p, nullptr, 3, style);
    }
}

void ByxRenderer::DrawEdges(int vertexCount, int indexCount, const RenderVertex* vertices,
                            const uint16_t* indices) {
    if (!Drawing() || !vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    if (trailing_)
        trail_.Arrays(vertices, size_t(vertexCount) * sizeof(RenderVertex), indices, size_t(indexCount) * 2);
    const uint32_t rgb = ColorOf(color_);
    const DepthRule rule = LineRule();
    // Every vertex is shared by several edges: each is taken to the screen
    // once. Only the vertices up to the highest index used are read.
    int used = 0;
    for (int i = 0; i + 1 < indexCount; i += 2) {
        const int high = std::max(indices[i], indices[i + 1]);
        if (high < vertexCount) used = std::max(used, high + 1);
    }
    edgeVertices_.resize(size_t(used));
    // The view map folds the world matrix into the camera, so each vertex costs a single Apply.
    const ViewMap& map = CurrentViewMap();
    const bool perspective = camera_.Perspective();
    const bool plainRule = !rule.test && !rule.write;
    // Keeps rounded pixels inside the surface: an sx up to width - 0.51 rounds to at most width -
    // 1, and one from -0.49 rounds to 0.
    const float right = float(raster_.Width()) - 0.51f, bottom = float(raster_.Height()) - 0.51f;
    for (int v = 0; v < used; ++v) {
        EdgeVertex& out = edgeVertices_[size_t(v)];
        out.view = map.Apply(PositionOf(vertices[v]));
        // In front of the near distance: edges between two such need no cut.
        out.inFront = !perspective || out.view.z >= Camera::kNear;
        out.plain = false;
        if (!out.inFront) continue;
        // Camera::ToScreenVertex, written field by field: a whole vertex
        // built aside and copied in stalls on the copy.
        float sx = 0.0f, sy = 0.0f;
        camera_.ToScreen(out.view, sx, sy);
        const float depth = out.view.z;
        out.screen.x = sx;
        out.screen.y = sy;
        out.screen.depth = depth;
        // In perspective w is 1 / depth, so depth 4 gives 0.25; in parallel views it is 1.
        out.screen.w = perspective ? 1.0f / depth : 1.0f;
        out.screen.u = 0.0f;
        out.screen.v = 0.0f;
        // An end Raster::PlainEnds takes (a NaN fails every comparison).
        out.plain = plainRule && sx >= -0.49f && sx <= right && sy >= -0.49f && sy <= bottom &&
                    depth >= rule.nearLimit && depth <= rule.farLimit;
        if (out.plain) {
            out.pixelX = int(sx + 0.5f);
            out.pixelY = int(sy + 0.5f);
        }
    }
    // Lines inside the surface and without depth go to the raster's batch,
    // where a line drawn twice (in the 2-D views the far side of a block
    // mostly lies on its near side) costs little.
    for (int i = 0; i + 1 < indexCount; i += 2) {
        const int a = indices[i], b = indices[i + 1];
        if (a >= vertexCount || b >= vertexCount) continue;
        const EdgeVertex& va = edgeVertices_[size_t(a)];
        const EdgeVertex& vb = edgeVertices_[size_t(b)];
        if (va.plain && vb.plain) {
            raster_.PlainLine(va.pixelX, va.pixelY, vb.pixelX, vb.pixelY, rgb);
            continue;
        }
        // When both ends were projected, the line is drawn with depth; otherwise the segment is
        // first cut by ClipSegment in view space.
        if (va.inFront && vb.inFront) {
            raster_.Line(va.screen, vb.screen, rgb, rule);
            continue;
        }
        ViewPoint ca = va.view, cb = vb.view;
        if (camera_.ClipSegment(ca, cb))
            raster_.Line(camera_.ToScreenVertex(ca), camera_.ToScreenVertex(cb), rgb, rule);
    }
}

void ByxRenderer::DrawPolygonList(int vertexCount, int polygonCount, const RenderVertex* vertices,
                                  const int32_t* polygons, const CPlane* planes, const uint8_t* records) {
    if (!Drawing() || !vertices || !polygons || vertexCount <= 0 || polygonCount <= 0) return;
    if (trailing_)
        trail_.Arrays(vertices, size_t(vertexCount) * sizeof(RenderVertex), planes,
                      planes ? size_t(polygonCount) * sizeof(CPlane) : 0);
    const bool wire =
        (renderMode_ & kRenderWireframe) || (renderMode_ & (kRenderFlat | kRenderTextured)) == 0;
    const bool textured = !wire && (renderMode_ & kRenderTextured) && records;
    const uint32_t baseRgb = ColorOf(color_);
    // Faces share their corners: each vertex is taken to the world and the
    // view once a call.
    if (++vertexStamp_ == 0) {
        std::fill(vertexStamps_.begin(), vertexStamps_.end(), 0u);
        vertexStamp_ = 1;
    }
    // The caches only grow; new entries get stamp 0, which never equals the current stamp.
    if (vertexStamps_.size() < size_t(vertexCount)) {
        vertexStamps_.resize(size_t(vertexCount), 0u);
        vertexWorlds_.resize(size_t(vertexCount));
        vertexViews_.resize(size_t(vertexCount));
        vertexScreens_.resize(size_t(vertexCount));
    }
    const bool perspective = camera_.Perspective();
    std::vector<V3>& points = polygonWorlds_;
    std::vector<ViewPoint>& views = polygonViews_;
    std::vector<float>& uv = polygonUv_;
    size_t at = 0;        // position in the polygon list
    size_t recordAt = 0;  // byte offset in the texture records
    for (int polygon = 0; polygon < polygonCount; ++polygon) {
        const int32_t n = polygons[at++];
        if (n < 0 || n > kMaxPolygonVertices) return;  // a damaged list: stop before reading past it
        const int32_t* indices = polygons + at;
        at += size_t(n);

        const uint8_t* record = nullptr;
        if (textured && records) {
            // Records follow one another, each with 7 header words and then 2 floats per corner: a
            // record with count 4 takes 4 * (7 + 8) = 60 bytes. A record whose count differs from
            // the polygon's corner count is stepped over, and the polygon is drawn untextured.
            const int32_t recordCount = RecordWord(records + recordAt, 6);
            if (recordCount < 0 || recordCount > kMaxPolygonVertices) {
                records = nullptr;  // the rest of the records cannot be trusted
            } else {
                record = recordCount == n ? records + recordAt : nullptr;
                recordAt += 4 * (kRecordHeaderWords + 2 * size_t(recordCount));
            }
        }

        points.clear();
        views.clear();
        // Polygons with fewer than 2 corners are skipped; a 2-corner polygon is drawn only in
        // wireframe, as its edge there and back.
        bool valid = n >= 2;
        bool inFront = true;  // no corner in front of the near distance: nothing to cut
        for (int i = 0; i < n && valid; ++i) {
            const int32_t index = indices[i];
            valid = index >= 0 && index < vertexCount;
            if (!valid) break;
            const size_t v = size_t(index);
            if (vertexStamps_[v] != vertexStamp_) {
                vertexStamps_[v] = vertexStamp_;
                vertexWorlds_[v] = TransformPoint(world_, PositionOf(vertices[index]));
                vertexViews_[v] = camera_.ToView(vertexWorlds_[v]);
                // Screen terms are computed only for corners at or past the near distance;
                // polygons with any other corner take the clipping path and never read them.
                if (!perspective || vertexViews_[v].z >= Camera::kNear)
                    vertexScreens_[v] = camera_.ToScreenVertex(vertexViews_[v]);
            }
            points.push_back(vertexWorlds_[v]);
            views.push_back(vertexViews_[v]);
            inFront = inFront && (!perspective || vertexViews_[v].z >= Camera::kNear);
        }
        if (!valid) continue;

        if (wire) {
            for (size_t i = 0; i < points.size(); ++i)
                DrawWorldLine(points[i], points[(i + 1) % points.size()], baseRgb);
            continue;
        }
        if (points.size() < 3) continue;

        V3 normal;
        // The plane normal supplied by the editor, turned by the world matrix, is preferred;
        // otherwise the normal comes from the first three corners.
        if (planes) {
            normal = TransformVector(world_, Make(planes[polygon].normal));
        } else {
            normal = Cross(points[1] - points[0], points[2] - points[0]);
        }
        const int shade = ShadeIndex(normal, points[0]);
        FillStyle style;
        // Word 0 of the record names the texture. A value of 0, or a handle missing from the
        // family's table, leaves the polygon flat-coloured.
        if (record && RecordWord(record, 0) != 0) {
            if (const Texture* texture = family_->textures.Find(uint32_t(RecordWord(record, 0)))) {
                style.texture = texture;
                style.indexRgb = levelRgb_;
                // Light runs from 1.0 at shade 0 down to 0.3 at shade 7.
                style.light = 1.0f - 0.1f * float(shade);
                uv.assign(size_t(2 * n), 0.0f);
                for (int i = 0; i < n; ++i) {
                    uv[size_t(2 * i)] = RecordFloat(record, kRecordHeaderWords + 2 * size_t(i));
                    uv[size_t(2 * i) + 1] = RecordFloat(record, kRecordHeaderWords + 2 * size_t(i) + 1);
                }
            }
        }
        if (!style.texture) style.rgb = hasShades_ ? paletteRgb_[shades_[shade]] : baseRgb;
        // With a corner in front of the near distance, the polygon is clipped in view space before
        // it is drawn.
        if (!inFront) {
            FillViewPolygon(views.data(), style.texture ? uv.data() : nullptr, int(views.size()), style);
            continue;
        }
        // As FillViewPolygon, which would keep every corner, with the
        // corners' screen terms of the call.
        fillScreens_.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            ScreenVertex& screen = fillScreens_[size_t(i)];
            // The cached screen terms are copied whole, and only u and v are set for this polygon.
            screen = vertexScreens_[size_t(indices[i])];
            screen.u = style.texture ? uv[size_t(2 * i)] : 0.0f;
            screen.v = style.texture ? uv[size_t(2 * i) + 1] : 0.0f;
        }
        FillFan(fillScreens_.data(), n, style);
    }
}

void ByxRenderer::DrawTexturedPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                                       const int32_t* polygons, const CPlane* planes,
                                       const void* textureRecords) {
    DrawPolygonList(vertexCount, polygonCount, vertices, polygons, planes,
                    static_cast<const uint8_t*>(textureRecords));
}

void ByxRenderer::DrawPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                               const int32_t* polygons, const CPlane* planes) {
    DrawPolygonList(vertexCount, polygonCount, vertices, polygons, planes, nullptr);
}

// Rebuilt lazily. The calls here that change the world matrix, camera, zoom, depth or projection
// all clear mapValid_.
const ByxRenderer::ViewMap& ByxRenderer::CurrentViewMap() {
    if (!mapValid_) {
        map_ = MakeViewMap();
        mapValid_ = true;
    }
    return map_;
}

// Folds the world matrix into the camera. The translation row passes through camera_.ToView as the
// origin, and each of the first three rows is expressed along the camera's right, down and forward
// axes, so a point p maps to origin + p.x * x + p.y * y + p.z * z.
ByxRenderer::ViewMap ByxRenderer::MakeViewMap() const {
    const V3 right = camera_.Right(), down = camera_.Down(), forward = camera_.Forward();
    const auto turn = [&](int row) {
        const V3 axis{world_.m[row][0], world_.m[row][1], world_.m[row][2]};
        return ViewPoint{Dot(axis, right), Dot(axis, down), Dot(axis, forward)};
    };
    ViewMap map;
    map.origin = camera_.ToView(V3{world_.m[3][0], world_.m[3][1], world_.m[3][2]});
    map.x = turn(0);
    map.y = turn(1);
    map.z = turn(2);
    return map;
}

int ByxRenderer::IsBoxVisible(const CVec3& boxMin, const CVec3& boxMax) {
    // Outside a scene every box counts as visible.
    if (!Drawing()) return 1;
    // Outside when all eight corners lie beyond one side of the shown space
    // (a few pixels wider, for the points drawn at the edges).
    constexpr float kMarginPixels = 8.0f;
    const ViewMap& map = CurrentViewMap();
    // The corners' view points as ViewMap::Apply gives them, its sums shared
    // between the corners that have them in common. Corner c takes boxMax
    // along x, y and z for its bits 1, 2 and 4.
    const float xs[2] = {boxMin.x, boxMax.x}, ys[2] = {boxMin.y, boxMax.y}, zs[2] = {boxMin.z, boxMax.z};
    float vx[8], vy[8], vz[8];
    for (int i = 0; i < 2; ++i) {
        const float ax = map.origin.x + xs[i] * map.x.x, ay = map.origin.y + xs[i] * map.x.y,
                    az = map.origin.z + xs[i] * map.x.z;
        for (int j = 0; j < 2; ++j) {
            const float bx = ax + ys[j] * map.y.x, by = ay + ys[j] * map.y.y, bz = az + ys[j] * map.y.z;
            for (int k = 0; k < 2; ++k) {
                // For example, corner 5 = 1 | 4 takes boxMax.x, boxMin.y and boxMax.z.
                const int corner = i | j << 1 | k << 2;
                vx[corner] = bx + zs[k] * map.z.x;
                vy[corner] = by + zs[k] * map.z.y;
                vz[corner] = bz + zs[k] * map.z.z;
            }
        }
    }
    bool outside[6] = {true, true, true, true, true, true};
    const float nearLimit = camera_.NearLimit(), farLimit = camera_.FarLimit();
    if (camera_.Perspective()) {
        const float f = camera_.Focal();
        // In perspective a corner lies past the left side when x < -tx * z, where tx is the centre
        // plus the margin over the focal length; comparing against z this way needs no division.
        const float tx = (camera_.CentreX() + kMarginPixels) / f,
                    ty = (camera_.CentreY() + kMarginPixels) / f;
        for (int c = 0; c < 8; ++c) {
            outside[0] &= vx[c] < -tx * vz[c];
            outside[1] &= vx[c] > tx * vz[c];
            outside[2] &= vy[c] < -ty * vz[c];
            outside[3] &= vy[c] > ty * vz[c];
        }
    } else {
        const float cx = camera_.CentreX(), cy = camera_.CentreY(), zoom = camera_.Zoom();
        const float right = float(camera_.Width()) + kMarginPixels,
                    bottom = float(camera_.Height()) + kMarginPixels;
        for (int c = 0; c < 8; ++c) {
            // Camera::ToScreen of the parallel projection.
            const float sx = cx + vx[c] * zoom, sy = cy + vy[c] * zoom;
            outside[0] &= sx < -kMarginPixels;
            outside[1] &= sx > right;
            outside[2] &= sy < -kMarginPixels;
            outside[3] &= sy > bottom;
        }
    }
    // The near and far limits are tested in both projections.
    for (int c = 0; c < 8; ++c) {
        outside[4] &= vz[c] < nearLimit;
        outside[5] &= vz[c] > farLimit;
    }
    // One side with every corner beyond it proves the box hidden. A box that straddles sides
    // without lying wholly beyond any single one still counts as visible.
    for (bool side : outside)
        if (side) return 0;
    return 1;
}

void ByxRenderer::SetWorldMatrix(const CMat4& matrix) {
    // The matrix goes to trail_ only during a scene that is being trailed.
    if (inScene_ && trailing_) trail_.Object(&matrix);
    world_ = Matrix::From(matrix);
    mapValid_ = false;
}

void ByxRenderer::SetZoom(float zoom) {
    camera_.SetZoom(zoom);
    mapValid_ = false;
}

void ByxRenderer::SetCamera(const CVec3& eye, const CVec3& target, const CVec3& up) {
    camera_.SetLookAt(Make(eye), Make(target), Make(up));
    mapValid_ = false;
}

void ByxRenderer::SetPalette(const RenderPalette* palette) {
    if (!palette) return;
    for (int i = 0; i < 256; ++i) {
        // Each palette holds 256 R, G, B triplets. The working palette feeds the flat shades, and
        // the level palette becomes the indexRgb of textured fills.
        paletteRgb_[i] = TripletRgb(palette->workingPalette + 3 * i);
        levelRgb_[i] = TripletRgb(palette->levelPalette + 3 * i);
    }
}

void ByxRenderer::SetGridColors(const EditorColor* rows) {
    if (!rows) return;
    // The first three rows are read as the minor, major and axis colours.
    gridColors_.minor = FromColorRef(uint32_t(rows[0].rgb));
    gridColors_.major = FromColorRef(uint32_t(rows[1].rgb));
    gridColors_.axes = FromColorRef(uint32_t(rows[2].rgb));
}

void ByxRenderer::SetBackColor(const EditorColor* row) {
    if (row) backRgb_ = FromColorRef(uint32_t(row->rgb));
}

uint32_t ByxRenderer::SetColor(uint32_t color) {
    const uint32_t previous = color_;
    color_ = color;
    return previous;
}

uint32_t ByxRenderer::SetFill(const uint8_t* shades) {
    hasShades_ = shades != nullptr;
    // Exactly 8 shade indices are copied, one for each value 0..7 that ShadeIndex returns; the
    // current colour is returned unchanged.
    if (shades) std::copy(shades, shades + 8, shades_);
    return color_;
}

int ByxRenderer::CreateTexture(uint32_t* handle, const void* pixels, int reserved, int width, int height,
                               int bitsPerPixel) {
    (void)reserved;
    if (!handle) return 0;
    *handle = family_->textures.Create(pixels, width, height, bitsPerPixel);
    // A handle of 0 means creation failed, and 0 is returned.
    return *handle != 0;
}

void ByxRenderer::ReleaseTexture(uint32_t* handle) {
    if (!handle) return;
    family_->textures.Release(*handle);
    *handle = 0;
}

void ByxRenderer::DrawPointAt(const CVec3& point, int size, const int32_t* screenXY) {
    if (!screenXY) {
        DrawPoint(point, size);
        return;
    }
    if (!Drawing()) return;
    // The caller projected the point already; it stays in front of everything.
    DepthRule rule;
    rule.nearLimit = -1e30f;
    raster_.Square(screenXY[0], screenXY[1], size, 0.0f, ColorOf(color_), rule);
}

void ByxRenderer::DrawPoint(const CVec3& point, int size) {
    if (!Drawing()) return;
    const ViewPoint v = camera_.ToView(TransformPoint(world_, Make(point)));
    float sx = 0.0f, sy = 0.0f;
    // Points that do not project, are not finite, or lie more than a million pixels away are
    // dropped, which keeps the int conversion in range.
    if (!camera_.ToScreen(v, sx, sy) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    if (std::fabs(sx) > 1e6f || std::fabs(sy) > 1e6f) return;
    raster_.Square(int(std::floor(sx + 0.5f)), int(std::floor(sy + 0.5f)), size, v.z, ColorOf(color_),
                   LineRule());
}

void ByxRenderer::DrawLine(const CVec3& a, const CVec3& b) {
    if (!Drawing()) return;
    DrawWorldLine(TransformPoint(world_, Make(a)), TransformPoint(world_, Make(b)), ColorOf(color_));
}

int ByxRenderer::Unproject(int x, int y, CLine3* ray, float* farDistance, float* nearDistance) {
    if (!ray) return 0;
    // The camera is refreshed first, since these calls may come between scenes after a resize or
    // camera change.
    UpdateCamera();
    if (camera_.Width() <= 0 || camera_.Height() <= 0) return 0;
    V3 origin, direction;
    float nearD = 0.0f, farD = 0.0f;
    camera_.Ray(float(x), float(y), origin, direction, nearD, farD);
    ray->point = CVec3(origin.x, origin.y, origin.z);
    ray->direction = CVec3(direction.x, direction.y, direction.z);
    if (farDistance) *farDistance = farD;
    if (nearDistance) *nearDistance = nearD;
    return 1;
}

int ByxRenderer::Project(const CVec3& point, int* x, int* y) {
    UpdateCamera();
    if (camera_.Width() <= 0 || camera_.Height() <= 0) return 0;
    float sx = 0.0f, sy = 0.0f;
    if (!camera_.ToScreen(camera_.ToView(Make(point)), sx, sy)) return 0;
    if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > 1e9f || std::fabs(sy) > 1e9f) return 0;
    const int px = int(std::floor(sx + 0.5f)), py = int(std::floor(sy + 0.5f));
    if (x) *x = px;
    if (y) *y = py;
    // Returns 1 only when the rounded pixel lies on the view, but x and y are written even when it
    // does not: a point at sx -3.2 writes -3 and returns 0.
    return px >= 0 && py >= 0 && px < camera_.Width() && py < camera_.Height();
}

int ByxRenderer::Properties(int query) {
    (void)query;
    return 0;  // no settings dialog
}

float ByxRenderer::ChangeViewDepth(float change) {
    // A non-finite change leaves the depth as it is; otherwise the sum is clamped to 1..kMaxDepth,
    // so depth 10 with change -20 gives 1.
    if (std::isfinite(change)) depth_ = std::clamp(depth_ + change, 1.0f, kMaxDepth);
    camera_.SetDepth(depth_);
    mapValid_ = false;
    return depth_;
}

float ByxRenderer::SetViewDepth(float depth) {
    // Zero, negative and non-finite depths are ignored, but the camera is still refreshed with the
    // current depth.
    if (std::isfinite(depth) && depth > 0.0f) depth_ = std::clamp(depth, 1.0f, kMaxDepth);
    camera_.SetDepth(depth_);
    mapValid_ = false;
    return depth_;
}

int ByxRenderer::SetGrid(int mode, float* size, int* hi, int* autoSize, int minPixels) {
    GridSettings next = grid_;
    next.mode = mode;
    if (size && std::isfinite(*size)) next.size = *size;
    if (hi) next.hi = *hi;
    if (autoSize) next.autoSize = *autoSize;
    next.minPixels = minPixels;
    // Returns 1 only when a setting actually changed; a null pointer keeps that setting's current
    // value.
    const bool changed = !(next == grid_);
    grid_ = next;
    return changed ? 1 : 0;
}

void ByxRenderer::SetNotify(RendererNotifyFn notify) {
    family_->notify = notify;
}

}  // namespace byx
