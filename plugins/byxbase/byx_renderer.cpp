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

void GreyRamp(uint32_t (&rgb)[256]) {
    for (uint32_t i = 0; i < 256; ++i) rgb[i] = i << 16 | i << 8 | i;
}

uint32_t TripletRgb(const uint8_t* triplet) {
    return uint32_t(triplet[0]) << 16 | uint32_t(triplet[1]) << 8 | triplet[2];
}

// Words of a textured polygon record before its u, v pairs.
constexpr size_t kRecordHeaderWords = 7;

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

ByxRenderer::ByxRenderer() : family_(std::make_shared<RendererFamily>()) {
    GreyRamp(paletteRgb_);
    GreyRamp(levelRgb_);
    camera_.SetDepth(depth_);
}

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
    if (mode != kRendererMode3D && mode != kRendererMode2D) return 0;
    if (viewObject_ || !viewSlot) {
        // A view object serves its own view.
        mode_ = mode;
        camera_.SetPerspective(mode == kRendererMode3D);
        mapValid_ = false;
        return 1;
    }
    auto* object = new (std::nothrow) ByxRenderer(*this, mode);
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

int ByxRenderer::Attach(RenderSurface* surface) {
    surface_ = surface;
    return 1;
}

void ByxRenderer::Present() {
    if (!surface_) return;
    const PixelBox box = unpresented_;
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
    inScene_ = false;
    surfaceHoldsKept_ = false;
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
    frameBasis_ = CurrentBasis();
    frameSpacing_ = spacing;
    NotifyGridSpacing(spacing);
    inScene_ = true;
    return 1;
}

void ByxRenderer::NotifyGridSpacing(float spacing) {
    if (!family_->notify) return;
    const int32_t value = spacing >= 2147483647.0f ? 2147483647 : int32_t(spacing);
    const int32_t data[2] = {value, value};
    family_->notify(kRendererNotifyGrid, data);
}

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
    if (!kept_.valid || !raster_.Begin(surface_)) return 0;
    UpdateCamera();
    const SceneBasis basis = CurrentBasis();
    if (!SameBasis(basis, kept_.basis)) return 0;
    // Only what was drawn over the kept picture since has to go; on the
    // screen it changes back as well.
    const PixelBox drawnOver = raster_.Touched();
    if (!raster_.Restore(kept_.picture, surfaceHoldsKept_ ? &drawnOver : nullptr)) return 0;
    unpresented_.Add(surfaceHoldsKept_ ? drawnOver : PixelBox{0, 0, basis.width - 1, basis.height - 1});
    surfaceHoldsKept_ = true;
    raster_.ForgetTouched();
    world_ = Matrix();
    mapValid_ = false;
    frameBasis_ = basis;
    frameSpacing_ = kept_.gridSpacing;
    NotifyGridSpacing(frameSpacing_);
    inScene_ = true;
    return 1;
}

void ByxRenderer::DropKeptScene() {
    kept_.valid = false;
}

void ByxRenderer::EndScene() {
    if (inScene_) unpresented_.Add(raster_.Touched());
    inScene_ = false;
}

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

int ByxRenderer::ShadeIndex(V3 worldNormal, V3 worldPoint) const {
    if (!CurrentConfig().shading) return 0;
    V3 toViewer = camera_.Perspective() ? camera_.Eye() - worldPoint : camera_.Forward() * -1.0f;
    if (!Normalize(worldNormal) || !Normalize(toViewer)) return 0;
    const float facing = std::fabs(Dot(worldNormal, toViewer));
    return std::clamp(int((1.0f - facing) * 8.0f), 0, 7);
}

void ByxRenderer::DrawWorldLine(V3 a, V3 b, uint32_t rgb) {
    ViewPoint va = camera_.ToView(a), vb = camera_.ToView(b);
    if (!camera_.ClipSegment(va, vb)) return;
    raster_.Line(camera_.ToScreenVertex(va), camera_.ToScreenVertex(vb), rgb, LineRule());
}

