#pragma once
// What the lighting stage keeps for its run: the light values derived from the
// options (gamma table, ambient, sun), the active light list, the cursor of
// the old-lightmap space and the shared dark lightmap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A light as the lighting uses it: the placed light rows, and the sun.
struct LightRecord {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float range = 0.0f;                   // at least 1 for placed lights
    float color[3] = {0.0f, 0.0f, 0.0f};  // per unit of range
    int32_t flags = 0;                    // bit 0: sample the faces it lights finer
    bool sun = false;                     // position follows each sample
};

// Light flags bit: a face this light reaches is lit again at spacing 8.
inline constexpr int32_t kLightFineSampling = 0x1;

// The sun's distance and reach.
inline constexpr float kSunDistance = 10000.0f;
inline constexpr float kSunRange = 20000.0f;

struct LightingRun {
    std::array<uint8_t, 256> gamma{};
    float ambient[3] = {0.0f, 0.0f, 0.0f};  // 0..255 scale
    bool ambientPresent = false;
    LightRecord sunLight;
    float sunOffset[3] = {0.0f, 0.0f, 0.0f};
    float lmAmbient = 1.0f;  // -lmambient x 0.02

    // The lights that reach anything: the placed lights with a range above 0,
    // then the sun when it shines.
    bool activeBuilt = false;
    std::vector<LightRecord> active;

    int32_t nextSurface = 0;
    size_t cursor = 0;  // old-lightmap space in use

    bool darkAllocated = false;
    int32_t darkOffset = 0;
    uint8_t darkPage = 0;

    bool sizeWarned = false;  // W149 once a run

    // The level has no sun record, the one place where its readers learn
    // that it has lightmap pages: its surfaces keep their old lightmaps and
    // get no page blocks.
    bool withoutSunRecord = false;
};

extern LightingRun gLighting;

// The lighting values derived from the options (GenerateLightmaps' set-up):
// the gamma table, sun range and colour, ambient, the -mono rule, the sun
// offset and the lmambient factor. The active list, the cursor and the dark
// lightmap are left alone.
void SetupLightingParameters();

// The gamma table: entry i = 255 x a^(1 / gamma) truncated and clamped to
// 0..255, a starting at 0.001 and growing by 1/255 per entry.
std::array<uint8_t, 256> BuildGammaTable(float gamma);

// The active list, built on first use from the placed lights (PlacedLights)
// and the sun.
std::vector<LightRecord>& ActiveLights();

// Everything above back to the state of program start (a new run; tests).
void ResetLightingRun();

// The value of a float converted to int32 the way the compiler's target did
// it: truncated toward zero, and INT32_MIN for values that do not fit (and for
// not-a-number), instead of undefined behaviour.
int32_t TruncateToInt32(double value);
