/*
 * Prepares one surface for lighting and adds the lights to it. Setup fills the plane, centre,
 * texture-to-world vectors and extents from the level data; then the kind's SampleGrid builds the
 * sample grid with BuildSamples and FixSamples and copies out its points. GatherLights hands a
 * copy of each active light (for a flat face with a grid, only those near its samples) to the
 * kind's AddLight, which adds colour per sample into accumulated and sets lit and fine. The
 * instances from LightFaceFor keep their state between surfaces, so Setup must run before lights
 * are added; the surface record's scale, lightmap offset and texinfo are written along the way.
 */
#include "compiler/core/lighting/light_face.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/face_center.h"
#include "compiler/core/lighting/face_polygon.h"
#include "compiler/core/lighting/light_grid.h"
#include "compiler/core/lighting/phong.h"
#include "compiler/core/lighting/trace_tree.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/run/options.h"

namespace {

// Tolerance per coordinate for treating two points as one, so that a repeated point reuses the
// previous trace result instead of tracing again.
constexpr float kSamePoint = 0.001f;
// Only a spacing of exactly 16 uses the coarse limits below; every other spacing uses the fine
// ones.
constexpr int kCoarseSpacing = 16;
// Largest lightmap axis and area at the coarse spacing, and at the others.
constexpr int32_t kCoarseAxisLimit = 17;
constexpr int32_t kFineAxisLimit = 257;
constexpr int32_t kCoarseAreaLimit = 1296;
constexpr int32_t kFineAreaLimit = 65536;

// One object per kind, handed out by LightFaceFor and reused for every surface, so it must not
// serve two surfaces at once.
FlatLightFace gFlatFace;
SmoothLightFace gSmoothFace;

// A box test, not a distance: (0,0,0) and (0.001,0.001,0.001) match although about 0.0017 apart.
bool SamePoint(const float a[3], const float b[3]) {
    return std::fabs(a[0] - b[0]) <= kSamePoint && std::fabs(a[1] - b[1]) <= kSamePoint &&
           std::fabs(a[2] - b[2]) <= kSamePoint;
}

void Copy(const float from[3], float to[3]) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The name of a texture for messages: the name table of this run, or, when
// the level was read without its source, the name its entry in the texture
// lump carries.
std::string TextureName(int32_t texture) {
    const TextureComponent& textures = gLevel.textures;
    std::string name = textures.TextureNameAt(texture);
    if (!name.empty() || texture < 0) return name;
    // Fallback: entry n of the lump's offset table is the int32 at byte 4 + 4n and gives where the
    // name starts.
    const std::vector<uint8_t>& lump = textures.textureLump;
    // Example: texture 2 reads bytes 12 to 15, so the lump needs at least 16 bytes; a shorter lump
    // or an index past the count gives the empty name.
    if (texture >= textures.TextureLumpCount() || lump.size() < 8 + 4 * static_cast<size_t>(texture))
        return name;
    const int32_t offset = LoadI32(lump.data() + 4 + 4 * static_cast<size_t>(texture));
    // The name may fill all kTextureNameLength bytes without a zero byte; strnlen stops at that
    // length.
    if (offset < 0 || static_cast<size_t>(offset) + kTextureNameLength > lump.size()) return name;
    const char* text = reinterpret_cast<const char*>(lump.data() + offset);
    return std::string(text, strnlen(text, kTextureNameLength));
}

const Texinfo& TexinfoOf(const SurfaceRecord& surface) {
    // at() throws std::out_of_range for a texinfo index outside the table.
    return gLevel.textures.texinfos.at(static_cast<size_t>(surface.texinfo));
}

}  // namespace

// 16 has no case of its own and reaches the default code 4, as any unlisted spacing such as 3
// does.
uint8_t LightmapScaleCode(int spacing) {
    switch (spacing) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        default:
            return 4;
    }
}

LightFace& LightFaceFor(int32_t texinfoFlags) {
    if (texinfoFlags & kTexinfoSmooth) return gSmoothFace;
    return gFlatFace;
}

