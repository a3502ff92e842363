// The lighting stage on small levels that the geometry stage compiles first:
// lit and shadowed faces, the sun, ambient light, the lightmap lumps byte by
// byte, the shortened modes and the interim files, and levels the stage must
// refuse cleanly.
#include "compiler/core/lighting/lighting_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "compiler/core/lighting/lighting_state.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/run/progress.h"
#include "tests/compiler/core/lit_level_support.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/core/stage1_test_support.h"

namespace {

namespace fs = std::filesystem;
using block_test::Point;
using stage1_test::LevelBox;
using stage1_test::LevelSource;
using stage1_test::LightRecord;
using stage1_test::LumpBytes;
using stage1_test::StartRecord;

// Plain substring test, used on captured log text.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A light record with a range and a flags word of its own.
std::string LightWith(const Point& p, const std::string& brightness, const std::string& flags = "") {
    // When flags is empty the flags line is left out entirely, not written as a blank line, so
    // brightness is then the record's last line.
    return "{\n\t2\n\t" + block_test::Number(p.x) + " " + block_test::Number(p.y) + " " +
           block_test::Number(p.z) + "\n\t90 0 0\n\t" + brightness + (flags.empty() ? "" : "\n\t" + flags) +
           "\n}\n";
}

// One room of 256 x 256 x 128 inside walls 16 thick.
std::vector<LevelBox> OneRoom(float x0 = 0) {
    // The outer walls span x0 - 16 to x0 + 272 and the inside is x0..x0 + 256, y 0..256, z 0..128;
    // with rooms at 0 and 400 the outer walls stand 400 - 272 = 128 units apart, so the rooms
    // share no face.
    return {
        {{x0 - 16, -16, -16}, {x0 + 272, 272, 0}, "floor_1"},
        {{x0 - 16, -16, 128}, {x0 + 272, 272, 144}, "ceil"},
        {{x0 - 16, -16, 0}, {x0, 272, 128}},
        {{x0 + 256, -16, 0}, {x0 + 272, 272, 128}},
        {{x0, -16, 0}, {x0 + 256, 0, 128}},
        {{x0, 256, 0}, {x0 + 256, 272, 128}},
    };
}

// Each test writes a source and a WAD, runs the stages through these helpers, then reads the
// written level back or looks at its raw lumps.
class LightingStageTest : public stage1_test::Stage1Test {
protected:
    // The lighting stage keeps state between runs; resetting it at construction and destruction
    // keeps one test's data from reaching the next.
    LightingStageTest() { ResetLightingStage(); }
    ~LightingStageTest() override { ResetLightingStage(); }

    void WriteLevel(const std::vector<LevelBox>& boxes, const std::vector<std::string>& objects) {
        // Every level written here uses the two-room WAD for its textures.
        WriteSource(LevelSource(boxes, objects, Path("level.$$w")));
        WriteWad(stage1_test::TwoRoomsWad().Bytes());
    }

    // The geometry stage, then the lighting stage under the same options.
    // Returns the critical error's message, or "".
    std::string CompileAndLight(const std::function<void(CompilerOptions&)>& options = {}) {
        const std::string geometry = Compile(options);
        // A geometry failure comes back with a "geometry: " prefix, so the assertion shows which
        // stage refused the level; the lighting stage is not run then.
        if (!geometry.empty()) return "geometry: " + geometry;
        return Light();
    }

    // The lighting stage alone, with the options as they stand.
    std::string Light() {
        // Reset before each run, so tests that light several times in one body start every run
        // from a fresh stage.
        ResetLightingStage();
        try {
            CompileLightingStage();
        } catch (const CriticalErrorException& error) {
            // Only critical errors are turned into text; any other exception escapes and fails the
            // test.
            return error.Message();
        }
        return "";
    }

    // The lit level read back from the file.
    std::unique_ptr<LevelImage> ReadBack() { return lvc_check::ReadLevel(LevelPath()); }

