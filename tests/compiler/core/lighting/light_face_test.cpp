// The work object of one surface on surfaces built by hand (with no tree, so
// every line is clear): texture vectors, extents and lightmap sizes, the
// sample grid, the light a sample receives, and the value conversions and
// space the lightmap writers use.
#include "compiler/core/lighting/light_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/lighting/lighting_state.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/lighting_test_support.h"

namespace {

using lighting_test::LightingTest;

class LightFaceTest : public LightingTest {
protected:
    LightFaceTest() {
        gLevel.textures.FindOrAddTextureName("STONE");
        SetupLightingParameters();
    }

    // A floor on z = 0 from (0, 0) to (width, depth), facing up, with the
    // default texture axes (s along x, t along -y) and the offsets given.
    int32_t Floor(float width, float depth, float sOffset = 0, float tOffset = 0) {
        const float s[4] = {1, 0, 0, sOffset};
        const float t[4] = {0, -1, 0, tOffset};
        const int16_t texinfo = AddTexinfo(0, s, t);
        gLevel.textures.texinfos[static_cast<size_t>(texinfo)].texture = 0;
        return AddSurface({{0, 0, 0}, {0, depth, 0}, {width, depth, 0}, {width, 0, 0}}, AddPlane(0, 0, 1, 0),
                          texinfo);
    }

    static LightFace& Flat() { return LightFaceFor(0); }
};

TEST(LightmapScaleCode, SpacingsHaveTheirCodes) {
    const int spacings[] = {1, 2, 4, 8, 16, 3, 32};
    const uint8_t codes[] = {0, 1, 2, 3, 4, 4, 4};
    for (size_t i = 0; i < std::size(spacings); ++i) EXPECT_EQ(LightmapScaleCode(spacings[i]), codes[i]);
}

TEST_F(LightFaceTest, SizesCountTheSamplesAcrossTheFace) {
    gOptions.soft = false;
    const int32_t floor = Floor(256, 64);
    LightFace& face = Flat();
    face.Clear();
    face.Attach(floor);
    face.Setup(floor, 16);
    EXPECT_EQ(face.size[0], 17) << "0 .. 256 at spacing 16";
    EXPECT_EQ(face.size[1], 5) << "t runs from -64 to 0";
    EXPECT_EQ(face.texMin[0], 0);
    EXPECT_EQ(face.texMin[1], -4);
    EXPECT_FLOAT_EQ(face.exactMin[1], -64.0f);
    EXPECT_FLOAT_EQ(face.exactMax[0], 256.0f);
    EXPECT_EQ(face.sampleCount, 17 * 5);
    EXPECT_EQ(face.surface->lightmapScale, 4);
    EXPECT_EQ(face.surface->lightmapOffset, -1);
    EXPECT_EQ(capture_.text().find("W149"), std::string::npos);

    face.Clear();
    face.Setup(floor, 8);
    EXPECT_EQ(face.size[0], 33);
    EXPECT_EQ(face.surface->lightmapScale, 3);
}

TEST_F(LightFaceTest, AFaceWiderThanSeventeenSamplesIsDroppedWithOneWarning) {
    const int32_t wide = Floor(257, 64);
    const int32_t wider = Floor(400, 64);
    LightFace& face = Flat();
    for (int32_t s : {wide, wider}) {
        face.Clear();
        face.Setup(s, 16);
        EXPECT_EQ(face.size[0], 0);
        EXPECT_EQ(face.size[1], 5);
        EXPECT_EQ(face.sampleCount, 0);
        EXPECT_EQ(gLevel.geometry.surfaces[static_cast<size_t>(s)].texinfo, 0) << "falls back to texinfo 0";
    }
    const std::string log = capture_.text();
    const size_t first = log.find(" \nWARNING W149: \"STONE\" - invalid surface size\n");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("W149", first + 20), std::string::npos) << "once a run";
}

TEST_F(LightFaceTest, TooManySamplesAtTheFineSpacingStopTheStage) {
    const int32_t huge = Floor(2048, 2048);
    LightFace& face = Flat();
    face.Clear();
    EXPECT_EQ(CriticalMessageOf([&] { face.Setup(huge, 8); }), "E023") << "257 x 257 samples";
    const int32_t large = Floor(2040, 2040);
    face.Clear();
    face.Setup(large, 8);
    EXPECT_EQ(face.size[0] * face.size[1], 256 * 256);
}