std::unique_ptr<LightFace> NewLightFace(int32_t texinfoFlags) {
    if (texinfoFlags & kTexinfoSmooth) return std::make_unique<SmoothLightFace>();
    return std::make_unique<FlatLightFace>();
}

void LightFace::Clear() {
    // The surface pointer is held across the reset; the vectors are cleared, not freed, so the
    // next surface reuses their capacity.
    SurfaceRecord* kept = surface;
    face = 0;
    dist = 0.0f;
    std::fill(std::begin(normal), std::end(normal), 0.0f);
    std::fill(std::begin(centre), std::end(centre), 0.0f);
    sampleCount = 0;
    points.clear();
    std::fill(std::begin(texOrigin), std::end(texOrigin), 0.0f);
    std::memset(texAxes, 0, sizeof texAxes);
    std::memset(texToWorld, 0, sizeof texToWorld);
    exactMin[0] = exactMin[1] = exactMax[0] = exactMax[1] = 0.0f;
    texMin[0] = texMin[1] = size[0] = size[1] = grid[0] = grid[1] = 0;
    lit = false;
    fine = false;
    accumulated.clear();
    samples_.clear();
    surface = kept;
}

void LightFace::Attach(int32_t index) {
    // at() throws for an index outside the surface list.
    surface = &gLevel.geometry.surfaces.at(static_cast<size_t>(index));
    surface->lightmapOffset = -1;
}

void LightFace::Setup(int32_t index, int spacing) {
    surface = &gLevel.geometry.surfaces.at(static_cast<size_t>(index));
    surface->lightmapScale = LightmapScaleCode(spacing);
    face = index;
    // Order matters: CalcFaceVectors needs normal and dist, CalcFaceExtents needs face and
    // surface, and SampleGrid needs all of these plus centre.
    const Plane plane = SurfacePlane(index);
    Copy(plane.normal, normal);
    dist = plane.dist;
    FaceCenter(index, centre);
    CalcFaceVectors();
    CalcFaceExtents(spacing);
    // Checked before the grid is sampled: the result is the same, without
    // sampling a grid that is refused.
    const int32_t limit = spacing == kCoarseSpacing ? kCoarseAreaLimit : kFineAreaLimit;
    // The product is taken in 64 bits. Example at spacing 8: 257 by 256 is 65792 samples, over the
    // limit. An axis CalcFaceExtents dropped has size 0, so the area is 0 and passes.
    if (static_cast<int64_t>(size[0]) * size[1] > limit) CriticalError("E023");
    SampleGrid(spacing);
    // One zeroed sum per sample, sized after sampling because soft sampling doubles each axis.
    accumulated.assign(static_cast<size_t>(sampleCount), Point{0.0f, 0.0f, 0.0f});
}