    // Bytes of one lump taken from the level file as written, without reading the rest.
    std::vector<uint8_t> Lump(int lump) { return LumpBytes(LevelBytes(), lump); }
};

TEST_F(LightingStageTest, FacesNearALightAreLitAndFacesBehindAWallStayDark) {
    // Two sealed rooms side by side; only the first has a light.
    std::vector<LevelBox> boxes = OneRoom(0);
    // Room B is the same room moved 400 units along x; its boxes follow room A's.
    for (const LevelBox& box : OneRoom(400)) boxes.push_back(box);
    WriteLevel(boxes,
               {LightRecord({128, 128, 100}), StartRecord({64, 64, 32}), StartRecord({464, 64, 32}, "b")});
    ASSERT_EQ(CompileAndLight(), "");
    // A dot for every 30 surfaces lit.
    const std::string log = capture_.text();
    // The heading is searched with its leading space and newline, so a change to its wording makes
    // the assertion below fail with the log shown.
    const size_t start = log.find(" \nGenerating lightmaps ...");
    ASSERT_NE(start, std::string::npos) << log;
    // The heading is 26 characters long, so start + 26 is just past its "..."; the first non-dot
    // from there must be the start of " ok", which holds only if dots alone were printed in
    // between.
    EXPECT_EQ(log.find_first_not_of('.', start + 26), log.find(" ok", start)) << log;

    std::unique_ptr<LevelImage> level = ReadBack();
    int litInA = 0, darkInB = 0;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        // Surfaces without a lightmap are skipped and counted neither lit nor dark.
        if (!s.hasLightmap) continue;
        const SurfaceRecord& record = level->geometry.surfaces[static_cast<size_t>(s.index)];
        EXPECT_EQ(record.lightmapScale, 4) << s.index;
        EXPECT_EQ(record.lightmapOffset, 0) << "with pages the surfaces keep the dark block's offset";
        // Room A's inside is x 0..256, y 0..256, z 0..128; x uses strict bounds at 0 and 256 while
        // y and z allow one unit of slack, so the floor at z = 0 and walls at y = 0 and 256 count
        // as inside but walls at x = 0 and 256 do not.
        const bool inRoomA = s.centre[0] > 0 && s.centre[0] < 256 && s.centre[2] > -1 && s.centre[2] < 129 &&
                             s.centre[1] > -1 && s.centre[1] < 257;
        const bool inRoomB = s.centre[0] > 400 && s.centre[0] < 656 && s.centre[2] > -1 &&
                             s.centre[2] < 129 && s.centre[1] > -1 && s.centre[1] < 257;
        // A floor is an upward normal with its centre on z = 0; only these are required to be lit
        // in room A.
        const bool floor = s.normal[2] > 0.9f && std::fabs(s.centre[2]) < 0.5f;
        if (inRoomA && floor) {
            EXPECT_FALSE(s.dark) << s.index;
            EXPECT_GT(lit_level::PageMean(*level, s), 100.0) << s.index;
            ++litInA;
        }
        if (inRoomB) {
            EXPECT_TRUE(s.dark) << "no light reaches room B: surface " << s.index;
            ++darkInB;
        }
    }
    EXPECT_GT(litInA, 0);
    EXPECT_GT(darkInB, 0);
    EXPECT_GE(level->textures.pages.Count(), 2) << "the dark page and a page of blocks";
    // The dark page is page 0, every byte gamma[0].
    const uint8_t* dark = level->textures.pages.Page(0);
    ASSERT_NE(dark, nullptr);
    // The expected byte is entry 0 of a gamma table built for 1.5, so this check ties the dark
    // page to that gamma.
    const uint8_t g0 = BuildGammaTable(1.5f)[0];
    EXPECT_TRUE(std::all_of(dark, dark + kLightmapPageBytes, [&](uint8_t b) { return b == g0; }));
    EXPECT_GT(level->textures.oldLightmapLength, 289);
    // The progress total must equal the count of all surfaces, including those the loop skipped
    // for having no lightmap.
    EXPECT_EQ(ProgressTotal.load(), static_cast<int32_t>(level->geometry.surfaces.size()));
}

