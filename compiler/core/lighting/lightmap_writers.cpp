// Storing a lit surface's lightmap: the old lightmap block in the lightmap
// space (lump 8), the 24-bit block on a lightmap page (lump 16), and the
// shared dark lightmap of surfaces that no light reaches.
#include <algorithm>
#include <cstring>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lighting/light_face.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/run/options.h"

namespace {

// The shared dark block: 17 x 17 entries.
constexpr size_t kDarkBlockEntries = 17 * 17;

// Luminance weights of the 8-bit old lightmaps.
constexpr float kRedWeight = 0.2125f;
constexpr float kGreenWeight = 0.7154f;
// The weights sum to 1.0, so a grey of value v gives a luminance of about v.
constexpr float kBlueWeight = 0.0721f;

// Texel (x, y) of a page stored row by row, 3 bytes a texel: (2, 1) starts at byte
// (kLightmapPageSide + 2) * 3.
uint8_t* PageTexel(uint8_t* page, int32_t x, int32_t y) {
    return page + (static_cast<size_t>(y) * kLightmapPageSide + static_cast<size_t>(x)) * 3;
}

void CopyTexel(uint8_t* page, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    std::memcpy(PageTexel(page, toX, toY), PageTexel(page, fromX, fromY), 3);
}

}  // namespace

// Values above 255 read gamma[255]; 300 gives the same byte as 255.
uint8_t GammaOf(int32_t value) {
    // Negative light (a negative ambient colour) is darkness.
    return gLighting.gamma[static_cast<size_t>(std::clamp(value, 0, 255))];
}

// Hands out n bytes of the old-lightmap space from the cursor on, each block starting on a
// multiple of 4, and counts one lightmap for each block, the dark block included.
int32_t AllocLightmapSpace(size_t n) {
    std::vector<uint8_t>& space = gLevel.textures.oldLightmaps;
    // A cursor of 10 gives 12; one of 12 stays 12.
    const size_t start = (gLighting.cursor + 3) & ~size_t{3};
    // Written as a subtraction so that start + n cannot wrap round.
    if (start > space.size() || n > space.size() - start)
        CriticalError("E041: Map size - lightmap space overrun!");
    // The gap before the block is zeroed, so that the lump does not carry
    // bytes of an earlier lighting of the level.
    std::fill(space.begin() + static_cast<std::ptrdiff_t>(gLighting.cursor),
              space.begin() + static_cast<std::ptrdiff_t>(start), uint8_t{0});
    gLighting.cursor = start + n;
    gLevel.textures.IncLightmapCount();
    return static_cast<int32_t>(start);
}

