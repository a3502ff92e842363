#include "editor/document/map_properties.h"

#include <cmath>

#include "editor/document/ziv_doc.h"

namespace {

MapProperties* Properties() {
    CZIVDoc* doc = ZivDocument();
    return doc ? &doc->mapProperties : nullptr;
}

void StoreRgb(uint8_t out[3], int red, int green, int blue) {
    out[0] = uint8_t(red);
    out[1] = uint8_t(green);
    out[2] = uint8_t(blue);
}

void StorePacked(uint8_t out[3], uint32_t packed) {
    StoreRgb(out, int(packed & 0xFF), int(packed >> 8 & 0xFF), int(packed >> 16 & 0xFF));
}

}  // namespace

float NormalizeSunAzimuth(float degrees) {
    // Truncated first, so that -725.0 gives 355 and 359.99 gives 359. A
    // value no integer holds (NaN, infinities, beyond 2^31) is folded while
    // still a real: fmod is exact, so a huge whole angle keeps its true
    // remainder; NaN and infinities have none and give 0.
    if (!std::isfinite(degrees)) return 0.0f;
    double folded = std::fmod(std::trunc(double(degrees)), 360.0);
    if (folded < 0.0) folded += 360.0;
    return float(long(folded));
}

float ClampSunElevation(float degrees) {
    // Clamped as a real, so that no value is converted that an integer
    // cannot hold; NaN gives 0.
    if (!(degrees > 0.0f)) return 0.0f;
    if (degrees > 90.0f) return 90.0f;
    return float(long(degrees));
}

void SetFogColor(int index, int red, int green, int blue) {
    MapProperties* p = Properties();
    if (!p || index < 0 || index > 3) return;
    StoreRgb(p->fog[index], red, green, blue);
}

void SetFogColorRef(int index, uint32_t packed) {
    MapProperties* p = Properties();
    if (!p || index < 0 || index > 3) return;
    StorePacked(p->fog[index], packed);
}

int SetNexus(int nexus) {
    MapProperties* p = Properties();
    if (!p) return 0;
    p->nexus = nexus;
    return p->nexus;
}

float SetSunAzimuth(float degrees) {
    MapProperties* p = Properties();
    if (!p) return 0.0f;
    p->sunAzimuth = NormalizeSunAzimuth(degrees);
    return p->sunAzimuth;
}

float SetSunElevation(float degrees) {
    MapProperties* p = Properties();
    if (!p) return 0.0f;
    p->sunElevation = ClampSunElevation(degrees);
    return p->sunElevation;
}

void SetSunColor(int red, int green, int blue) {
    if (MapProperties* p = Properties()) StoreRgb(p->sun, red, green, blue);
}

void SetSunColorRef(uint32_t packed) {
    if (MapProperties* p = Properties()) StorePacked(p->sun, packed);
}

void SetAmbientColor(int red, int green, int blue) {
    if (MapProperties* p = Properties()) StoreRgb(p->ambient, red, green, blue);
}

void SetAmbientColorRef(uint32_t packed) {
    if (MapProperties* p = Properties()) StorePacked(p->ambient, packed);
}