void LightFace::CalcFaceVectors() {
    const Texinfo& texinfo = TexinfoOf(*surface);
    for (int i = 0; i < 2; ++i) Copy(texinfo.vecs[i], texAxes[i]);

    float texNormal[3];
    // Operands in this order: axes (1,0,0) and (0,-1,0) give (0,0,1), the normal of a floor.
    CrossProduct(texAxes[1], texAxes[0], texNormal);
    VecNormalize(texNormal);
    // The cosine between texture normal and face normal; if negative, both it and texNormal are
    // flipped so the divisions below use a positive value.
    float distScale = DotProduct(texNormal, normal);
    // Not-a-number axes are as unusable as axes along the face.
    if (!(std::fabs(distScale) > 0.0f)) CriticalError("E021 - Invalid texture axis");
    if (distScale < 0.0f) {
        distScale = -distScale;
        VecNegate(texNormal);
    }
    for (int i = 0; i < 2; ++i) {
        // Subtracting texNormal times d removes the axis's part along the face normal, since
        // dot(result, normal) = dot(axis, normal) - d * distScale = 0. Dividing by the squared
        // length makes one step along texToWorld[i] change texture coordinate i by exactly one.
        // Example: axis (0.5,0,0) on a floor gives (2,0,0), two world units per texture unit.
        const float d = DotProduct(texAxes[i], normal) / distScale;
        const float length2 = DotProduct(texAxes[i], texAxes[i]);
        for (int axis = 0; axis < 3; ++axis)
            texToWorld[i][axis] = (texAxes[i][axis] - texNormal[axis] * d) / length2;
    }
    // Minus each offset times its world vector: for perpendicular axes this point has texture
    // coordinates (0, 0).
    for (int axis = 0; axis < 3; ++axis)
        texOrigin[axis] =
            -texinfo.vecs[0][3] * texToWorld[0][axis] - texinfo.vecs[1][3] * texToWorld[1][axis];
    // Moved along texNormal, which is perpendicular to both axes and so keeps the texture
    // coordinates, until dot(texOrigin, normal) equals dist + 1; each unit along texNormal changes
    // that dot by distScale, hence the division.
    const float d = (DotProduct(texOrigin, normal) - dist - 1.0f) / distScale;
    for (int axis = 0; axis < 3; ++axis) texOrigin[axis] -= texNormal[axis] * d;
}

LightFace::Extents LightFace::ExtentsOf(int32_t surfaceIndex, const SurfaceRecord& record, int spacing) {
    const Texinfo& texinfo = TexinfoOf(record);
    Extents extents;
    float* mins = extents.exactMin;
    float* maxs = extents.exactMax;
    for (int i = 0; i < 2; ++i) {
        // With no corners these sentinels remain, low exceeds high and the size comes out below 1.
        mins[i] = 9999999.0f;
        maxs[i] = -9999999.0f;
    }
    for (const auto& corner : SurfaceCorners(surfaceIndex)) {
        for (int i = 0; i < 2; ++i) {
            const float* axis = texinfo.vecs[i];
            const float value = corner[0] * axis[0] + corner[1] * axis[1] + corner[2] * axis[2] + axis[3];
            mins[i] = std::min(mins[i], value);
            maxs[i] = std::max(maxs[i], value);
        }
    }
    const int32_t axisLimit = spacing == kCoarseSpacing ? kCoarseAxisLimit : kFineAxisLimit;
    const float step = static_cast<float>(spacing);
    for (int i = 0; i < 2; ++i) {
        // Example at spacing 16 with s from 10 to 70: low 0, high 5, texMin 0, size 6, one more
        // than the span because both ends get a sample.
        const float low = std::floor(mins[i] / step);
        const float high = std::ceil(maxs[i] / step);
        extents.texMin[i] = TruncateToInt32(low);
        extents.size[i] = TruncateToInt32(1.0f + high - low);
        // A size below 1 (no corners, or extents that do not fit) is as
        // unusable as one too large.
        extents.fits[i] = extents.size[i] >= 1 && extents.size[i] <= axisLimit;
    }
    return extents;
}

void LightFace::CalcFaceExtents(int spacing) {
    const Extents extents = ExtentsOf(face, *surface, spacing);
    for (int i = 0; i < 2; ++i) {
        exactMin[i] = extents.exactMin[i];
        exactMax[i] = extents.exactMax[i];
        texMin[i] = extents.texMin[i];
        size[i] = extents.size[i];
        if (extents.fits[i]) continue;
        // Once a run, in surface order: decided when the surface's turn comes
        // (at once, unless the surfaces are lit on several workers).
        if (DeferredLog::FirstInRecording(&gLighting.sizeWarned)) {
            DeferredLog::InOrder([name = TextureName(TexinfoOf(*surface).texture)] {
                if (gLighting.sizeWarned) return;
                gLighting.sizeWarned = true;
                Warning("W149", " \nWARNING W149: \"%s\" - invalid surface size\n", name.c_str());
            });
        }
        // Size 0 empties the sample grid, so the surface gets no samples.
        size[i] = 0;
        surface->texinfo = 0;
    }
}