void ByxRenderer::FillPolygon(const V3* points, const float* uv, int count, const FillStyle& style) {
    if (count < 3) return;
    std::vector<ClipVertex> in(static_cast<size_t>(count)), out(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        in[size_t(i)].p = camera_.ToView(points[i]);
        if (uv) {
            in[size_t(i)].u = uv[2 * i];
            in[size_t(i)].v = uv[2 * i + 1];
        }
    }
    const int n = camera_.ClipPolygon(in.data(), count, out.data());
    if (n < 3) return;
    std::vector<ScreenVertex> screen(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        screen[size_t(i)] = camera_.ToScreenVertex(out[size_t(i)].p, out[size_t(i)].u, out[size_t(i)].v);
    const DepthRule rule = SolidRule();
    for (int i = 1; i + 1 < n; ++i)
        raster_.Triangle(screen[0], screen[size_t(i)], screen[size_t(i) + 1], style, rule);
}

void ByxRenderer::DrawTriangles(int vertexCount, int indexCount, const RenderVertex* vertices,
                                const uint16_t* indices) {
    if (!Drawing() || !vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    const bool wire =
        (renderMode_ & (kRenderFlat | kRenderTextured)) == 0 || (renderMode_ & kRenderWireframe);
    const uint32_t lineRgb = ColorOf(color_);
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
        style.rgb = hasShades_ ? paletteRgb_[shades_[shade]] : lineRgb;
        FillPolygon(p, nullptr, 3, style);
    }
}

void ByxRenderer::DrawEdges(int vertexCount, int indexCount, const RenderVertex* vertices,
                            const uint16_t* indices) {
    if (!Drawing() || !vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    const uint32_t rgb = ColorOf(color_);
    const DepthRule rule = LineRule();
    // Every vertex is shared by several edges: each is taken to the screen
    // once. Only the vertices up to the highest index used are read.
    int used = 0;
    for (int i = 0; i + 1 < indexCount; i += 2)
        if (indices[i] < vertexCount && indices[i + 1] < vertexCount)
            used = std::max({used, indices[i] + 1, indices[i + 1] + 1});
    edgeViews_.resize(size_t(used));
    edgeScreens_.resize(size_t(used));
    edgeInFront_.resize(size_t(used));
    const ViewMap& map = CurrentViewMap();
    for (int v = 0; v < used; ++v) {
        const ViewPoint view = map.Apply(PositionOf(vertices[v]));
        edgeViews_[size_t(v)] = view;
        // In front of the near distance: edges between two such need no cut.
        edgeInFront_[size_t(v)] = !camera_.Perspective() || view.z >= Camera::kNear;
        if (edgeInFront_[size_t(v)]) edgeScreens_[size_t(v)] = camera_.ToScreenVertex(view);
    }
    // Lines of one call share their colour and, drawn without depth, leave
    // the same pixels however often they are drawn: a line with the same end
    // pixels as one drawn before is skipped (in the 2-D views the far side of
    // a block mostly lies on its near side).
    drawnLines_.Reset(indexCount / 2);
    for (int i = 0; i + 1 < indexCount; i += 2) {
        const int a = indices[i], b = indices[i + 1];
        if (a >= vertexCount || b >= vertexCount) continue;
        if (edgeInFront_[size_t(a)] && edgeInFront_[size_t(b)]) {
            int ends[4];
            if (raster_.PlainEnds(edgeScreens_[size_t(a)], edgeScreens_[size_t(b)], rule, ends)) {
                if (drawnLines_.Insert(ends)) raster_.PlainLine(ends[0], ends[1], ends[2], ends[3], rgb);
            } else {
                raster_.Line(edgeScreens_[size_t(a)], edgeScreens_[size_t(b)], rgb, rule);
            }
            continue;
        }
        ViewPoint va = edgeViews_[size_t(a)], vb = edgeViews_[size_t(b)];
        if (camera_.ClipSegment(va, vb))
            raster_.Line(camera_.ToScreenVertex(va), camera_.ToScreenVertex(vb), rgb, rule);
    }
}

void ByxRenderer::DrawPolygonList(int vertexCount, int polygonCount, const RenderVertex* vertices,
                                  const int32_t* polygons, const CPlane* planes, const uint8_t* records) {
    if (!Drawing() || !vertices || !polygons || vertexCount <= 0 || polygonCount <= 0) return;
    const bool wire =
        (renderMode_ & kRenderWireframe) || (renderMode_ & (kRenderFlat | kRenderTextured)) == 0;
    const bool textured = !wire && (renderMode_ & kRenderTextured) && records;
    const uint32_t baseRgb = ColorOf(color_);
    std::vector<V3> points;
    std::vector<float> uv;
    size_t at = 0;        // position in the polygon list
    size_t recordAt = 0;  // byte offset in the texture records
    for (int polygon = 0; polygon < polygonCount; ++polygon) {
        const int32_t n = polygons[at++];
        if (n < 0 || n > kMaxPolygonVertices) return;  // a damaged list: stop before reading past it
        const int32_t* indices = polygons + at;
        at += size_t(n);

        const uint8_t* record = nullptr;
        if (textured && records) {
            const int32_t recordCount = RecordWord(records + recordAt, 6);
            if (recordCount < 0 || recordCount > kMaxPolygonVertices) {
                records = nullptr;  // the rest of the records cannot be trusted
            } else {
                record = recordCount == n ? records + recordAt : nullptr;
                recordAt += 4 * (kRecordHeaderWords + 2 * size_t(recordCount));
            }
        }

        points.clear();
        bool valid = n >= 2;
        for (int i = 0; i < n && valid; ++i) {
            const int32_t index = indices[i];
            valid = index >= 0 && index < vertexCount;
            if (valid) points.push_back(TransformPoint(world_, PositionOf(vertices[index])));
        }
        if (!valid) continue;

        if (wire) {
            for (size_t i = 0; i < points.size(); ++i)
                DrawWorldLine(points[i], points[(i + 1) % points.size()], baseRgb);
            continue;
        }
        if (points.size() < 3) continue;

        V3 normal;
        if (planes) {
            normal = TransformVector(world_, Make(planes[polygon].normal));
        } else {
            normal = Cross(points[1] - points[0], points[2] - points[0]);
        }
        const int shade = ShadeIndex(normal, points[0]);
        FillStyle style;
        if (record && RecordWord(record, 0) != 0) {
            if (const Texture* texture = family_->textures.Find(uint32_t(RecordWord(record, 0)))) {
                style.texture = texture;
                style.indexRgb = levelRgb_;
                style.light = 1.0f - 0.1f * float(shade);
                uv.assign(size_t(2 * n), 0.0f);
                for (int i = 0; i < n; ++i) {
                    uv[size_t(2 * i)] = RecordFloat(record, kRecordHeaderWords + 2 * size_t(i));
                    uv[size_t(2 * i) + 1] = RecordFloat(record, kRecordHeaderWords + 2 * size_t(i) + 1);
                }
            }
        }
        if (!style.texture) style.rgb = hasShades_ ? paletteRgb_[shades_[shade]] : baseRgb;
        FillPolygon(points.data(), style.texture ? uv.data() : nullptr, int(points.size()), style);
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

const ByxRenderer::ViewMap& ByxRenderer::CurrentViewMap() {
    if (!mapValid_) {
        map_ = MakeViewMap();
        mapValid_ = true;
    }
    return map_;
}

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
    if (!Drawing()) return 1;
    // Outside when all eight corners lie beyond one side of the shown space
    // (a few pixels wider, for the points drawn at the edges).
    constexpr float kMarginPixels = 8.0f;
    const float w = float(camera_.Width()), h = float(camera_.Height());
    int outside[6] = {0, 0, 0, 0, 0, 0};
    const ViewMap& map = CurrentViewMap();
    for (int corner = 0; corner < 8; ++corner) {
        const V3 local{corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
                       corner & 4 ? boxMax.z : boxMin.z};
        const ViewPoint v = map.Apply(local);
        if (camera_.Perspective()) {
            const float f = camera_.Focal();
            const float tx = (camera_.CentreX() + kMarginPixels) / f,
                        ty = (camera_.CentreY() + kMarginPixels) / f;
            outside[0] += v.x < -tx * v.z;
            outside[1] += v.x > tx * v.z;
            outside[2] += v.y < -ty * v.z;
            outside[3] += v.y > ty * v.z;
        } else {
            float sx = 0.0f, sy = 0.0f;
            camera_.ToScreen(v, sx, sy);
            outside[0] += sx < -kMarginPixels;
            outside[1] += sx > w + kMarginPixels;
            outside[2] += sy < -kMarginPixels;
            outside[3] += sy > h + kMarginPixels;
        }
        outside[4] += v.z < camera_.NearLimit();
        outside[5] += v.z > camera_.FarLimit();
    }
    for (int side : outside)
        if (side == 8) return 0;
    return 1;
}

void ByxRenderer::SetWorldMatrix(const CMat4& matrix) {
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
        paletteRgb_[i] = TripletRgb(palette->workingPalette + 3 * i);
        levelRgb_[i] = TripletRgb(palette->levelPalette + 3 * i);
    }
}

void ByxRenderer::SetGridColors(const EditorColor* rows) {
    if (!rows) return;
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
    if (shades) std::copy(shades, shades + 8, shades_);
    return color_;
}

int ByxRenderer::CreateTexture(uint32_t* handle, const void* pixels, int reserved, int width, int height,
                               int bitsPerPixel) {
    (void)reserved;
    if (!handle) return 0;
    *handle = family_->textures.Create(pixels, width, height, bitsPerPixel);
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
    return px >= 0 && py >= 0 && px < camera_.Width() && py < camera_.Height();
}

int ByxRenderer::Properties(int query) {
    (void)query;
    return 0;  // no settings dialog
}

float ByxRenderer::ChangeViewDepth(float change) {
    if (std::isfinite(change)) depth_ = std::clamp(depth_ + change, 1.0f, kMaxDepth);
    camera_.SetDepth(depth_);
    mapValid_ = false;
    return depth_;
}

float ByxRenderer::SetViewDepth(float depth) {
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
    const bool changed = !(next == grid_);
    grid_ = next;
    return changed ? 1 : 0;
}

void ByxRenderer::SetNotify(RendererNotifyFn notify) {
    family_->notify = notify;
}

}  // namespace byx