TEST_F(LightingStageTest, BlocksOnThePagesAreSurroundedByTheirEdgeTexels) {
    WriteLevel(OneRoom(), {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})});
    ASSERT_EQ(CompileAndLight(), "");
    std::unique_ptr<LevelImage> level = ReadBack();
    int checked = 0;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        if (!s.hasLightmap || s.dark) continue;
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        const int32_t w = s.size[0], h = s.size[1];
        // The block must start at least one texel in from the page edge and end at least one
        // before it, so its border ring at -1 and at w or h stays on the page.
        ASSERT_GE(r.lightmapS, 1);
        ASSERT_LE(r.lightmapS + w, kLightmapPageSide - 1);
        ASSERT_LE(r.lightmapT + h, kLightmapPageSide - 1);
        auto same = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            // Compares the three colour bytes of two texels, with coordinates relative to the
            // block's s and t.
            return std::equal(lit_level::Texel(*level, r, x1, y1), lit_level::Texel(*level, r, x1, y1) + 3,
                              lit_level::Texel(*level, r, x2, y2));
        };
        for (int32_t y = 0; y < h; ++y) {
            EXPECT_TRUE(same(-1, y, 0, y)) << s.index << " row " << y;
            EXPECT_TRUE(same(w, y, w - 1, y)) << s.index << " row " << y;
        }
        // Columns run from -1 to w, so each corner of the ring must equal the border texel beside
        // it and, through the row check above, the block's corner texel.
        for (int32_t x = -1; x <= w; ++x) {
            EXPECT_TRUE(same(x, -1, x, 0)) << s.index << " column " << x;
            EXPECT_TRUE(same(x, h, x, h - 1)) << s.index << " column " << x;
        }
        ++checked;
    }
    // More than five non-dark blocks must have been checked, so the test cannot pass on an unlit
    // room.
    EXPECT_GT(checked, 5);
}

TEST_F(LightingStageTest, TheSunLightsFacesTurnedTowardsIt) {
    // A slab in the open (no outside fill): its top faces the sun, its
    // bottom faces away.
    const std::vector<LevelBox> slab = {{{-64, -64, -16}, {64, 64, 0}, "floor_1"}};
    WriteLevel(slab, {StartRecord({0, 0, 32})});
    auto sun = [](CompilerOptions& o) {
        o.noFill = true;
        // The sun gets 100 on every channel; the slab needs no light record of its own.
        o.sunRgb[0] = o.sunRgb[1] = o.sunRgb[2] = 100.0f;
    };
    ASSERT_EQ(CompileAndLight(sun), "");
    std::unique_ptr<LevelImage> level = ReadBack();
    bool top = false, bottom = false;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        // Top and bottom are picked by normal alone; the slab's sides have horizontal normals and
        // are not checked.
        if (s.normal[2] > 0.9f) {
            top = true;
            EXPECT_FALSE(s.dark);
            EXPECT_GT(lit_level::PageMean(*level, s), 200.0);
        }
        if (s.normal[2] < -0.9f) {
            bottom = true;
            EXPECT_TRUE(s.dark);
        }
    }
    EXPECT_TRUE(top && bottom);

    // Without -sunrgb the sun does not shine.
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) { o.noFill = true; }), "");
    EXPECT_TRUE(Lump(kLumpLightmapPages).empty()) << "only the dark page: not written";
}

TEST_F(LightingStageTest, MonoSunOfOneColourLightsLikeAWhiteSun) {
    const std::vector<LevelBox> slab = {{{-64, -64, -16}, {64, 64, 0}, "floor_1"}};
    WriteLevel(slab, {StartRecord({0, 0, 32})});
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) {
                  o.noFill = true;
                  o.sunRgb[0] = o.sunRgb[1] = o.sunRgb[2] = 40.0f;
              }),
              "");
    // The pages of the white sun are kept to compare the next two runs against.
    const std::vector<uint8_t> white = Lump(kLumpLightmapPages);
    ASSERT_FALSE(white.empty());
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) {
                  o.noFill = true;
                  o.mono = true;
                  // With mono only the red channel is given, yet the pages must equal those of the
                  // 40, 40, 40 run byte for byte.
                  o.sunRgb[0] = 40.0f;
              }),
              "");
    EXPECT_EQ(Lump(kLumpLightmapPages), white);
    // The same red sun without mono shows that the match above comes from mono.
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) {
                  o.noFill = true;
                  o.sunRgb[0] = 40.0f;
              }),
              "");
    EXPECT_NE(Lump(kLumpLightmapPages), white) << "without -mono the sun is red";
}