void LightFace::GatherLights(const LightGrid* grid) {
    std::vector<LightRecord>& lights = ActiveLights();
    // The sun moves with each sample: it is moved on a copy, so that faces
    // lit at the same time do not share it.
    auto add = [this](const LightRecord& light) {
        LightRecord copy = light;
        AddLight(copy);
    };
    // Smooth faces and empty grids use every light; the box below reads points[0], so it needs at
    // least one sample.
    if (!grid || !SkipsUnreachedLights() || sampleCount <= 0) {
        for (const LightRecord& light : lights) add(light);
        return;
    }
    float mins[3], maxs[3];
    for (int a = 0; a < 3; ++a) mins[a] = maxs[a] = points[0][static_cast<size_t>(a)];
    for (size_t i = 1; i < static_cast<size_t>(sampleCount); ++i) {
        for (int a = 0; a < 3; ++a) {
            mins[a] = std::min(mins[a], points[i][static_cast<size_t>(a)]);
            maxs[a] = std::max(maxs[a], points[i][static_cast<size_t>(a)]);
        }
    }
    std::vector<int32_t> near;
    grid->LightsNear(mins, maxs, &near);
    // The indices LightsNear fills are taken as positions in the active list.
    for (int32_t i : near) add(lights[static_cast<size_t>(i)]);
}

bool LightFace::AnyLightVisible(const float point[3]) {
    for (const LightRecord& light : ActiveLights()) {
        float from[3];
        // A sun is traced from the point plus sunOffset, any other light from its position; a
        // result other than -1 counts as reaching.
        if (light.sun) {
            for (int axis = 0; axis < 3; ++axis) from[axis] = point[axis] + gLighting.sunOffset[axis];
        } else {
            Copy(light.position, from);
        }
        if (TraceLight(from, point) != -1.0f) return true;
    }
    return false;
}

void LightFace::BuildSamples(int spacing, bool flat) {
    const bool soft = gOptions.soft;
    grid[0] = size[0];
    grid[1] = size[1];
    // 64 bits: the corner of a face far out in texture space must not
    // overflow.
    int64_t s0 = static_cast<int64_t>(spacing) * texMin[0];
    int64_t t0 = static_cast<int64_t>(spacing) * texMin[1];
    if (soft) {
        grid[0] *= 2;
        grid[1] *= 2;
        if (flat) {
            s0 -= spacing / 2;
            t0 -= spacing / 2;
        }
    }
    const bool centreInSolid = PointInSolid(centre);
    const Plane plane = SurfacePlane(face);
    const int64_t jitter = gOptions.jitter;

    samples_.assign(static_cast<size_t>(grid[0]) * static_cast<size_t>(grid[1]), Sample{});
    bool havePrevious = false;
    float previous[3] = {0.0f, 0.0f, 0.0f};
    int32_t previousOk = 0;
    auto coordinate = [&](int32_t index, int64_t origin) -> float {
        if (!soft) return static_cast<float>(index * static_cast<int64_t>(spacing) + origin);
        // Flat soft example: spacing 16 and texMin 2 give s0 = 24, and indices 0 to 4 give 24, 40,
        // 40, 56, 56; the repeats are caught by SamePoint below.
        if (flat) return static_cast<float>(((index + 1) / 2) * static_cast<int64_t>(spacing) + origin);
        // Smooth soft: each pair straddles a grid point, index 2 at s0 + 16 - jitter and index 3
        // at s0 + 16 + jitter.
        return static_cast<float>((index / 2) * static_cast<int64_t>(spacing) + origin +
                                  ((index & 1) ? jitter : -jitter));
    };
    size_t i = 0;
    for (int32_t r = 0; r < grid[1]; ++r) {
        for (int32_t c = 0; c < grid[0]; ++c, ++i) {
            Sample& sample = samples_[i];
            sample.t = coordinate(r, t0);
            sample.s = coordinate(c, s0);
            for (int axis = 0; axis < 3; ++axis)
                sample.point[axis] =
                    texOrigin[axis] + sample.s * texToWorld[0][axis] + sample.t * texToWorld[1][axis];
            if (!soft) {
                sample.ok = 1;
                continue;
            }
            // Smooth samples are dropped onto the plane itself; flat samples stay one unit in
            // front, where texOrigin put them.
            if (!flat) ProjectOntoPlane(plane, sample.point, sample.point);
            // Only the previous sample in row order is remembered; a repeat of it takes its
            // verdict without tracing.
            if (havePrevious && SamePoint(sample.point, previous)) {
                sample.ok = previousOk;
                continue;
            }
            havePrevious = true;
            Copy(sample.point, previous);
            // A sample the centre sees is good. Otherwise it must lie within the exact extents, be
            // reached by some light and lie inside the face, tested in that order and stopping at
            // the first false. With the centre in solid no centre trace is tried.
            if (!centreInSolid && TraceLight(centre, sample.point) != -1.0f) {
                sample.ok = 1;
            } else {
                sample.ok = sample.s >= exactMin[0] && sample.s <= exactMax[0] && sample.t >= exactMin[1] &&
                            sample.t <= exactMax[1] && AnyLightVisible(sample.point) &&
                            PointInFace(sample.point, face);
            }
            previousOk = sample.ok;
        }
    }
}