// Without soft, texel (x, y) is one sample halved; with soft, it is an eighth of the 2 x 2 samples
// at columns 2x, 2x+1 and rows 2y, 2y+1, which is half their mean, so both modes share one scale:
// samples 100, 120, 80, 100 give 50, as a single sample of 100 does. The ambient is added after.
int32_t LightFace::ChannelValue(int32_t x, int32_t y, int channel, bool soft) const {
    const size_t width = static_cast<size_t>(grid[0]);
    const float ambient = gLighting.ambient[channel];
    if (!soft) {
        const Point& sums = accumulated[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
        return TruncateToInt32(sums[static_cast<size_t>(channel)] * 0.5f + ambient);
    }
    const size_t row = static_cast<size_t>(2 * y);
    const size_t column = static_cast<size_t>(2 * x);
    const float sum = accumulated[row * width + column][static_cast<size_t>(channel)] +
                      accumulated[row * width + column + 1][static_cast<size_t>(channel)] +
                      accumulated[(row + 1) * width + column][static_cast<size_t>(channel)] +
                      accumulated[(row + 1) * width + column + 1][static_cast<size_t>(channel)];
    return TruncateToInt32(sum * 0.125f + ambient);
}

// A face that neither light nor ambient reached keeps the shared dark block, or with litmapsOnly
// no lightmap; any other face is written to the old lightmap space in the first pass and to a page
// in the second.
void LightFace::FinishLightFace(int /*spacing*/, bool secondPass) {
    // Every face starts on the dark block; the writers below overwrite the fields they set.
    if (!gOptions.litmapsOnly) AssignSharedDarkLightmap();
    if (!lit) {
        // Ambient reaches every face, so this one still gets its own lightmap.
        if (gLighting.ambientPresent) {
            lit = true;
        } else {
            // Here no dark block was assigned, so the face is marked as having none.
            if (gOptions.litmapsOnly) {
                surface->lightmapScale = kNoLightmapScale;
                surface->lightmapOffset = -1;
                surface->lightmapPage = 0;
            }
            return;
        }
    }
    const bool soft = gOptions.soft;
    if (!secondPass) {
        if (soft) {
            WriteOldLightmapSoft();
        } else {
            WriteOldLightmap();
        }
    } else if (soft) {
        WritePageLightmapSoft();
    } else {
        WritePageLightmap();
    }
}

// Builds the dark block on the first call (darkAllocated) and points the surface at it on each
// call. With pages, a whole page filled with gamma[0], the byte GammaOf gives for no light, is
// taken and used from its corner (0, 0).
void LightFace::AssignSharedDarkLightmap() {
    const bool pages = !gOptions.noD3dLmaps;
    if (!gLighting.darkAllocated) {
        if (pages) {
            const LightmapBlock block =
                gLevel.textures.AllocLightmapBlock(kLightmapPageSide, kLightmapPageSide);
            uint8_t* page = gLevel.textures.LightmapPage(block.page);
            if (!page) CriticalError("E041: Map size - lightmap space overrun!");
            std::fill(page, page + kLightmapPageBytes, gLighting.gamma[0]);
            gLighting.darkPage = block.page;
        }
        // 289 entries at WriteOldLightmap's entry size: 289 bytes with pages, 578 without.
        const size_t bytes = kDarkBlockEntries * (pages ? 1 : 2);
        gLighting.darkOffset = AllocLightmapSpace(bytes);
        std::memset(gLevel.textures.oldLightmaps.data() + gLighting.darkOffset, 0, bytes);
        gLighting.darkAllocated = true;
    }
    surface->lightmapOffset = gLighting.darkOffset;
    if (pages) {
        surface->lightmapPage = gLighting.darkPage;
        surface->lightmapS = 0;
        surface->lightmapT = 0;
    }
}

namespace {

// One old-lightmap entry from the three gamma-corrected channels.
void StoreOldEntry(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue, bool soft) {
    // Each channel keeps its top 6 bits. The 16-bit entry holds red in bits 11-15, green in bits
    // 5-10 and blue in bits 0-4: white becomes 0xFC in each channel, green becomes 0xF8 by the
    // grey rule, and the entry is 0xF800 | 0x7C0 | 0x1F = 0xFFDF.
    const uint32_t r = red & 0xFCu;
    uint32_t g = green & 0xFCu;
    const uint32_t b = blue & 0xFCu;
    if (gOptions.noD3dLmaps) {
        // A grey keeps green's lowest bit clear, so that it stays grey.
        if (r == g && g == b) g &= 0xF8u;
        StoreU16(out, static_cast<uint16_t>(((r & 0xF8u) << 8) | (g << 3) | (b >> 3)));
        return;
    }
    // With pages the entry is one luminance byte.
    float luminance = static_cast<float>(r) * kRedWeight + static_cast<float>(g) * kGreenWeight +
                      static_cast<float>(b) * kBlueWeight;
    if (soft) luminance = std::clamp(luminance, 0.0f, 255.0f);
    *out = static_cast<uint8_t>(luminance);
}

}  // namespace

void LightFace::WriteOldLightmap() {
    const bool soft = false;
    const size_t entry = gOptions.noD3dLmaps ? 2 : 1;
    const size_t entries = static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]);
    // 2 bytes an entry without pages, 1 with: a 4 x 3 lightmap takes 24 or 12 bytes, stored row by
    // row.
    const int32_t offset = AllocLightmapSpace(entries * entry);
    surface->lightmapOffset = offset;
    uint8_t* out = gLevel.textures.oldLightmaps.data() + offset;
    for (int32_t y = 0; y < size[1]; ++y)
        for (int32_t x = 0; x < size[0]; ++x, out += entry)
            StoreOldEntry(out, GammaOf(ChannelValue(x, y, 0, soft)), GammaOf(ChannelValue(x, y, 1, soft)),
                          GammaOf(ChannelValue(x, y, 2, soft)), soft);
}

