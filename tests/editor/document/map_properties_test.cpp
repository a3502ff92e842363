// The level-wide values of the document and their free functions.

#include "editor/document/map_properties.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/editor/document/doc_test_support.h"

namespace {

class MapPropertiesTest : public doc_test::DocTest {};

// A fresh document starts with nexus 30, sun azimuth 0 and elevation 60, every colour 0, and no
// palette name (a null pointer, not an empty string).
TEST_F(MapPropertiesTest, AFreshDocumentHasTheDefaults) {
    CZIVDoc doc;
    EXPECT_EQ(GetNexus(), 30);
    EXPECT_EQ(GetSunAzimuth(), 0.0f);
    EXPECT_EQ(GetSunElevation(), 60.0f);
    EXPECT_EQ(GetSunColor(), 0u);
    EXPECT_EQ(GetAmbientColor(), 0u);
    for (int fog = 0; fog < 4; ++fog) EXPECT_EQ(GetFogColor(fog), 0u);
    EXPECT_EQ(GetPaletteFileName(), nullptr);
}

// Azimuth is truncated toward zero and then folded into 0..359: -725 becomes -725 + 720 = -5, then
// 355; 370.9 becomes 370, then 10; 359.99 becomes 359. Elevation is truncated and clamped to
// 0..90: 45.7 gives 45, 120 gives 90 and -0.5 gives 0. Each setter returns the value it stored.
TEST_F(MapPropertiesTest, AnglesAreTruncatedFoldedAndClamped) {
    CZIVDoc doc;
    const struct {
        float in, azimuth;
    } azimuths[] = {{-725.0f, 355.0f}, {370.9f, 10.0f}, {-30.0f, 330.0f}, {359.99f, 359.0f}, {-360.0f, 0.0f}};
    for (const auto& c : azimuths) {
        EXPECT_EQ(SetSunAzimuth(c.in), c.azimuth) << c.in;
        EXPECT_EQ(GetSunAzimuth(), c.azimuth) << c.in;
    }
    const struct {
        float in, elevation;
    } elevations[] = {{90.9f, 90.0f}, {-12.0f, 0.0f}, {45.7f, 45.0f}, {-0.5f, 0.0f}, {120.0f, 90.0f}};
    for (const auto& c : elevations) EXPECT_EQ(SetSunElevation(c.in), c.elevation) << c.in;
    // SetNexus returns what it stored, so -7 comes back with no range applied.
    EXPECT_EQ(SetNexus(-7), -7) << "the nexus is stored unchecked";
}

// Values beyond what an integer holds are brought into range before they
// are converted (the conversion itself would be undefined).
TEST_F(MapPropertiesTest, NaNAndHugeAnglesComeIntoRange) {
    CZIVDoc doc;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // In these cases the azimuth is the float's exact value modulo 360. For example, 3e9 = 8333333
    // · 360 + 120, and 2147483648 (one past the largest int) leaves 128. Negative inputs fold
    // upward, so -3e9 gives 240 and -1e20 gives 88. Elevation only clamps, so any large positive
    // value gives 90 and any large negative one gives 0. NaN gives 0 for both, and infinity gives
    // azimuth 0.
    const struct {
        float in, azimuth, elevation;
    } cases[] = {
        {nan, 0.0f, 0.0f},     {inf, 0.0f, 90.0f},    {-inf, 0.0f, 0.0f},    {1e20f, 272.0f, 90.0f},
        {-1e20f, 88.0f, 0.0f}, {3e9f, 120.0f, 90.0f}, {-3e9f, 240.0f, 0.0f}, {2147483648.0f, 128.0f, 90.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetSunAzimuth(c.in), c.azimuth) << c.in;
        EXPECT_EQ(SetSunElevation(c.in), c.elevation) << c.in;
    }
}

// Colours pack red into the low byte, green into the next and blue into the third. Each channel
// keeps only its low byte, so 0x101 counts as 1, and (9, 8, 7) packs to 0x070809. The Ref setters
// take an already packed value and lose its top byte.
TEST_F(MapPropertiesTest, ColoursArePackedRedLow) {
    CZIVDoc doc;
    SetFogColorRef(1, 0xAB123456);
    EXPECT_EQ(GetFogColor(1), 0x00123456u) << "the top byte is dropped";
    // The outputs start at -1 so the check shows that GetSunColor really wrote them.
    int r = -1, g = -1, b = -1;
    SetSunColor(0x101, 2, 3);
    EXPECT_EQ(GetSunColor(&r, &g, &b), 0x030201u) << "each channel keeps its low byte";
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    SetAmbientColorRef(0x00FF0000);
    EXPECT_EQ(GetAmbientColor(), 0x00FF0000u);
    SetFogColor(3, 9, 8, 7);
    EXPECT_EQ(GetFogColor(3), 0x070809u);
}

// Only fog indexes 0 to 3 exist. Setters ignore 4 and -1, and getters return 0 for them without
// writing to the output channels, which keep their 77s.
TEST_F(MapPropertiesTest, BadFogIndexesTouchNothing) {
    CZIVDoc doc;
    SetFogColor(4, 1, 2, 3);
    SetFogColorRef(-1, 0x010203);
    for (int fog = 0; fog < 4; ++fog) EXPECT_EQ(GetFogColor(fog), 0u);
    int r = 77, g = 77, b = 77;
    EXPECT_EQ(GetFogColor(4, &r, &g, &b), 0u);
    EXPECT_EQ(GetFogColor(-1, &r, &g, &b), 0u);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(g, 77);
    EXPECT_EQ(b, 77);
}

// No CZIVDoc exists in this test. Setters return 0, and getters return 0 rather than the defaults
// a fresh document shows.
TEST_F(MapPropertiesTest, WithoutADocumentNothingHappens) {
    ASSERT_EQ(theDocument, nullptr);
    EXPECT_EQ(SetNexus(5), 0);
    EXPECT_EQ(SetSunAzimuth(90.0f), 0.0f);
    EXPECT_EQ(SetSunElevation(30.0f), 0.0f);
    SetSunColor(1, 2, 3);
    SetFogColor(0, 1, 2, 3);
    EXPECT_EQ(GetNexus(), 0);
    EXPECT_EQ(GetSunColor(), 0u);
    EXPECT_EQ(GetFogColor(0), 0u);
}

}  // namespace
