// Frame sequences, cycling and sky textures: how frames are ordered and
// renamed, how often each kind steps, and the pixels of their thumbnails
// step by step (golden tables worked out by hand from the wave table).
#include "editor/document/textures/anim_textures.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/editor/document/textures/texture_fixtures.h"

using namespace texture_tests;

namespace {

using AnimTextures = TextureTest;

// A plain texture of 4 x 4 (8-bit, every pixel the index) with a name.
CTexture* Frame(const char* name, uint8_t index = 1) {
    auto* frame = new CTexture;
    MakeFlat8(*frame, name, 4, 4, index);
    return frame;
}

std::vector<std::string> FrameNames(CAnimTexture& texture) {
    std::vector<std::string> names;
    for (int i = 0; i < texture.GetFrameCount(); ++i) names.push_back(texture.GetFrame(i)->name);
    return names;
}

TEST(WarpTable, OneSineWaveOfSeventyTwoEntries) {
    EnsureWarpTable();
    const int* table = WarpTable();
    ASSERT_NE(table, nullptr);
    // sin of 0, 5, ... degrees, plus 1, times 4, truncated; 30 degrees gives
    // exactly 6, 90 gives 8, 270 gives 0.
    const int first[20] = {4, 4, 4, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 8, 7};
    for (int k = 0; k < 20; ++k) EXPECT_EQ(table[k], first[k]) << k;
    EXPECT_EQ(table[42], 2);  // 210 degrees
    EXPECT_EQ(table[54], 0);  // 270 degrees
    for (int k = 0; k + 72 < kWarpTableSize; ++k) ASSERT_EQ(table[k], table[k + 72]) << k;
}

TEST_F(AnimTextures, FramesAreKeptInNumberOrderAndTheFirstNamesTheTexture) {
    CAnimTexture texture;
    texture.AddFrame(Frame("+2water", 2));
    EXPECT_EQ(texture.frameMarker, 3);
    EXPECT_STREQ(texture.name, "+2water");
    EXPECT_EQ(texture.levels[0].pixels[0], 2);  // the first frame's pixels
    texture.AddFrame(Frame("+5water", 5));      // appended: marker stays
    EXPECT_EQ(texture.frameMarker, 3);
    texture.AddFrame(Frame("+0water", 0));  // new first frame: its name
    EXPECT_EQ(texture.frameMarker, 1);
    EXPECT_STREQ(texture.name, "+0water");
    texture.AddFrame(Frame("+3water", 3));  // inserted before +5
    EXPECT_EQ(texture.frameMarker, 4);
    texture.AddFrame(Frame("+3Water", 7));  // an equal number goes after
    EXPECT_EQ(FrameNames(texture),
              (std::vector<std::string>{"+0water", "+2water", "+3water", "+3Water", "+5water"}));
    EXPECT_EQ(texture.GetFrameCount(), 5);
    EXPECT_EQ(texture.frameCount, 5);
    EXPECT_EQ(texture.GetFrame(4)->frameMarker, 6);
    EXPECT_EQ(texture.GetFrame(5), nullptr);
    EXPECT_EQ(texture.GetFrame(-1), nullptr);
    EXPECT_EQ(texture.levels[0].pixels[0], 2);  // still the first frame added
}

TEST_F(AnimTextures, FramesStepEverySecondTickThroughTheirThumbnails) {
    CAnimTexture texture;
    texture.AddFrame(Frame("+0fire", 10));
    texture.AddFrame(Frame("+1fire", 20));
    texture.AddFrame(Frame("+2fire", 30));
    texture.PrepareDisplay(DefaultViewPalette());
    EXPECT_EQ(texture.currentFrame, 0);
    EXPECT_EQ(texture.displayPixels, texture.GetFrame(0)->displayPixels);
    EXPECT_EQ(std::string(texture.name), "+0fire");
    EXPECT_EQ(texture.nameWidth, 36);  // "+0fire": 6 x 6
    EXPECT_EQ(texture.GetCyclePeriod(), 1);

    // tick: result, frame shown after it.
    const struct {
        int tick, result, frame;
    } ticks[] = {{0, 1, 0}, {1, 0, 0}, {2, 1, 1}, {2, 1, 1}, {3, 0, 1}, {4, 1, 2}, {7, 1, 0}, {8, 0, 0}};
    for (const auto& t : ticks) {
        EXPECT_EQ(texture.Advance(t.tick), t.result) << t.tick;
        EXPECT_EQ(texture.currentFrame, t.frame) << t.tick;
        EXPECT_EQ(texture.displayPixels, texture.GetFrame(t.frame)->displayPixels) << t.tick;
    }
}

TEST_F(AnimTextures, RenamingFramesKeepsTheirNumbersOrTurnsThemIntoAnotherKind) {
    auto make = [] {
        auto texture = std::make_unique<CAnimTexture>();
        texture->AddFrame(Frame("+0water"));
        texture->AddFrame(Frame("+1water"));
        return texture;
    };
    auto texture = make();
    EXPECT_EQ(texture->SetName("+4lava"), 0);
    EXPECT_EQ(FrameNames(*texture), (std::vector<std::string>{"+0lava", "+1lava"}));
    EXPECT_STREQ(texture->name, "+0lava");
    EXPECT_EQ(texture->SetName("lava"), 0);  // same rest: nothing
    EXPECT_EQ(texture->SetName("LAVA"), 0);
    EXPECT_EQ(texture->SetName(""), 0);
    EXPECT_STREQ(texture->name, "+0lava");

    texture = make();
    EXPECT_EQ(texture->SetName("*water"), 1);
    EXPECT_EQ(FrameNames(*texture), (std::vector<std::string>{"*water0", "*water1"}));
    EXPECT_STREQ(texture->name, "*water0");
    texture = make();
    EXPECT_EQ(texture->SetName("skyline"), 1);
    EXPECT_EQ(FrameNames(*texture), (std::vector<std::string>{"skyline0", "skyline1"}));
    // Frame names stay within 15 characters.
    texture = make();
    EXPECT_EQ(texture->SetName("*fifteen_charsX"), 1);
    EXPECT_STREQ(texture->GetFrame(1)->name, "*fifteen_charsX");

    CAnimTexture empty;
    EXPECT_EQ(empty.SetName("+0a"), 0);
}

// A 16-bit cycling texture whose full-size source pixel (column c, row r)
// shows as r x n + c + 1, made like the set makes it.
std::unique_ptr<CCycleTexture> Cycling(int n) {
    auto* source = new CTexture;
    MakeShowing16(*source, "*wave", n, n, true, [n](int x, int y) { return y * n + x + 1; });
    auto texture = std::make_unique<CCycleTexture>(source);
    texture->PrepareDisplay(nullptr);
    return texture;
}

// The drawn rectangle after `steps` steps against a golden n x n table.
void ExpectCycle(CCycleTexture& texture, int n, const std::vector<int>& golden) {
    const int x0 = texture.drawnRect[0];
    const int y0 = texture.drawnRect[1];
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            EXPECT_EQ(ThumbAt(texture, x0 + x, y0 + y), golden[size_t(y * n + x)]) << x << "," << y;
}

// The wave moves pixels by up to 9 columns and 8 rows, more than a 4 x 4 or
// 8 x 8 picture holds: coordinates wrap around the picture as often as
// needed (pixel (x, y) takes column table[i0 + y] + 1 + x and row y +
// table[180 + i0 + x], both modulo the size).
TEST_F(AnimTextures, CyclingFourByFourGoldenSteps) {
    auto texture = Cycling(4);
    EXPECT_EQ(std::vector<int>(texture->drawnRect, texture->drawnRect + 4), (std::vector<int>{30, 30, 4, 4}));
    EXPECT_EQ(texture->source->displaySize, 4 * 4 * 2);  // the source's full-size picture
    ExpectCycle(*texture, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(texture->Advance(1), 1);
    ExpectCycle(*texture, 4, {14, 11, 12, 9, 3, 16, 13, 14, 7, 4, 1, 2, 11, 8, 5, 6});
    EXPECT_EQ(texture->Advance(2), 1);
    ExpectCycle(*texture, 4, {11, 12, 9, 6, 15, 16, 13, 10, 4, 1, 2, 15, 8, 5, 6, 3});
    EXPECT_EQ(ThumbAt(*texture, 29, 30), kDisplayBackground);
    EXPECT_EQ(ThumbAt(*texture, 34, 33), kDisplayBackground);
}

TEST_F(AnimTextures, CyclingEightByEightGoldenSteps) {
    auto texture = Cycling(8);
    texture->Step();
    ExpectCycle(*texture, 8,
                {30, 23, 24, 17, 18, 11, 12, 13, 39, 32, 25, 26, 27, 20, 21, 22, 47, 40, 33, 34, 35, 28,
                 29, 30, 55, 48, 41, 42, 43, 36, 37, 38, 64, 49, 50, 51, 52, 45, 46, 47, 8,  57, 58, 59,
                 60, 53, 54, 55, 16, 1,  2,  3,  4,  61, 62, 63, 24, 9,  10, 11, 12, 5,  6,  7});
    texture->Step();
    ExpectCycle(*texture, 8,
                {23, 24, 17, 10, 11, 12, 5,  6,  31, 32, 25, 18, 19, 20, 13, 14, 40, 33, 34, 27, 28, 29,
                 22, 23, 48, 41, 42, 35, 36, 37, 30, 31, 56, 49, 50, 43, 44, 45, 38, 39, 64, 57, 58, 51,
                 52, 53, 46, 47, 1,  2,  3,  60, 61, 62, 55, 56, 9,  10, 11, 4,  5,  6,  63, 64});
    // The period is 36 steps: step 37 draws what step 1 drew.
    auto again = Cycling(8);
    again->Step();
    const std::vector<uint8_t> first(again->displayPixels, again->displayPixels + again->displaySize);
    for (int i = 0; i < 36; ++i) again->Step();
    EXPECT_EQ(std::vector<uint8_t>(again->displayPixels, again->displayPixels + again->displaySize), first);
    EXPECT_EQ(again->GetCyclePeriod(), 36);
}

TEST_F(AnimTextures, CyclingStepsOnEveryNewTickOnly) {
    auto texture = Cycling(4);
    EXPECT_EQ(texture->Advance(0), 1);  // same tick as the last step: no step
    EXPECT_EQ(texture->phase, 0);
    EXPECT_EQ(texture->Advance(1), 1);
    EXPECT_EQ(texture->Advance(1), 1);
    EXPECT_EQ(texture->Advance(2), 1);
    EXPECT_EQ(texture->phase, 4);
    // Without 16-bit display pixels a cycling texture stands still.
    SetDisplayFormat(64, 64, 32);
    auto still = Cycling(4);
    const std::vector<uint8_t> before(still->displayPixels, still->displayPixels + still->displaySize);
    still->Step();
    EXPECT_EQ(std::vector<uint8_t>(still->displayPixels, still->displayPixels + still->displaySize), before);
}

// A 128 x 128 texture is drawn from its level 1; the warp reads the
// full-size source with a column step of 2 and row offsets of 2 per row.
TEST_F(AnimTextures, CyclingALargerSourceWarpsInSourceCoordinates) {
    auto* source = new CTexture;
    MakeShowing16(*source, "*big", 128, 128, true, [](int x, int y) { return y * 128 + x; });
    CCycleTexture texture(source);
    texture.PrepareDisplay(nullptr);
    EXPECT_EQ(std::vector<int>(texture.drawnRect, texture.drawnRect + 4), (std::vector<int>{0, 0, 64, 64}));
    texture.Step();  // i0 = 2
    const struct {
        int x, y, value;
    } golden[] = {{0, 0, 390},  {1, 0, 392},     {63, 0, 1028}, {0, 1, 390},
                  {5, 7, 1555}, {20, 40, 10672}, {63, 63, 512}};
    for (const auto& g : golden) EXPECT_EQ(ThumbAt(texture, g.x, g.y), g.value) << g.x << "," << g.y;
}

// At 1024 x 1024 the wave index of the columns runs past the table's end
// from column 54 on: those pixels are skipped, so each row keeps its last 10
// pixels from the thumbnail as it was.
TEST_F(AnimTextures, CyclingStopsAtTheEndOfTheWaveTable) {
    auto* source = new CTexture;
    MakeShowing16(*source, "*huge", 1024, 1024, true, [](int x, int y) { return (y * 1024 + x) & 0x7FFF; });
    source->BuildMips(3, nullptr);  // the level the thumbnail is drawn from
    CCycleTexture texture(source);
    texture.PrepareDisplay(nullptr);
    ASSERT_EQ(std::vector<int>(texture.drawnRect, texture.drawnRect + 4), (std::vector<int>{0, 0, 64, 64}));
    const std::vector<uint8_t> before(texture.displayPixels, texture.displayPixels + texture.displaySize);
    texture.Step();
    EXPECT_EQ(ThumbAt(texture, 0, 0), 3092);
    EXPECT_EQ(ThumbAt(texture, 53, 0), 7012);
    EXPECT_EQ(ThumbAt(texture, 0, 63), 3088);
    EXPECT_EQ(ThumbAt(texture, 53, 63), 7008);
    for (int y = 0; y < 64; y += 9)
        for (int x = 54; x < 64; ++x)
            EXPECT_EQ(ThumbAt(texture, x, y), Word(before.data() + 2 * (y * 64 + x))) << x << "," << y;
}

TEST_F(AnimTextures, RenamingACyclingTextureRenamesItsSource) {
    auto texture = Cycling(4);
    EXPECT_EQ(texture->SetName("*other"), 0);
    EXPECT_STREQ(texture->source->name, "*other");
    EXPECT_EQ(texture->GetFrame(0), texture->source);
    EXPECT_EQ(texture->GetFrame(1), nullptr);
    EXPECT_EQ(texture->SetName("plain"), 1);
    EXPECT_EQ(texture->SetName(""), 0);
    EXPECT_STREQ(texture->name, "plain");
}

// A sky of 8 x 4: left half (front, 0 is transparent) over the right half
// (back), scrolling diagonally, the front twice as fast. Values shown are
// 100 + 10 y + x on the left (0 where x + y is a multiple of 3) and 200 +
// 10 y + x on the right.
TEST_F(AnimTextures, SkyLayersGoldenSteps) {
    CTexture plain;
    MakeShowing16(plain, "sky1", 8, 4, true, [](int x, int y) {
        return x < 4 ? ((x + y) % 3 ? 100 + 10 * y + x : 0) : 200 + 10 * y + x - 4;
    });
    plain.SetType('T');
    CSkyTexture sky(plain);
    EXPECT_EQ(plain.levels[0].pixels, nullptr);  // taken over
    EXPECT_EQ(sky.typeLetter, 'T');
    EXPECT_EQ(sky.frameMarker, kFrameSky);
    sky.PrepareDisplay(nullptr);
    ASSERT_EQ(std::vector<int>(sky.drawnRect, sky.drawnRect + 4), (std::vector<int>{30, 30, 4, 4}));
    EXPECT_EQ(sky.GetCyclePeriod(), 4);
    auto expect = [&](const int golden[4][4]) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(ThumbAt(sky, 30 + x, 30 + y), golden[y][x]) << x << "," << y;
    };
    const int prepared[4][4] = {
        {200, 101, 102, 203}, {110, 111, 212, 113}, {120, 221, 122, 123}, {230, 131, 132, 233}};
    expect(prepared);
    EXPECT_EQ(sky.Advance(1), 1);
    const int step1[4][4] = {
        {122, 123, 120, 232}, {132, 200, 201, 131}, {102, 210, 211, 101}, {223, 113, 110, 111}};
    expect(step1);
    EXPECT_EQ(sky.Advance(1), 1);  // same tick: no step
    expect(step1);
    sky.Step();
    const int step2[4][4] = {
        {222, 101, 102, 221}, {110, 111, 230, 113}, {120, 203, 122, 123}, {212, 131, 132, 211}};
    expect(step2);
    EXPECT_EQ(ThumbAt(sky, 29, 29), kDisplayBackground);
}

TEST_F(AnimTextures, SkyPixelsForTheRendererAreHalfWidthAndMirrored) {
    CTexture plain;
    // Row 0: front 1 0 3 4 | back 5 6 7 8; row 1: front 0 0 0 0 | back 9 10 11 12.
    MakeImage(plain, "sky", 8, 2, 8, false, [](int x, int y, uint8_t* p) {
        const uint8_t rows[2][8] = {{1, 0, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 9, 10, 11, 12}};
        p[0] = rows[y][x];
    });
    CSkyTexture sky(plain);
    int width = 0, height = 0, bits = 0;
    uint8_t* pixels = sky.GetPixels(&width, &height, &bits);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{4, 3, 6, 1, 12, 11, 10, 9}));
    sky.ReleasePixels(pixels);
    EXPECT_EQ(sky.handedOut, nullptr);
    // A picture handed out and not given back is freed with the texture
    // (the sanitizer would report a leak).
    EXPECT_NE(sky.GetPixels(nullptr, nullptr, nullptr), nullptr);

    EXPECT_EQ(sky.SetName("skyblue"), 0);
    EXPECT_EQ(sky.SetName("sk"), 1);
    EXPECT_EQ(sky.SetName("*sky"), 1);
}

}  // namespace