// As WriteOldLightmap, with each texel taken from its 2 x 2 samples.
void LightFace::WriteOldLightmapSoft() {
    const bool soft = true;
    const size_t entry = gOptions.noD3dLmaps ? 2 : 1;
    const size_t entries = static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]);
    const int32_t offset = AllocLightmapSpace(entries * entry);
    surface->lightmapOffset = offset;
    uint8_t* out = gLevel.textures.oldLightmaps.data() + offset;
    for (int32_t y = 0; y < size[1]; ++y)
        for (int32_t x = 0; x < size[0]; ++x, out += entry)
            StoreOldEntry(out, GammaOf(ChannelValue(x, y, 0, soft)), GammaOf(ChannelValue(x, y, 1, soft)),
                          GammaOf(ChannelValue(x, y, 2, soft)), soft);
}

namespace {

// The block's place on its page for a lightmap of width x height texels.
uint8_t* PlacePageBlock(SurfaceRecord* surface, int32_t width, int32_t height) {
    // The block is 2 texels wider and taller than the lightmap, which sits one texel in;
    // PadPageBorder fills the ring. lightmapS and lightmapT are bytes, so the corner must lie
    // below 256 on each axis.
    const LightmapBlock block = gLevel.textures.AllocLightmapBlock(width + 2, height + 2);
    surface->lightmapPage = block.page;
    surface->lightmapS = static_cast<uint8_t>(block.s + 1);
    surface->lightmapT = static_cast<uint8_t>(block.t + 1);
    uint8_t* page = gLevel.textures.LightmapPage(block.page);
    if (!page) CriticalError("E041: Map size - lightmap space overrun!");
    return page;
}

}  // namespace

// Bytes go blue, green, red (channel 2 first), then the ring is padded.
void LightFace::WritePageLightmap() {
    uint8_t* page = PlacePageBlock(surface, size[0], size[1]);
    for (int32_t y = 0; y < size[1]; ++y) {
        for (int32_t x = 0; x < size[0]; ++x) {
            uint8_t* texel = PageTexel(page, surface->lightmapS + x, surface->lightmapT + y);
            texel[0] = GammaOf(ChannelValue(x, y, 2, false));
            texel[1] = GammaOf(ChannelValue(x, y, 1, false));
            texel[2] = GammaOf(ChannelValue(x, y, 0, false));
        }
    }
    PadPageBorder();
}

void LightFace::WritePageLightmapSoft() {
    uint8_t* page = PlacePageBlock(surface, size[0], size[1]);
    for (int32_t y = 0; y < size[1]; ++y) {
        for (int32_t x = 0; x < size[0]; ++x) {
            uint8_t* texel = PageTexel(page, surface->lightmapS + x, surface->lightmapT + y);
            texel[0] = GammaOf(ChannelValue(x, y, 2, true));
            texel[1] = GammaOf(ChannelValue(x, y, 1, true));
            texel[2] = GammaOf(ChannelValue(x, y, 0, true));
        }
    }
    PadPageBorder();
}

// Fills the one-texel ring around the block by repeating the nearest edge texel outward.
void LightFace::PadPageBorder() {
    // A block without texels has nothing to repeat: its border stays as the
    // page holds it.
    if (size[0] < 1 || size[1] < 1) return;
    uint8_t* page = gLevel.textures.LightmapPage(surface->lightmapPage);
    if (!page) return;
    const int32_t left = surface->lightmapS;
    const int32_t top = surface->lightmapT;
    const int32_t right = left + size[0] - 1;
    const int32_t bottom = top + size[1] - 1;
    // Row ends go sideways first, so the row copies below carry them into the ring's four corners;
    // a 1 x 1 block ends as 3 x 3 copies of its texel.
    for (int32_t y : {top, bottom}) {
        CopyTexel(page, left, y, left - 1, y);
        CopyTexel(page, right, y, right + 1, y);
    }
    for (int32_t x = left - 1; x <= right + 1; ++x) {
        CopyTexel(page, x, top, x, top - 1);
        CopyTexel(page, x, bottom, x, bottom + 1);
    }
    for (int32_t y = top + 1; y < bottom; ++y) {
        CopyTexel(page, left, y, left - 1, y);
        CopyTexel(page, right, y, right + 1, y);
    }
}