void LightFace::FixSamples() {
    const int32_t width = grid[0];
    const int32_t height = grid[1];
    const size_t count = samples_.size();
    // Without a good sample no search can succeed.
    if (std::none_of(samples_.begin(), samples_.end(), [](const Sample& s) { return s.ok != 0; })) return;

    bool haveBad = false;
    float lastBad[3] = {0.0f, 0.0f, 0.0f};
    float lastReplacement[3] = {0.0f, 0.0f, 0.0f};
    std::vector<uint8_t> cells(count);
    std::deque<std::pair<int32_t, int32_t>> queue;
    // Cells outside the grid are clamped for the distance only and then skipped below.
    auto pointAt = [&](int32_t c, int32_t r) -> const float* {
        c = std::clamp(c, 0, width - 1);
        r = std::clamp(r, 0, height - 1);
        return samples_[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)].point;
    };
    auto centreDistance = [&](const float* p) {
        const float d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        return VecLength(d);
    };

    for (size_t i = 0; i < count; ++i) {
        Sample& sample = samples_[i];
        if (sample.ok) continue;
        // A later bad sample at the last searched point takes that search's result without a new
        // search and is marked ok; when that search moved nothing, it keeps its own point.
        if (haveBad && SamePoint(sample.point, lastBad)) {
            Copy(lastReplacement, sample.point);
            sample.ok = 1;
            continue;
        }
        haveBad = true;
        Copy(sample.point, lastBad);
        Copy(sample.point, lastReplacement);

        // Rebuilt for every bad sample: 2 for good (including samples fixed earlier in this pass),
        // 0 for unvisited, 1 for queued.
        for (size_t k = 0; k < count; ++k) cells[k] = samples_[k].ok ? 2 : 0;
        cells[i] = 1;
        queue.clear();
        queue.emplace_back(static_cast<int32_t>(i % static_cast<size_t>(width)),
                           static_cast<int32_t>(i / static_cast<size_t>(width)));
        int64_t found = -1;
        // Breadth-first over the eight neighbours, each cell's neighbours tried nearest to the
        // centre first (stable_sort keeps the listed order for ties); the first good cell met ends
        // the search.
        while (!queue.empty() && found < 0) {
            const auto [c, r] = queue.front();
            queue.pop_front();
            struct Neighbour {
                int32_t c, r;
                float distance;
            };
            Neighbour around[8] = {{c - 1, r - 1, 0}, {c, r - 1, 0},    {c + 1, r - 1, 0},
                                   {c - 1, r, 0},     {c + 1, r, 0},    {c - 1, r + 1, 0},
                                   {c, r + 1, 0},     {c + 1, r + 1, 0}};
            for (Neighbour& n : around) n.distance = centreDistance(pointAt(n.c, n.r));
            std::stable_sort(std::begin(around), std::end(around),
                             [](const Neighbour& a, const Neighbour& b) { return a.distance < b.distance; });
            for (const Neighbour& n : around) {
                if (n.c < 0 || n.r < 0 || n.c >= width || n.r >= height) continue;
                const size_t cell =
                    static_cast<size_t>(n.r) * static_cast<size_t>(width) + static_cast<size_t>(n.c);
                if (cells[cell] == 2) {
                    found = static_cast<int64_t>(cell);
                    break;
                }
                if (cells[cell] == 0) {
                    cells[cell] = 1;
                    queue.emplace_back(n.c, n.r);
                }
            }
        }
        if (found < 0) continue;
        const float* good = samples_[static_cast<size_t>(found)].point;
        // Only a good sample the bad one cannot see (trace -1) is taken; if the trace gets
        // through, the sample stays bad.
        if (TraceLight(good, sample.point) == -1.0f) {
            float moved[3];
            Copy(good, moved);
            Copy(moved, sample.point);
            sample.ok = 1;
            Copy(moved, lastReplacement);
        }
    }
}