TEST_F(LightingStageTest, WithoutLightEverySurfaceKeepsTheSharedDarkLightmap) {
    WriteLevel(OneRoom(), {StartRecord({64, 64, 32})});
    ASSERT_EQ(CompileAndLight(), "");
    std::unique_ptr<LevelImage> level = ReadBack();
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        if (!s.hasLightmap) continue;
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        // Offset 0 and page 0 on every surface means all of them share the one dark block and dark
        // page.
        EXPECT_EQ(r.lightmapOffset, 0);
        EXPECT_EQ(r.lightmapPage, 0);
        EXPECT_TRUE(s.dark);
        EXPECT_EQ(r.lightmapScale, 4);
    }
    // One dark block and one dark page: neither lump is written.
    EXPECT_TRUE(Lump(kLumpOldLightmaps).empty());
    EXPECT_TRUE(Lump(kLumpLightmapPages).empty());

    // Same level with litmapsOnly set, which must leave every surface without lightmap data.
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) { o.litmapsOnly = true; }), "");
    level = ReadBack();
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        if (!s.hasLightmap) continue;
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        // Scale kNoLightmapScale and offset -1 mark a surface with no lightmap; no pages are kept
        // either.
        EXPECT_EQ(r.lightmapScale, kNoLightmapScale);
        EXPECT_EQ(r.lightmapOffset, -1);
    }
    EXPECT_EQ(level->textures.pages.Count(), 0);
}

TEST_F(LightingStageTest, AmbientLightFillsTheOldLightmapLumpBlockByBlock) {
    WriteLevel(OneRoom(), {StartRecord({64, 64, 32})});
    auto ambient = [](CompilerOptions& o) {
        // With noD3dLmaps the pages lump must be empty (checked below), so the ambient light is
        // read from the old lump alone.
        o.noD3dLmaps = true;
        o.ambRgb[0] = o.ambRgb[1] = o.ambRgb[2] = 50.0f;
    };
    ASSERT_EQ(CompileAndLight(ambient), "");
    const std::vector<uint8_t> file = LevelBytes();
    ASSERT_GE(file.size(), 4u);
    // The written file must start with the four bytes LVC5.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "LVC5");
    EXPECT_TRUE(LumpBytes(file, kLumpLightmapPages).empty());
    const std::vector<uint8_t> lump = LumpBytes(file, kLumpOldLightmaps);

    // Every channel: 50 % of 255, truncated, through the gamma table, its two
    // low bits cleared; a grey keeps green's low bit clear too.
    const uint8_t g = BuildGammaTable(1.5f)[127] & 0xFC;
    // Packs the channel into a 16-bit word of 5, 6 and 5 bits: red in bits 11 to 15, green in bits
    // 6 to 10 with bit 5 zero, blue in bits 0 to 4; for g = 0xA4 this gives 0xA000 | 0x500 | 0x14
    // = 0xA514.
    const uint16_t word = static_cast<uint16_t>(((g & 0xF8) << 8) | ((g & 0xF8) << 3) | (g >> 3));

    std::unique_ptr<LevelImage> level = ReadBack();
    // The shared dark block (578 zero bytes) comes first, then one block per
    // lit surface in surface order, each at the next multiple of 4.
    ASSERT_GE(lump.size(), 578u);
    EXPECT_TRUE(std::all_of(lump.begin(), lump.begin() + 578, [](uint8_t b) { return b == 0; }));
    size_t cursor = 578;
    int blocks = 0;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        if (!s.hasLightmap) continue;
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        // Rounds up to a multiple of 4: after the 578-byte dark block the first surface block
        // starts at 580.
        cursor = (cursor + 3) & ~size_t{3};
        ASSERT_EQ(r.lightmapOffset, static_cast<int32_t>(cursor)) << s.index;
        const size_t entries = static_cast<size_t>(s.size[0]) * static_cast<size_t>(s.size[1]);
        // Each entry takes 2 bytes, so the block must end inside the lump before its words are
        // read.
        ASSERT_LE(cursor + 2 * entries, lump.size());
        for (size_t e = 0; e < entries; ++e)
            ASSERT_EQ(LoadU16(lump.data() + cursor + 2 * e), word) << s.index << " entry " << e;
        cursor += 2 * entries;
        ++blocks;
    }
    EXPECT_GT(blocks, 6);
    // The lump ends right after the last block, with no padding after it.
    EXPECT_EQ(lump.size(), cursor);
}

