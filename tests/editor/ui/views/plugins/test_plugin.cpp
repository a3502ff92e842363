// A renderer plug-in for the view tests that fails on purpose, chosen by
// compile definitions: an interface generation other than 2, no object, an
// exception out of every frame, no configuration exports, or a configuration
// taken but never given back. Its object draws nothing and serves the view
// that installs it directly.

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "level/objects/view_renderer.h"

#ifndef BYX_TEST_VERSION
#define BYX_TEST_VERSION 0x20001
#endif
#ifndef BYX_TEST_CAPS
#define BYX_TEST_CAPS 0x1001
#endif

#define BYX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class TestRenderer final : public IViewRenderer {
public:
    uint32_t SetRenderMode(uint32_t mode) override {
        const uint32_t previous = mode_;
        mode_ = mode;
        return previous;
    }
    int BeginScene(const CVec3&, const CVec3&) override {
#if BYX_TEST_THROW
        throw std::runtime_error("BYXThrow draws nothing");
#else
        return 1;
#endif
    }
    void DrawTriangles(int, int, const RenderVertex*, const uint16_t*) override {}
    void DrawEdges(int, int, const RenderVertex*, const uint16_t*) override {}
    void DrawTexturedPolygons(int, int, const RenderVertex*, const int32_t*, const CPlane*,
                              const void*) override {}
    void DrawPolygons(int, int, const RenderVertex*, const int32_t*, const CPlane*) override {}
    int IsBoxVisible(const CVec3&, const CVec3&) override {
        return 1;
    }
    void SetWorldMatrix(const CMat4&) override {}
    uint32_t SetColor(uint32_t color) override {
        const uint32_t previous = color_;
        color_ = color;
        return previous;
    }
    uint32_t SetFill(const uint8_t*) override {
        return color_;
    }
    void DrawPoint(const CVec3&, int) override {}
    void DrawLine(const CVec3&, const CVec3&) override {}
    float ChangeViewDepth(float) override {
        return 0.0f;
    }

private:
    uint32_t mode_ = 0;
    uint32_t color_ = 0;
};

#if !BYX_TEST_NO_CONFIG
uint8_t gConfig[8] = {};
#endif

}  // namespace

BYX_EXPORT int BYX_GetInfo(int32_t* info, int32_t* version, int32_t* caps) {
    if (info) *info = 0;
    if (version) *version = BYX_TEST_VERSION;
    if (caps) *caps = BYX_TEST_CAPS;
    return 1;
}

BYX_EXPORT IViewRenderer* BYX_GetObject() {
#if BYX_TEST_NULL_OBJECT
    return nullptr;
#else
    return new (std::nothrow) TestRenderer();
#endif
}

#if !BYX_TEST_NO_CONFIG
BYX_EXPORT int BYX_SetConfig(const void* data, int32_t length) {
    if (!data || length != int32_t(sizeof gConfig)) return 0;
    std::memcpy(gConfig, data, sizeof gConfig);
    return 1;
}

BYX_EXPORT int BYX_GetConfig(const void** data, int32_t* length) {
#if BYX_TEST_FORGET_CONFIG
    (void)data;
    (void)length;
    return 0;
#else
    if (!data || !length) return 0;
    *data = gConfig;
    *length = int32_t(sizeof gConfig);
    return 1;
#endif
}
#endif
