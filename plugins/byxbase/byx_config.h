#pragma once
// The plug-in's configuration, which the editor keeps between runs as an
// opaque blob (BYX_GetConfig at exit, BYX_SetConfig at start-up).
//
// Blob, 16 bytes, little-endian: "BYXB", int32 version (1), int32 field of
// view of the 3-D view in degrees (30..150), int32 shading (1: faces are
// shaded by how they face the viewer, 0: every face takes its first shade).

#include <cstdint>

namespace byx {

struct Config {
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kBlobSize = 16;

    int32_t fieldOfView = 90;
    int32_t shading = 1;

    bool operator==(const Config&) const = default;
};

// The configuration all renderer objects of the library read.
Config& CurrentConfig();

// The blob of a configuration.
void EncodeConfig(const Config& config, uint8_t (&blob)[Config::kBlobSize]);
// False, out unchanged, for a blob of another length, magic or version or
// with values out of range.
bool DecodeConfig(const void* data, int32_t length, Config& out);

}  // namespace byx