TEST_F(LightingStageTest, NegativeAmbientLightDarkensEverySurface) {
    // A lit room, and one that no light reaches.
    std::vector<LevelBox> boxes = OneRoom(0);
    for (const LevelBox& box : OneRoom(400)) boxes.push_back(box);
    WriteLevel(boxes,
               {LightRecord({128, 128, 100}), StartRecord({64, 64, 32}), StartRecord({464, 64, 32}, "b")});
    ASSERT_EQ(CompileAndLight(), "");
    std::unique_ptr<LevelImage> plain = ReadBack();
    // Same level with ambient light of -50 on every channel.
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) { o.ambRgb[0] = o.ambRgb[1] = o.ambRgb[2] = -50.0f; }),
              "");
    std::unique_ptr<LevelImage> darker = ReadBack();

    const std::vector<lit_level::SurfaceLightmap> before = lit_level::Surfaces(*plain);
    const std::vector<lit_level::SurfaceLightmap> after = lit_level::Surfaces(*darker);
    ASSERT_EQ(before.size(), after.size());
    int dimmed = 0;
    // Surfaces are matched by index, which needs the same surface list from both runs (asserted
    // above).
    for (size_t i = 0; i < before.size(); ++i) {
        if (!before[i].hasLightmap) continue;
        const double was = lit_level::PageMean(*plain, before[i]);
        const double is = lit_level::PageMean(*darker, after[i]);
        // No surface may grow brighter; the count below requires that at least one grew darker.
        EXPECT_LE(is, was) << "surface " << i;
        // The comparison adds 1 only when the surface is strictly darker.
        dimmed += is < was;
    }
    EXPECT_GT(dimmed, 0);
}

TEST_F(LightingStageTest, AmbientLightFillsThePageBlocks) {
    WriteLevel(OneRoom(), {StartRecord({64, 64, 32})});
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) { o.ambRgb[0] = o.ambRgb[1] = o.ambRgb[2] = 50.0f; }),
              "");
    // Page texels hold the full gamma value g, with no bits cleared.
    const uint8_t g = BuildGammaTable(1.5f)[127];
    // The old lightmaps hold the luminance of the masked channels.
    const float m = static_cast<float>(g & 0xFC);
    // The three weights add up to 1, so for equal channels this is m up to float rounding; the
    // truncating cast is taken on the float sum as written rather than assuming m.
    const uint8_t luminance = static_cast<uint8_t>(m * 0.2125f + m * 0.7154f + m * 0.0721f);
    std::unique_ptr<LevelImage> level = ReadBack();
    // With pages written the sun record's flags must be exactly kSunHasLightmapPages.
    EXPECT_EQ(level->objects.SunRecordFlags(), std::optional<int32_t>(kSunHasLightmapPages));
    const std::vector<uint8_t> old = Lump(kLumpOldLightmaps);
    ASSERT_GT(old.size(), 289u);
    // Only the lump's last byte is checked, which belongs to the last lit surface.
    EXPECT_EQ(old.back(), luminance);
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        if (!s.hasLightmap) continue;
        EXPECT_FALSE(s.dark) << s.index;
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        // x and y run from -1 to the block size, so the border ring around each block must hold g
        // as well.
        for (int32_t y = -1; y <= s.size[1]; ++y)
            for (int32_t x = -1; x <= s.size[0]; ++x) {
                const uint8_t* texel = lit_level::Texel(*level, r, x, y);
                ASSERT_NE(texel, nullptr);
                ASSERT_EQ(texel[0], g);
                ASSERT_EQ(texel[1], g);
                ASSERT_EQ(texel[2], g);
            }
    }
}

