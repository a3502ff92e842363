#pragma once
// The level-wide values that are not objects of the level tree: the level
// palette's file, four fog colours, the nexus, the sun's direction and colour
// and the ambient colour. The document keeps one record; the free functions
// reach it through theDocument, so they do nothing (and answer 0) while no
// level is open. A packed colour is 0x00BBGGRR, and 0 means "not set".
//
// The getters are the level model's (level/services/level_document.h); the
// setters are here.

#include <cstdint>
#include <string>

struct MapProperties {
    // The palette file's name (its entry in the resource list once that
    // exists); empty for none.
    std::string paletteFile;
    uint8_t fog[4][3] = {};
    int32_t nexus = 30;
    float sunAzimuth = 0.0f;     // whole degrees, 0 to 359
    float sunElevation = 60.0f;  // whole degrees, 0 to 90
    uint8_t sun[3] = {};
    uint8_t ambient[3] = {};

    // Everything back to the defaults above.
    void Reset() { *this = MapProperties(); }
};

inline uint32_t PackColor(const uint8_t rgb[3]) {
    return uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
}
// The azimuth truncated toward zero and folded into 0..359; the elevation
// truncated and clamped to 0..90.
float NormalizeSunAzimuth(float degrees);
float ClampSunElevation(float degrees);

// Each channel is stored as its low byte. A fog index outside 0..3 is ignored.
void SetFogColor(int index, int red, int green, int blue);
void SetFogColorRef(int index, uint32_t packed);
// The stored value; 0 (0.0) without a document.
int SetNexus(int nexus);
float SetSunAzimuth(float degrees);
float SetSunElevation(float degrees);
void SetSunColor(int red, int green, int blue);
void SetSunColorRef(uint32_t packed);
void SetAmbientColor(int red, int green, int blue);
void SetAmbientColorRef(uint32_t packed);