void FlatLightFace::SampleGrid(int spacing) {
    BuildSamples(spacing, true);
    FixSamples();
    // Every sample becomes a point, good or not; sampleCount counts the doubled soft grid.
    points.resize(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i)
        points[i] = {samples_[i].point[0], samples_[i].point[1], samples_[i].point[2]};
    sampleCount = grid[0] * grid[1];
}

void SmoothLightFace::SampleGrid(int spacing) {
    BuildSamples(spacing, false);
    FixSamples();
    points.resize(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i)
        points[i] = {samples_[i].point[0], samples_[i].point[1], samples_[i].point[2]};
    sampleCount = grid[0] * grid[1];
}

void LightFace::PrepareSums() {
    // Once lit, the sums carry across lights; sums left by a light that did not set lit are zeroed
    // by the next light's call.
    if (!lit) std::fill(accumulated.begin(), accumulated.end(), Point{0.0f, 0.0f, 0.0f});
}

bool LightFace::Accumulate(size_t sample, const float contribution[3]) {
    Point& sums = accumulated[sample];
    for (int c = 0; c < 3; ++c) sums[c] += contribution[c];
    // Example: sums (0.4, 0.4, 0.3) total 1.1, so true.
    return sums[0] + sums[1] + sums[2] > 1.0f;
}

namespace {

// What TraceLight gives for the line from the light to the point where the
// light can reach the point; a point at or beyond the light's range gets its
// distance, which adds nothing, without the trace.
float DistanceOrTrace(const LightRecord& light, const float point[3]) {
    const float d[3] = {point[0] - light.position[0], point[1] - light.position[1],
                        point[2] - light.position[2]};
    const float straight = VecLength(d);
    // Also true for a not-a-number length; callers drop any length at or beyond the range.
    if (!(straight < light.range)) return straight;
    return TraceLight(light.position, point);
}

// The light a sample receives from light at `from` over a line of length
// dist, with the cosine of its angle to the normal and the angle term.
void Contribution(const LightRecord& light, float dist, float cosang, float out[3]) {
    // Example: lmAmbient 0.5 and cosang 1 give k = 2; range 300 at distance 100 gives 400 times
    // the colour. At cosang 0, k is the ambient alone.
    const float k = gLighting.lmAmbient + cosang * (2.0f - gLighting.lmAmbient);
    for (int c = 0; c < 3; ++c) out[c] = (light.range - dist) * k * light.color[c];
}

}  // namespace

