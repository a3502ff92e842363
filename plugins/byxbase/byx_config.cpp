/*
 * Converts the plug-in configuration to and from its fixed 16-byte blob and holds the single
 * Config instance that the library reads.
 */
#include "plugins/byxbase/byx_config.h"

#include <cstring>

namespace byx {

namespace {

constexpr uint8_t kMagic[4] = {'B', 'Y', 'X', 'B'};

// Stores the value's bits least significant byte first, so the blob reads the same on any host;
// GetInt reverses this, for example bytes 5A 00 00 00 give 90.
void PutInt(uint8_t* p, int32_t value) {
    const auto u = uint32_t(value);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
    p[2] = uint8_t(u >> 16);
    p[3] = uint8_t(u >> 24);
}

int32_t GetInt(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

Config& CurrentConfig() {
    static Config config;
    return config;
}

void EncodeConfig(const Config& config, uint8_t (&blob)[Config::kBlobSize]) {
    std::memcpy(blob, kMagic, 4);
    PutInt(blob + 4, Config::kVersion);
    PutInt(blob + 8, config.fieldOfView);
    PutInt(blob + 12, config.shading);
}

bool DecodeConfig(const void* data, int32_t length, Config& out) {
    if (!data || length != Config::kBlobSize) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    if (std::memcmp(p, kMagic, 4) != 0 || GetInt(p + 4) != Config::kVersion) return false;
    // Decoding goes into a local, so out stays unchanged when a range check below fails.
    Config config;
    config.fieldOfView = GetInt(p + 8);
    config.shading = GetInt(p + 12);
    if (config.fieldOfView < 30 || config.fieldOfView > 150) return false;
    if (config.shading != 0 && config.shading != 1) return false;
    out = config;
    return true;
}

}  // namespace byx
