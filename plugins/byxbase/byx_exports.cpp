// The four functions the editor looks up in a renderer plug-in library.

#include <cstdint>
#include <new>

#include "level/objects/view_renderer.h"
#include "plugins/byxbase/byx_config.h"
#include "plugins/byxbase/byx_renderer.h"

#define BYX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Interface generation 2, release 1 of this library.
constexpr int32_t kVersion = kByxVersion | 0x0001;
constexpr int32_t kCaps = kByxCaps2D | kByxCaps3D | kByxCaps3DEditing | kByxCapsGrid | kByxCapsKeptScene;

}  // namespace

BYX_EXPORT int BYX_GetInfo(int32_t* info, int32_t* version, int32_t* caps) {
    if (info) *info = 0;  // not used by the editor
    if (version) *version = kVersion;
    if (caps) *caps = kCaps;
    return 1;
}

BYX_EXPORT IViewRenderer* BYX_GetObject() {
    return new (std::nothrow) byx::ByxRenderer();
}

BYX_EXPORT int BYX_SetConfig(const void* data, int32_t length) {
    return byx::DecodeConfig(data, length, byx::CurrentConfig()) ? 1 : 0;
}

BYX_EXPORT int BYX_GetConfig(const void** data, int32_t* length) {
    static uint8_t blob[byx::Config::kBlobSize];
    if (!data || !length) return 0;
    byx::EncodeConfig(byx::CurrentConfig(), blob);
    *data = blob;
    *length = byx::Config::kBlobSize;
    return 1;
}