void FlatLightFace::AddLight(LightRecord& light) {
    // For a sun the plane test uses the offset itself as the position; each sample then moves the
    // position, which is why the light is taken by reference and GatherLights passes copies.
    if (light.sun) Copy(gLighting.sunOffset, light.position);
    const float d = DotProduct(light.position, normal) - dist;
    // Only lights strictly in front of the plane and within range pass; not-a-number fails.
    if (!(d > 0.0f && d <= light.range)) return;
    PrepareSums();

    bool litFace = false;
    bool havePrevious = false;
    float previous[3] = {0.0f, 0.0f, 0.0f};
    float previousContribution[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < static_cast<size_t>(sampleCount); ++i) {
        const float* point = points[i].data();
        float contribution[3] = {0.0f, 0.0f, 0.0f};
        if (havePrevious && SamePoint(point, previous)) {
            Copy(previousContribution, contribution);
        } else {
            havePrevious = true;
            Copy(point, previous);
            if (light.sun)
                for (int axis = 0; axis < 3; ++axis)
                    light.position[axis] = point[axis] + gLighting.sunOffset[axis];
            const float lineLength = DistanceOrTrace(light, point);
            if (!(lineLength < 0.0f || lineLength >= light.range)) {
                float direction[3] = {light.position[0] - point[0], light.position[1] - point[1],
                                      light.position[2] - point[2]};
                VecNormalize(direction);
                const float cosang = DotProduct(direction, normal);
                // Light arriving from behind (negative cosine) adds nothing.
                if (!(cosang < 0.0f)) Contribution(light, lineLength, cosang, contribution);
            }
            Copy(contribution, previousContribution);
        }
        // Not-a-number light values add nothing.
        if (!(contribution[0] + contribution[1] + contribution[2] > 0.0f)) continue;
        if (Accumulate(i, contribution)) litFace = true;
    }
    // fine comes only from a light that pushed some sample over 1; with ambient present the face
    // counts as lit even when none did.
    if (litFace && (light.flags & kLightFineSampling)) fine = true;
    if (litFace || gLighting.ambientPresent) lit = true;
}

void SmoothLightFace::AddLight(LightRecord& light) {
    if (light.sun) Copy(gLighting.sunOffset, light.position);
    const float d = DotProduct(light.position, normal) - dist;
    // Only an upper bound, 1.5 times the range, so lights behind the plane pass too; the
    // per-sample normal decides.
    if (!(d <= light.range * 1.5f)) return;
    PrepareSums();

    bool litFace = false;
    bool havePrevious = false;
    float previous[3] = {0.0f, 0.0f, 0.0f};
    float previousContribution[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < static_cast<size_t>(sampleCount); ++i) {
        const float* point = points[i].data();
        float contribution[3] = {0.0f, 0.0f, 0.0f};
        if (havePrevious && SamePoint(point, previous)) {
            Copy(previousContribution, contribution);
        } else {
            havePrevious = true;
            Copy(point, previous);
            float sampleNormal[3];
            float moved[3];
            // The point and normal from PhongNormal replace the grid point and plane normal for
            // the trace and the angle.
            PhongNormal(face, point, sampleNormal, moved);
            if (light.sun)
                for (int axis = 0; axis < 3; ++axis)
                    light.position[axis] = moved[axis] + gLighting.sunOffset[axis];
            const float lineLength = DistanceOrTrace(light, moved);
            if (!(lineLength < 0.0f || lineLength >= light.range)) {
                float direction[3] = {light.position[0] - moved[0], light.position[1] - moved[1],
                                      light.position[2] - moved[2]};
                VecNormalize(direction);
                const float cosang = DotProduct(direction, sampleNormal);
                // Down to -0.5 is allowed: with lmAmbient 0.5, cosang -0.5 gives k = 0.5 - 0.75 =
                // -0.25, a negative contribution that the check below drops.
                if (!(cosang < -0.5f)) Contribution(light, lineLength, cosang, contribution);
            }
            Copy(contribution, previousContribution);
        }
        if (!(contribution[0] + contribution[1] + contribution[2] > 0.0f)) continue;
        if (Accumulate(i, contribution)) litFace = true;
    }
    if (litFace && (light.flags & kLightFineSampling)) fine = true;
    if (litFace || gLighting.ambientPresent) lit = true;
}
