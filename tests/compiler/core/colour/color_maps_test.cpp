// The mix map, the 5:6:5 conversion map and the fog maps.
#include "compiler/core/colour/color_maps.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/compiler/core/color_test_support.h"

namespace {

using color_test::GreyRamp;

TEST(ColorMaps, MixMapHoldsTheMeanOfTwoColours) {
    std::vector<uint8_t> mix;
    BuildMixMap(&mix, GreyRamp());
    ASSERT_EQ(mix.size(), kMixMapBytes);
    for (int j = 0; j < 256; ++j) {
        for (int k = 0; k < 256; ++k) {
            ASSERT_EQ(mix[j + 256 * k], (j + k) >> 1) << j << " " << k;
        }
    }
    // The diagonal is the colour itself even when a copy comes first.
    Palette palette = GreyRamp();
    palette[3] = palette[4] = palette[5] = 9;  // entry 1 is grey 9 as entry 9 is
    BuildMixMap(&mix, palette);
    EXPECT_EQ(mix[9 + 256 * 9], 9);
    EXPECT_EQ(mix[1 + 256 * 1], 1);
    // The mean of greys 8 and 10 is grey 9, found first at entry 1.
    EXPECT_EQ(mix[8 + 256 * 10], 1);
    EXPECT_EQ(mix[10 + 256 * 8], 1);
}

TEST(ColorMaps, ConversionMapReadsRedGreenBlueFromTheirBits) {
    // Black, red, green, blue, then black again.
    Palette palette{};
    palette[3] = 255;
    palette[7] = 255;
    palette[11] = 255;
    std::vector<uint8_t> conversion;
    BuildConversionMap(&conversion, palette);
    ASSERT_EQ(conversion.size(), kConversionMapBytes);
    EXPECT_EQ(conversion[0x0000], 0);
    EXPECT_EQ(conversion[0xF800], 1);  // (248, 0, 0)
    EXPECT_EQ(conversion[0x07E0], 2);  // (0, 252, 0)
    EXPECT_EQ(conversion[0x001F], 3);  // (0, 0, 248)
    EXPECT_EQ(conversion[0x0800], 0);  // (8, 0, 0): black is nearer

    BuildConversionMap(&conversion, GreyRamp());
    EXPECT_EQ(conversion[0xFFFF], 249);  // (248, 252, 248): 11 from grey 249, 12 from 250
    EXPECT_EQ(conversion[0xF800], 83);   // (248, 0, 0): 41003 from grey 83, 41004 from 82
    EXPECT_EQ(conversion[(16 << 11) | (32 << 5) | 16], 128);  // (128, 128, 128)
}

TEST(ColorMaps, FogMapBlendsTowardTheDoubledColour) {
    const int32_t option[3] = {100, 100, 100};
    const FogColor fog = DoubledFogColor(option);
    EXPECT_EQ(fog.r, 200);
    std::vector<uint8_t> map;
    BuildFogMap(&map, GreyRamp(), fog);
    ASSERT_EQ(map.size(), kFogMapBytes);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(map[k], k);  // row 0: no fog
    EXPECT_EQ(map[16 * 256 + 0], 100);                   // half way from black to 200
    EXPECT_EQ(map[31 * 256 + 255], 201);                 // (31 x 200 + 255) / 32 = 201.7
    EXPECT_EQ(map[31 * 256 + 0], 193);                   // 6200 / 32 = 193.75

    // A colour of 200 becomes 400: the fog lies beyond white.
    const int32_t bright[3] = {200, 200, 200};
    BuildFogMap(&map, GreyRamp(), DoubledFogColor(bright));
    EXPECT_EQ(map[31 * 256 + 0], 255);   // 387.5
    EXPECT_EQ(map[8 * 256 + 0], 100);    // 3200 / 32
    EXPECT_EQ(map[8 * 256 + 100], 175);  // (3200 + 2400) / 32

    // Any option value works without overflow.
    const int32_t extreme[3] = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0};
    const FogColor far = DoubledFogColor(extreme);
    EXPECT_EQ(far.r, 2 * static_cast<int64_t>(std::numeric_limits<int32_t>::max()));
    BuildFogMap(&map, GreyRamp(), far);
    EXPECT_EQ(map.size(), kFogMapBytes);
}

}  // namespace