TEST_F(LightingStageTest, ALightAskingForFineSamplingLightsItsFacesAtSpacingEight) {
    // The light carries flags word 1, which LightWith writes as the record's last line.
    WriteLevel(OneRoom(), {LightWith({128, 128, 100}, "200 200 200 300", "1"), StartRecord({64, 64, 32})});
    ASSERT_EQ(CompileAndLight(), "");
    std::unique_ptr<LevelImage> level = ReadBack();
    int fine = 0;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        if (!s.hasLightmap) continue;
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        if (!s.dark) {
            // Lit surfaces must get lightmapScale 3 here, where plain lights in the first test
            // give 4.
            EXPECT_EQ(r.lightmapScale, 3) << s.index;
            ++fine;
        }
    }
    EXPECT_GT(fine, 0);
}

TEST_F(LightingStageTest, SmoothShadedFacesAreLitWithTheirInterpolatedNormals) {
    // Every face of the room asks for smooth shading (flags word 0x4000).
    std::string source =
        LevelSource({}, {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})}, Path("level.$$w"));
    std::string blocks;
    for (const LevelBox& box : OneRoom()) {
        const std::string face = box.texture + " 0 0 0 1 1 : 0100000000000000 0 50 ndef";
        blocks += block_test::Block51(block_test::BoxVertices51(box.lo, box.hi),
                                      block_test::BoxFaces51(std::vector<std::string>(6, face)));
    }
    // The blocks go in just before the first "}\n{\n\t5" of the source, that is, before the
    // closing brace of the record ahead of it.
    source.insert(source.find("}\n{\n\t5"), blocks);
    WriteSource(source);
    WriteWad(stage1_test::TwoRoomsWad().Bytes());
    ASSERT_EQ(CompileAndLight(), "");
    std::unique_ptr<LevelImage> level = ReadBack();
    int smooth = 0, lit = 0;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        const Texinfo& texinfo = level->textures.texinfos[static_cast<size_t>(r.texinfo)];
        // Only surfaces whose texinfo has kTexinfoSmooth and which have a lightmap are counted.
        if (!(texinfo.flags & kTexinfoSmooth) || !s.hasLightmap) continue;
        ++smooth;
        if (!s.dark && lit_level::PageMean(*level, s) > 60.0) ++lit;
    }
    EXPECT_GT(smooth, 6);
    // At least 80 % of smooth surfaces must be lit: with 10 smooth surfaces, 8 need a page mean
    // above 60.
    EXPECT_GE(lit * 10, smooth * 8) << "the light reaches most of the room";
}

TEST_F(LightingStageTest, ThePortalFileGoesUnlessKeptAndTheOtherInterimFileGoes) {
    WriteLevel(OneRoom(), {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})});
    // Only the geometry stage runs here, so the portal file can be seen before lighting.
    ASSERT_EQ(Compile(), "");
    ASSERT_TRUE(fs::exists(Path("level.$$p")));
    // A stray $$v file is written so that its removal by the lighting stage can be checked.
    testing_support::WriteText(Path("level.$$v"), "x");
    ASSERT_EQ(Light(), "");
    EXPECT_FALSE(fs::exists(Path("level.$$p")));
    EXPECT_FALSE(fs::exists(Path("level.$$v")));

    // keepPortal is set for the geometry run and stays in the options that Light then uses.
    ASSERT_EQ(Compile([](CompilerOptions& o) { o.keepPortal = true; }), "");
    ASSERT_EQ(Light(), "");
    EXPECT_TRUE(fs::exists(Path("level.$$p")));
}