TEST_F(LightFaceTest, TextureVectorsPutTheSamplesOneUnitInFrontOfTheFace) {
    gOptions.soft = false;
    const int32_t floor = Floor(64, 64, 8, 4);
    LightFace& face = Flat();
    face.Clear();
    face.Setup(floor, 16);
    const Texinfo& texinfo = gLevel.textures.texinfos[static_cast<size_t>(face.surface->texinfo)];
    ASSERT_GT(face.sampleCount, 0);
    for (int32_t i = 0; i < face.sampleCount; ++i) {
        const LightFace::Sample& sample = face.Samples()[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(sample.point[2], 1.0f);
        // The point's texture coordinates are the sample's.
        const float s = DotProduct(sample.point, texinfo.vecs[0]) + texinfo.vecs[0][3];
        const float t = DotProduct(sample.point, texinfo.vecs[1]) + texinfo.vecs[1][3];
        EXPECT_FLOAT_EQ(s, sample.s);
        EXPECT_FLOAT_EQ(t, sample.t);
        EXPECT_EQ(sample.ok, 1);
    }
    const LightFace::Sample& first = face.Samples()[0];
    EXPECT_FLOAT_EQ(first.s, 0.0f) << "texMin 0 (s from 8 to 72)";
    EXPECT_FLOAT_EQ(first.t, -64.0f) << "texMin -4 (t from -60 to 4)";

    // Axes that run along the face normal cannot map the face.
    const float s[4] = {1, 0, 0, 0};
    const float t[4] = {0, 0, 1, 0};
    const int16_t edgeOn = AddTexinfo(0, s, t);
    gLevel.geometry.surfaces[static_cast<size_t>(floor)].texinfo = edgeOn;
    face.Clear();
    EXPECT_EQ(CriticalMessageOf([&] { face.Setup(floor, 16); }), "E021 - Invalid texture axis");
}

TEST_F(LightFaceTest, SoftGridsPlaceFourSamplesAroundEveryTexel) {
    const int32_t floor = Floor(32, 32);
    LightFace& face = Flat();
    face.Clear();
    face.Setup(floor, 16);
    EXPECT_EQ(face.grid[0], 2 * face.size[0]);
    EXPECT_EQ(face.grid[1], 2 * face.size[1]);
    // Flat faces: half a spacing before and after each texel; the last of
    // one texel and the first of the next coincide.
    const float expected[] = {-8, 8, 8, 24, 24, 40};
    for (int32_t c = 0; c < face.grid[0]; ++c)
        EXPECT_FLOAT_EQ(face.Samples()[static_cast<size_t>(c)].s, expected[c]);

    // Smooth faces: -jitter units before and after.
    gOptions.jitter = 3;
    const float s[4] = {1, 0, 0, 0};
    const float t[4] = {0, -1, 0, 0};
    gLevel.geometry.surfaces[static_cast<size_t>(floor)].texinfo = AddTexinfo(kTexinfoSmooth, s, t);
    LightFace& smooth = LightFaceFor(kTexinfoSmooth);
    smooth.Clear();
    smooth.Setup(floor, 16);
    const float jittered[] = {-3, 3, 13, 19, 29, 35};
    for (int32_t c = 0; c < smooth.grid[0]; ++c)
        EXPECT_FLOAT_EQ(smooth.Samples()[static_cast<size_t>(c)].s, jittered[c]);
    for (const LightFace::Sample& sample : smooth.Samples())
        EXPECT_FLOAT_EQ(sample.point[2], 0.0f) << "on the face";
}

TEST_F(LightFaceTest, ALightInFrontAndInRangeLightsTheFace) {
    gOptions.soft = false;
    const int32_t floor = Floor(16, 16);
    LightFace& face = Flat();
    face.Clear();
    face.Setup(floor, 16);

    LightRecord light;
    // 100 above the first sample, at (0, 16, 1): t runs along -y from -16.
    light.position[0] = 0;
    light.position[1] = 16;
    light.position[2] = 101;
    light.range = 300;
    light.color[0] = light.color[1] = light.color[2] = 2.0f;
    face.AddLight(light);
    EXPECT_TRUE(face.lit);
    EXPECT_FALSE(face.fine);
    // (range - distance) x (lmambient + cos x (2 - lmambient)) x colour, with
    // cos 1 and lmambient 1.
    EXPECT_FLOAT_EQ(face.accumulated[0][0], 200.0f * 2.0f * 2.0f);

    // Behind the face, or beyond its range: nothing.
    struct Case {
        float z, range;
    };
    for (const Case& c : {Case{-50, 300}, Case{400, 300}, Case{0, 300}}) {
        face.Clear();
        face.Setup(floor, 16);
        light.position[2] = c.z;
        light.range = c.range;
        light.flags = 1;
        face.AddLight(light);
        EXPECT_FALSE(face.lit) << c.z;
        EXPECT_FALSE(face.fine) << c.z;
    }

    // A light asking for fine sampling marks the face.
    face.Clear();
    face.Setup(floor, 16);
    light.position[2] = 101;
    face.AddLight(light);
    EXPECT_TRUE(face.fine);
}

TEST_F(LightFaceTest, AmbientLightMakesEveryFaceALitFace) {
    gOptions.soft = false;
    gOptions.ambRgb[2] = 3.0f;  // 7.65 on the 0..255 scale: truncated the sum is 7, a third of it 2
    SetupLightingParameters();
    EXPECT_TRUE(gLighting.ambientPresent);
    gOptions.ambRgb[2] = 1.0f;  // 2.55: a third of 2 is 0
    SetupLightingParameters();
    EXPECT_FALSE(gLighting.ambientPresent);
    gOptions.ambRgb[2] = -10.0f;
    SetupLightingParameters();
    EXPECT_TRUE(gLighting.ambientPresent) << "negative ambient counts too";
}

TEST(GammaTable, EntriesFollowThePowerCurve) {
    const std::array<uint8_t, 256> linear = BuildGammaTable(1.0f);
    float a = 0.001f;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(linear[static_cast<size_t>(i)], std::min(255, static_cast<int>(255.0 * a))) << i;
        a += 1.0f / 255.0f;
    }
    const std::array<uint8_t, 256> table = BuildGammaTable(1.5f);
    EXPECT_EQ(table[0], static_cast<uint8_t>(255.0 * std::pow(0.001, 1.0 / 1.5)));
    EXPECT_EQ(table[255], 255);
    for (int i = 1; i < 256; ++i) EXPECT_GE(table[static_cast<size_t>(i)], table[static_cast<size_t>(i - 1)]);
    // Gamma 0: every entry clamps to 0 or 255, none is undefined.
    const std::array<uint8_t, 256> zero = BuildGammaTable(0.0f);
    EXPECT_EQ(zero[0], 0);
}

