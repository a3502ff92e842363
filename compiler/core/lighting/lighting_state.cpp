/*
 * Derives the run's light values from the options and builds the active light list once per run.
 * SetupLightingParameters must run before the first ActiveLights: the sun joins the list only when
 * sunLight.range is above 0, and the built list is kept until ResetLightingRun.
 */
#include "compiler/core/lighting/lighting_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compiler/core/source/entity.h"
#include "compiler/core/source/object_placing.h"
#include "compiler/core/run/options.h"

LightingRun gLighting;

int32_t TruncateToInt32(double value) {
    // Both bounds are exclusive, so -2147483648.9 still truncates to INT32_MIN, and not-a-number
    // fails both comparisons.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::array<uint8_t, 256> BuildGammaTable(float gamma) {
    std::array<uint8_t, 256> table{};
    const float exponent = 1.0f / gamma;
    float a = 0.001f;
    for (int i = 0; i < 256; ++i) {
        const int32_t v =
            TruncateToInt32(255.0 * std::pow(static_cast<double>(a), static_cast<double>(exponent)));
        table[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        // a reaches about 1.001 at entry 255, so a small gamma can push late entries past 255,
        // where the clamp holds them.
        a += 1.0f / 255.0f;
    }
    return table;
}

void SetupLightingParameters() {
    LightingRun& run = gLighting;
    run.gamma = BuildGammaTable(gOptions.gamma);

    const float* sunRgb = gOptions.sunRgb;
    const bool sunShines = sunRgb[0] > 0.0f || sunRgb[1] > 0.0f || sunRgb[2] > 0.0f;
    run.sunLight = LightRecord{};
    run.sunLight.sun = true;
    run.sunLight.range = sunShines ? kSunRange : 0.0f;

    int32_t s = 0;
    for (int i = 0; i < 3; ++i) {
        run.ambient[i] = static_cast<float>(gOptions.ambRgb[i] * 255.0 / 100.0);
        // The sum is truncated after each channel, then divided: ambRgb {1, 0, 0} gives 2.55, s =
        // 2, and 2 / 3 = 0, so ambientPresent stays false.
        s = TruncateToInt32(static_cast<float>(s) + run.ambient[i]);
    }
    s /= 3;
    run.ambientPresent = s != 0;

    for (int i = 0; i < 3; ++i)
        run.sunLight.color[i] = static_cast<float>(sunRgb[i] * 6.0 * 255.0 / 100.0 / 20000.0);

    if (gOptions.mono) {
        // -mono sets every channel to the brightest one, for ambient and sun alike.
        const float ambient = std::max({run.ambient[0], run.ambient[1], run.ambient[2]});
        const float sun = std::max({run.sunLight.color[0], run.sunLight.color[1], run.sunLight.color[2]});
        for (int i = 0; i < 3; ++i) {
            run.ambient[i] = ambient;
            run.sunLight.color[i] = sun;
        }
    }

    const double az = gOptions.az * M_PI / 180.0;
    const double el = gOptions.el * M_PI / 180.0;
    // Azimuth and elevation are in degrees: elevation 90 puts the sun almost straight along +z at
    // kSunDistance, whatever the azimuth.
    run.sunOffset[0] = static_cast<float>(kSunDistance * std::cos(el) * std::cos(az));
    run.sunOffset[1] = static_cast<float>(kSunDistance * std::cos(el) * std::sin(az));
    run.sunOffset[2] = static_cast<float>(kSunDistance * std::sin(el));

    run.lmAmbient = gOptions.lmAmbient * 0.02f;
}

std::vector<LightRecord>& ActiveLights() {
    LightingRun& run = gLighting;
    if (!run.activeBuilt) {
        run.active.clear();
        for (const Entity* row : PlacedLights()) {
            // The negated test also skips a not-a-number range.
            if (!(row->lightRange > 0.0f)) continue;
            LightRecord light;
            std::copy(row->origin, row->origin + 3, light.position);
            light.range = row->lightRange;
            std::copy(row->lightColor, row->lightColor + 3, light.color);
            light.flags = row->lightFlags;
            run.active.push_back(light);
        }
        if (run.sunLight.range > 0.0f) run.active.push_back(run.sunLight);
        run.activeBuilt = true;
    }
    return run.active;
}

void ResetLightingRun() {
    gLighting = LightingRun{};
}
