// The light grid offers a box every light that is within its range of some
// point of the box, in light order, and leaves out lights clearly beyond it:
// random lights and boxes with a fixed seed, against the distance in double.
#include "compiler/core/lighting/light_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

double BoxDistance(const LightRecord& light, const float mins[3], const float maxs[3]) {
    double squared = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double p = light.position[a];
        const double d = p < mins[a] ? mins[a] - p : p > maxs[a] ? p - maxs[a] : 0.0;
        squared += d * d;
    }
    return std::sqrt(squared);
}

TEST(LightGridTest, OffersEveryLightInRangeAndFewOthers) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> where(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> range(50.0f, 600.0f);
    std::vector<LightRecord> lights(400);
    for (LightRecord& light : lights) {
        for (float& v : light.position) v = where(random);
        light.range = range(random);
    }
    lights[7].range = 1e7f;  // reaches too many cells: offered everywhere it reaches
    lights[8].position[0] = std::numeric_limits<float>::quiet_NaN();
    lights.back().sun = true;
    lights.back().range = 20000.0f;
    const LightGrid grid(lights);

    std::uniform_real_distribution<float> size(0.0f, 300.0f);
    std::vector<int32_t> found;
    size_t offered = 0;
    for (int b = 0; b < 300; ++b) {
        float mins[3], maxs[3];
        for (int a = 0; a < 3; ++a) {
            mins[a] = where(random);
            maxs[a] = mins[a] + size(random);
        }
        grid.LightsNear(mins, maxs, &found);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end());
        for (int32_t i = 0; i < static_cast<int32_t>(lights.size()); ++i) {
            const LightRecord& light = lights[static_cast<size_t>(i)];
            const bool offeredHere = std::binary_search(found.begin(), found.end(), i);
            const double distance = BoxDistance(light, mins, maxs);
            if (light.sun || !(distance >= light.range)) {
                EXPECT_TRUE(offeredHere) << "light " << i << " box " << b;
            } else if (distance > light.range + 1.0) {
                EXPECT_FALSE(offeredHere) << "light " << i << " box " << b;
            }
        }
        offered += found.size();
    }
    EXPECT_LT(offered, 300u * 20u);
}

TEST(LightGridTest, NoLights) {
    const LightGrid grid(std::vector<LightRecord>{});
    const float mins[3] = {0, 0, 0}, maxs[3] = {1, 1, 1};
    std::vector<int32_t> found{5};
    grid.LightsNear(mins, maxs, &found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
