#pragma once
// Shared pieces of the BYXBase tests: the plug-in loaded from the program
// folder of the build, a pixel surface in memory, and renderer objects set up
// as a view sets up its own.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "level/services/settings_records.h"
#include "level/objects/view_renderer.h"

namespace byx_test {

// The library stays loaded for the whole test program.
struct ByxModule {
    void* handle = nullptr;
    ByxGetInfoFn getInfo = nullptr;
    ByxGetObjectFn getObject = nullptr;
    ByxSetConfigFn setConfig = nullptr;
    ByxGetConfigFn getConfig = nullptr;

    static const ByxModule& Get() {
        static const ByxModule module = Load();
        return module;
    }

    static std::string Path() {
        const char* build = std::getenv("ZIV_BUILD_DIR");
        return std::string(build ? build : ".") + "/ziv/BYXBase.so";
    }

private:
    static ByxModule Load() {
        ByxModule m;
        m.handle = dlopen(Path().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m.handle) return m;
        m.getInfo = reinterpret_cast<ByxGetInfoFn>(dlsym(m.handle, kByxGetInfoName));
        m.getObject = reinterpret_cast<ByxGetObjectFn>(dlsym(m.handle, kByxGetObjectName));
        m.setConfig = reinterpret_cast<ByxSetConfigFn>(dlsym(m.handle, kByxSetConfigName));
        m.getConfig = reinterpret_cast<ByxGetConfigFn>(dlsym(m.handle, kByxGetConfigName));
        return m;
    }
};

// Pixels in memory, rows padded so that the pitch is not just the width.
class TestSurface {
public:
    TestSurface(int width, int height, int bitsPerPixel) {
        surface.width = width;
        surface.height = height;
        surface.bitsPerPixel = bitsPerPixel;
        surface.pitch = width * (bitsPerPixel / 8) + 8;
        bytes.assign(size_t(surface.pitch) * size_t(height), 0xAB);
        surface.pixels = bytes.data();
        surface.host = this;
        surface.present = [](void* host) { ++static_cast<TestSurface*>(host)->presents; };
    }

    // The pixel as 0x00RRGGBB; 5:5:5 channels are shifted up by three bits.
    uint32_t Pixel(int x, int y) const {
        const uint8_t* row = bytes.data() + size_t(y) * size_t(surface.pitch);
        if (surface.bitsPerPixel == 32) {
            uint32_t word = 0;
            std::memcpy(&word, row + 4 * x, 4);
            return word;
        }
        uint16_t word = 0;
        std::memcpy(&word, row + 2 * x, 2);
        return uint32_t(word >> 10 & 0x1F) << 19 | uint32_t(word >> 5 & 0x1F) << 11 |
               uint32_t(word & 0x1F) << 3;
    }

    // The colour as this surface stores it (5:5:5 loses the low three bits).
    uint32_t Stored(uint32_t rgb) const { return surface.bitsPerPixel == 32 ? rgb : rgb & 0xF8F8F8; }

    // Pixels of the colour, and the rectangle that holds them.
    int Count(uint32_t rgb, int* left = nullptr, int* top = nullptr, int* right = nullptr,
              int* bottom = nullptr) const {
        int count = 0, l = 1 << 30, t = 1 << 30, r = -1, b = -1;
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x)
                if (Pixel(x, y) == Stored(rgb)) {
                    ++count;
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                }
        if (left) *left = l;
        if (top) *top = t;
        if (right) *right = r;
        if (bottom) *bottom = b;
        return count;
    }

    RenderSurface surface;
    std::vector<uint8_t> bytes;
    int presents = 0;
};

// A palette whose working entries are distinct test colours: entry i is
// (i, 255 - i, 7 * i mod 256), except the entries the tests name.
inline RenderPalette MakePalette() {
    RenderPalette p{};
    for (int i = 0; i < 256; ++i) {
        p.workingPalette[3 * i] = uint8_t(i);
        p.workingPalette[3 * i + 1] = uint8_t(255 - i);
        p.workingPalette[3 * i + 2] = uint8_t(7 * i);
        p.levelPalette[3 * i] = uint8_t(255 - i);
        p.levelPalette[3 * i + 1] = uint8_t(i);
        p.levelPalette[3 * i + 2] = uint8_t(i / 2);
    }
    return p;
}
inline uint32_t WorkingRgb(int i) {
    return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t((7 * i) & 0xFF);
}
inline uint32_t LevelRgb(int i) {
    return uint32_t(255 - i) << 16 | uint32_t(i) << 8 | uint32_t(i / 2);
}

// A colour table row with an 0x00RRGGBB colour.
inline EditorColor Row(uint32_t rgb) {
    EditorColor row;
    row.rgb = int32_t((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    return row;
}

using RendererPtr = std::unique_ptr<IViewRenderer>;

inline RendererPtr NewDefault() {
    const ByxModule& m = ByxModule::Get();
    return RendererPtr(m.getObject ? m.getObject() : nullptr);
}

// A view object of the default, attached to the surface, with the camera of
// a top view (2-D) or the given camera, black background, no grid.
inline RendererPtr NewView(IViewRenderer& def, TestSurface& surface, int mode) {
    def.Attach(&surface.surface);
    def.Resize(surface.surface.width, surface.surface.height);
    IViewRenderer* slot = &def;
    if (!def.CreateViewInstance(&slot, mode) || slot == &def) return nullptr;
    RendererPtr view(slot);
    const EditorColor back = Row(0);
    view->SetBackColor(&back);
    float size = 16.0f;
    int hi = 8, autoSize = 1;
    view->SetGrid(0, &size, &hi, &autoSize, 15);
    if (mode == kRendererMode2D) view->SetCamera(CVec3(0, 0, 1), CVec3(0, 0, 0), CVec3(0, 1, 0));
    return view;
}

inline RenderVertex Vertex(float x, float y, float z) {
    RenderVertex v;
    v.pos = CVec3(x, y, z);
    return v;
}

// A square from (x0, y0) to (x1, y1) at height z, facing up: four vertices,
// one polygon, its plane.
struct Square {
    std::vector<RenderVertex> vertices;
    std::vector<int32_t> polygons;
    std::vector<uint16_t> edges;
    CPlane plane;

    Square(float x0, float y0, float x1, float y1, float z) {
        vertices = {Vertex(x0, y0, z), Vertex(x1, y0, z), Vertex(x1, y1, z), Vertex(x0, y1, z)};
        polygons = {4, 0, 1, 2, 3};
        edges = {0, 1, 1, 2, 2, 3, 3, 0};
        plane.normal = CVec3(0, 0, 1);
        plane.point = CVec3(x0, y0, z);
        plane.d = z;
    }
};

}  // namespace byx_test