TEST_F(LightingStageTest, LightingALitLevelAgainGivesTheSameLevel) {
    WriteLevel(OneRoom(), {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})});
    ASSERT_EQ(CompileAndLight(), "");
    const std::vector<uint8_t> first = LevelBytes();
    // The first run must have written pages, or the comparisons below could pass on an unlit
    // level.
    ASSERT_FALSE(LumpBytes(first, kLumpLightmapPages).empty());

    // -lightsonly as a new program run: the geometry stage does nothing, the
    // lighting stage replaces the objects from the source and lights again.
    auto lightsOnly = [](CompilerOptions& o) { o.lightsOnly = true; };
    ASSERT_EQ(CompileAndLight(lightsOnly), "");
    // The log must report the objects taken from the source.
    EXPECT_TRUE(Contains(capture_.text(), "\nUpdating 3 objects...\n")) << capture_.text();
    EXPECT_EQ(LevelBytes(), first);
    ASSERT_EQ(CompileAndLight(lightsOnly), "");
    // A third run must still give the same bytes.
    EXPECT_EQ(LevelBytes(), first) << "lump 16 does not grow from run to run";
}

TEST_F(LightingStageTest, ShortenedModesLeaveTheStageIdle) {
    WriteLevel(OneRoom(), {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})});
    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> before = LevelBytes();
    // Each mode is a pointer to a bool member of CompilerOptions, set on the global gOptions for
    // one run and cleared before the next, so each mode is tried alone.
    for (auto mode : {&CompilerOptions::entsOnly, &CompilerOptions::texsOnly}) {
        gOptions.*mode = true;
        EXPECT_EQ(Light(), "");
        // The level file must stay unchanged byte for byte.
        EXPECT_EQ(LevelBytes(), before);
        gOptions.*mode = false;
    }
    // With the stage idle the portal file is not removed.
    EXPECT_TRUE(fs::exists(Path("level.$$p")));
}

TEST_F(LightingStageTest, PreviewLightsWithoutSoftSampling) {
    WriteLevel(OneRoom(), {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})});
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) { o.preview = true; }), "");
    // Preview must leave gOptions.soft switched off after the run.
    EXPECT_FALSE(gOptions.soft);
    std::unique_ptr<LevelImage> level = ReadBack();
    // Preview adds 16 to the sun record's flags on top of kSunHasLightmapPages.
    EXPECT_EQ(level->objects.SunRecordFlags(), std::optional<int32_t>(kSunHasLightmapPages | 16));
    int lit = 0;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level))
        if (s.hasLightmap && !s.dark) ++lit;
    EXPECT_GT(lit, 0);
}

TEST_F(LightingStageTest, AFaceTooLargeForItsLightmapWarnsOnceAndLosesItsTexture) {
    // A floor whose texture is scaled down twentyfold: 5,120 texture units
    // across, far more than 17 samples at spacing 16.
    std::vector<LevelBox> boxes = OneRoom();
    const std::string tiny = "floor_1 0 0 0 0.05 0.05 : 0000 0 50 ndef";
    const std::string stone = "stone 0 0 0 1 1 : 0000 0 50 ndef";
    // The first box of OneRoom, the floor, is removed and replaced by the block below, one of
    // whose six faces carries the scaled texture.
    boxes.erase(boxes.begin());
    std::string source =
        LevelSource(boxes, {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})}, Path("level.$$w"));
    const std::string floor =
        block_test::Block51(block_test::BoxVertices51({-16, -16, -16}, {272, 272, 0}),
                            block_test::BoxFaces51({stone, tiny, stone, stone, stone, stone}));
    source.insert(source.find("}\n{\n\t5"), floor);
    WriteSource(source);
    WriteWad(stage1_test::TwoRoomsWad().Bytes());
    // Without subdividing it the face stays one surface.
    ASSERT_EQ(CompileAndLight([](CompilerOptions& o) { o.subdivide = 100000; }), "");
    const std::string log = capture_.text();
    const size_t first = log.find(" \nWARNING W149: \"FLOOR_1\" - invalid surface size\n");
    EXPECT_NE(first, std::string::npos) << log;
    // W149 begins 10 characters into the match, so searching from first + 20 starts past it and
    // can only find a second warning.
    EXPECT_EQ(log.find("W149", first + 20), std::string::npos) << "once a run";
    std::unique_ptr<LevelImage> level = ReadBack();
    int fallen = 0;
    // Surfaces whose texinfo is 0 are counted as having lost their texture.
    for (const SurfaceRecord& r : level->geometry.surfaces) fallen += r.texinfo == 0;
    EXPECT_GT(fallen, 0);
}

