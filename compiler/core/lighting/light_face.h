#pragma once
// The work object that lights one surface: its sample grid in texture space,
// the light every sample receives, and the lightmap blocks written from the
// sums (old lightmaps in lump 8, 24-bit blocks on the lightmap pages of lump
// 16). Flat surfaces use the plane normal; smooth-shaded surfaces (texinfo
// flag 0x4000) an interpolated normal per sample. The two instances are
// reused for every surface of the run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/core/lighting/lighting_state.h"

class LightGrid;
struct SurfaceRecord;

// Lightmap scale code of a sample spacing: 1, 2, 4, 8, 16 give 0 .. 4, any
// other spacing 4.
uint8_t LightmapScaleCode(int spacing);

class LightFace {
public:
    using Point = std::array<float, 3>;

    // A sample of the working grid.
    struct Sample {
        float point[3] = {0.0f, 0.0f, 0.0f};
        float t = 0.0f;
        float s = 0.0f;
        int32_t ok = 0;
    };

    LightFace() = default;
    virtual ~LightFace() = default;
    LightFace(const LightFace&) = delete;
    LightFace& operator=(const LightFace&) = delete;

    // BuildSamples (with flat for the flat kind), FixSamples, then the points.
    virtual void SampleGrid(int spacing) = 0;
    // Adds what the light gives every sample.
    virtual void AddLight(LightRecord& light) = 0;
    // Zeroes every field but the surface.
    virtual void Clear();

    // Points the work object at surface i (and sets its lightmap offset to -1,
    // as the surface has none until this pass gives it one).
    void Attach(int32_t surface);
    // Scale code, plane, centre, texture vectors, extents and the sample grid
    // at this spacing. A lightmap of more than 1296 samples (spacing 16) or
    // 65536 (other spacings) is the critical error "E023".
    void Setup(int32_t surface, int spacing);
    // World vectors of the texture axes in the face's plane; texture axes
    // along the face are the critical error "E021 - Invalid texture axis".
    void CalcFaceVectors();
    // Extents and lightmap size at the spacing; an axis of more than 17
    // samples (spacing 16) or 257 (others) prints W149 once a run and is
    // dropped (size 0, the surface falls back to texinfo 0).
    void CalcFaceExtents(int spacing);
    // The extents of surface i (whose record is given) at the spacing, and
    // whether each axis fits the limit (CalcFaceExtents' values, nothing set).
    struct Extents {
        float exactMin[2], exactMax[2];
        int32_t texMin[2], size[2];
        bool fits[2];
    };
    static Extents ExtentsOf(int32_t surfaceIndex, const SurfaceRecord& record, int spacing);
    // AddLight for every active light, in list order; with a grid of the
    // active lights, a flat face skips those that reach none of its samples.
    void GatherLights(const LightGrid* grid = nullptr);
    // Whether some active light reaches the point.
    static bool AnyLightVisible(const float point[3]);
    void BuildSamples(int spacing, bool flat);
    // Moves samples that no light can reach from the face's side (with -soft
    // only) to the nearest good sample they cannot see.
    void FixSamples();

    // Stores the lightmap of the pass: the old lightmap first, the page block
    // second. Unlit faces keep the shared dark lightmap (or, with
    // -litmapsonly, get none).
    void FinishLightFace(int spacing, bool secondPass);
    void AssignSharedDarkLightmap();
    void WriteOldLightmap();
    void WriteOldLightmapSoft();
    void WritePageLightmap();
    void WritePageLightmapSoft();
    // Surrounds the surface's page block with a one-texel border repeating
    // the nearest edge texel, corners included.
    void PadPageBorder();

    const std::vector<Sample>& Samples() const { return samples_; }

    SurfaceRecord* surface = nullptr;
    int32_t face = 0;
    float dist = 0.0f;  // as the face's front sees its plane
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float centre[3] = {0.0f, 0.0f, 0.0f};
    int32_t sampleCount = 0;
    std::vector<Point> points;
    float texOrigin[3] = {0.0f, 0.0f, 0.0f};  // texture (0, 0), one unit in front of the face
    float texAxes[2][3] = {};
    float texToWorld[2][3] = {};
    float exactMin[2] = {0.0f, 0.0f};
    float exactMax[2] = {0.0f, 0.0f};
    int32_t texMin[2] = {0, 0};
    int32_t size[2] = {0, 0};
    int32_t grid[2] = {0, 0};
    bool lit = false;
    bool fine = false;
    std::vector<Point> accumulated;  // red, green, blue sums per sample

protected:
    // Whether a light that reaches none of the samples may be skipped.
    virtual bool SkipsUnreachedLights() const { return false; }
    // Adds a sample's contribution; returns whether the sample's sums now
    // exceed 1.
    bool Accumulate(size_t sample, const float contribution[3]);
    // Zeroes the sums when no light has lit the face yet.
    void PrepareSums();
    // The sums of texel (x, y) as the writers convert them.
    int32_t ChannelValue(int32_t x, int32_t y, int channel, bool soft) const;

    std::vector<Sample> samples_;
};

class FlatLightFace : public LightFace {
public:
    void SampleGrid(int spacing) override;
    void AddLight(LightRecord& light) override;

protected:
    bool SkipsUnreachedLights() const override { return true; }
};

class SmoothLightFace : public LightFace {
public:
    void SampleGrid(int spacing) override;
    void AddLight(LightRecord& light) override;
};

// The work object for the surface's kind (flag 0x4000: smooth).
LightFace& LightFaceFor(int32_t texinfoFlags);
// A work object of its own for the surface's kind (surfaces lit at the same
// time on several workers).
std::unique_ptr<LightFace> NewLightFace(int32_t texinfoFlags);

// The byte offset of n bytes reserved in the old-lightmap space (each block
// starts at a multiple of 4); running past its 8 MB is the critical error
// "E041: Map size - lightmap space overrun!".
int32_t AllocLightmapSpace(size_t n);

// The gamma-corrected byte of a channel value: values above 255 take entry
// 255, negative ones entry 0.
uint8_t GammaOf(int32_t value);