TEST_F(LightFaceTest, ChannelValuesOutsideTheTableTakeItsNearestEntry) {
    gLighting.gamma = BuildGammaTable(1.5f);
    EXPECT_EQ(GammaOf(10), gLighting.gamma[10]);
    for (int32_t v : {255, 256, 100000}) EXPECT_EQ(GammaOf(v), gLighting.gamma[255]) << v;
    // Negative light (negative ambient) is darkness, not full brightness.
    for (int32_t v : {0, -1, -25, std::numeric_limits<int32_t>::min()})
        EXPECT_EQ(GammaOf(v), gLighting.gamma[0]) << v;
    EXPECT_EQ(TruncateToInt32(2.9), 2);
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    EXPECT_EQ(TruncateToInt32(1e20), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncateToInt32(std::nan("")), std::numeric_limits<int32_t>::min());
}

TEST_F(LightFaceTest, OldLightmapBlocksStartAtMultiplesOfFour) {
    EXPECT_EQ(AllocLightmapSpace(3), 0);
    EXPECT_EQ(AllocLightmapSpace(5), 4);
    EXPECT_EQ(AllocLightmapSpace(0), 12);
    EXPECT_EQ(AllocLightmapSpace(1), 12);
    EXPECT_EQ(gLevel.textures.lightmapCount, 4);
    gLighting.cursor = kOldLightmapSpace - 6;
    EXPECT_EQ(AllocLightmapSpace(4), static_cast<int32_t>(kOldLightmapSpace - 4));
    EXPECT_EQ(CriticalMessageOf([] { AllocLightmapSpace(1); }), "E041: Map size - lightmap space overrun!");
}

}  // namespace