TEST_F(LightingStageTest, LightsOfHugeOrEndlessRangeLightCleanly) {
    struct Case {
        const char* brightness;
        bool lights;
    };
    // A range of 1e30 reaches everything; values too large for a float's sums
    // saturate; an endless or undefined range gives no light at all.
    const Case cases[] = {{"200 200 200 1e30", true},
                          {"1e38 1e38 1e38 50", true},
                          {"200 200 200 inf", false},
                          {"200 200 200 nan", false}};
    // Each case rewrites the level and runs both stages anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        WriteLevel(OneRoom(), {LightWith({128, 128, 100}, c.brightness), StartRecord({64, 64, 32})});
        ASSERT_EQ(CompileAndLight(), "");
        std::unique_ptr<LevelImage> level = ReadBack();
        int lit = 0;
        for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level))
            if (s.hasLightmap && !s.dark) ++lit;
        // Whether any surface is lit must match the case's expectation.
        EXPECT_EQ(lit > 0, c.lights);
    }
}

TEST_F(LightingStageTest, LevelsThatCannotBeLitAreRefusedCleanly) {
    WriteLevel(OneRoom(), {LightRecord({128, 128, 100}), StartRecord({64, 64, 32})});
    ASSERT_EQ(Compile(), "");
    const std::vector<uint8_t> good = LevelBytes();
    // Each damage starts from the good bytes, so only one field is wrong in each case.
    auto corrupt = [&](int lump, size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        // The lump table follows a 4-byte header, 8 bytes per lump; the first 4 bytes of an entry
        // hold the lump's offset in the file.
        const uint32_t offset = LoadU32(bytes.data() + 4 + 8 * lump);
        StoreI32(bytes.data() + offset + at, value);
        testing_support::WriteBytes(LevelPath(), bytes);
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string message;
    };
    const Case cases[] = {
        {"object count", [&] { corrupt(kLumpObjects, 0, 1 << 28); }, kInvalidLvcFormat},
        {"object offset", [&] { corrupt(kLumpObjects, 4, 1 << 20); }, kInvalidLvcFormat},
        {"surface texinfo", [&] { corrupt(kLumpSurfaces, 8, 0x7fff0004); }, kInvalidLvcFormat},
        {"surface edges", [&] { corrupt(kLumpSurfaces, 4, 1 << 24); }, kInvalidLvcFormat},
        {"surface edge", [&] { corrupt(kLumpSurfaceEdges, 0, -(1 << 30)); }, kInvalidLvcFormat},
        {"node child", [&] { corrupt(kLumpNodes, 24, 1 << 20); },
         "Invalid node structure ! Misplaced detail brush ?"},
        {"no nodes",
         [&] {
             std::vector<uint8_t> bytes = good;
             // Zeroing both words of the nodes entry leaves the file with an empty nodes lump.
             StoreU32(bytes.data() + 4 + 8 * kLumpNodes, 0);
             StoreU32(bytes.data() + 8 + 8 * kLumpNodes, 0);
             testing_support::WriteBytes(LevelPath(), bytes);
         },
         "Invalid LVC file- no nodes found."},
        {"empty file", [&] { testing_support::WriteBytes(LevelPath(), {}); },
         "\nCouldn\u00b4t read LVC file " + LevelPath() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        // Each message must match exactly, with its leading and trailing newlines.
        EXPECT_EQ(Light(), c.message);
    }

    // With no file at all the stage must report it and must not leave an empty level file behind.
    fs::remove(LevelPath());
    EXPECT_EQ(Light(), "\nCouldn\u00b4t read LVC file " + LevelPath() + "\n");
    EXPECT_FALSE(fs::exists(LevelPath())) << "no empty level is created";
}

}  // namespace
