// The grid under the level and the spacing it reports through notify code 3.

#include <gtest/gtest.h>

#include <vector>

#include "tests/plugins/byxbase/byx_test_support.h"

using namespace byx_test;

namespace {

// One notify call as the test records it: the code, then the first two values of the data, or -1
// for both when the data pointer is null.
struct Notice {
    int code;
    int32_t x, y;
};
// Shared by the fixture and the callback. SetUp and Frame both clear it, so a returned list holds
// only the calls from the frame just drawn.
std::vector<Notice> gNotices;

// Always answers 1. It reads data[0] and data[1] as the x and y spacing of notify code 3.
int RecordNotice(int code, const int32_t* data) {
    gNotices.push_back(Notice{code, data ? data[0] : -1, data ? data[1] : -1});
    return 1;
}

// Three distinct colours, so a pixel read shows whether a minor line, a major line or an axis drew
// it.
constexpr uint32_t kMinor = 0x102030, kMajor = 0x405060, kAxes = 0x708090;

class ByxGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNotices.clear();
        def = NewDefault();
        view = NewView(*def, surface, kRendererMode2D);
        ASSERT_TRUE(view);
        // The notify function reaches the default after its views took their objects.
        def->SetNotify(RecordNotice);
        const EditorColor rows[3] = {Row(kMinor), Row(kMajor), Row(kAxes)};
        // Row order matters: index 0 is the minor line colour, 1 the major and 2 the axes, as the
        // pixel checks below rely on.
        view->SetGridColors(rows);
    }

    int Grid(int mode, float size, int hi, int autoSize) {
        // Copies the values so SetGrid gets pointers. It returns SetGrid's answer, which is 1 when
        // a value changed and 0 otherwise.
        return view->SetGrid(mode, &size, &hi, &autoSize, 15);
    }

    std::vector<Notice> Frame() {
        gNotices.clear();
        EXPECT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
        view->EndScene();
        return gNotices;
    }

    TestSurface surface{128, 128, 32};
    RendererPtr def, view;
};

}  // namespace

TEST_F(ByxGridTest, EveryFrameReportsTheSpacingItDrew) {
    const struct {
        int mode;
        float size;
        int autoSize;
        float zoom;
        int32_t spacing;
    } cases[] = {
        {1, 16, 1, 1.0f, 16},  // 16 pixels apart: enough
        {1, 16, 1, 0.5f, 32},  // 8 pixels would be too close: doubled
        {1, 16, 1, 0.1f, 256}, {1, 16, 1, 4.0f, 16},
        {1, 16, 0, 0.5f, 16},  // without auto size the spacing stays
        {1, 16, 0, 0.1f, 0},   // 1.6 pixels apart: not drawn
        {0, 16, 1, 1.0f, 0},   // no grid
        {1, 0, 1, 1.0f, 0},    // no size
        {2, 8, 1, 1.0f, 16},   // dots
    };
    for (const auto& c : cases) {
        // The grid and zoom are set in every pass, because the view keeps them from the case
        // before.
        Grid(c.mode, c.size, 8, c.autoSize);
        view->SetZoom(c.zoom);
        const std::vector<Notice> notices = Frame();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].code, kRendererNotifyGrid);
        EXPECT_EQ(notices[0].x, c.spacing) << c.mode << " " << c.size << " " << c.zoom;
        EXPECT_EQ(notices[0].y, c.spacing);
    }
}

TEST_F(ByxGridTest, LinesLieAtMultiplesWithMajorLinesAndAxes) {
    // With 4 as the major count, every fourth line from the origin is major. x = -48 is the third
    // line, so it stays minor.
    Grid(1, 16, 4, 1);
    gNotices.clear();
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->EndScene();
    // Centre (64, 64) is the origin: the axes cross there.
    EXPECT_EQ(surface.Pixel(64, 10), kAxes);
    EXPECT_EQ(surface.Pixel(10, 64), kAxes);
    EXPECT_EQ(surface.Pixel(64 + 16, 10), kMinor);
    EXPECT_EQ(surface.Pixel(64 - 48, 10), kMinor);
    // Row 127 is y = -63, which lies between the lines at -48 and -64.
    EXPECT_EQ(surface.Pixel(10, 64 + 64 - 1), 0u);  // between lines: background
    EXPECT_EQ(surface.Pixel(64 - 64, 10), kMajor);  // x = -64, the fourth line
    // Screen y grows downward, so row 32 is world y = +32, the second line above the axis.
    EXPECT_EQ(surface.Pixel(70, 64 - 32), kMinor);  // y = 32
    EXPECT_EQ(surface.Pixel(70, 71), 0u);
}

TEST_F(ByxGridTest, SetGridTellsWhetherAnythingChanged) {
    EXPECT_EQ(Grid(1, 16, 8, 1), 1);
    EXPECT_EQ(Grid(1, 16, 8, 1), 0);
    EXPECT_EQ(Grid(1, 32, 8, 1), 1);
    EXPECT_EQ(Grid(0, 32, 8, 1), 1);
    int hi = 8, autoSize = 1;
    // The mode is already 0 and the null size keeps 32, so no value changes and the call answers
    // 0.
    EXPECT_EQ(view->SetGrid(0, nullptr, &hi, &autoSize, 15), 0);  // a missing value keeps its own
}

TEST_F(ByxGridTest, TheThreeDViewDrawsAGroundGridWhenAsked) {
    TestSurface deepSurface(64, 64, 32);
    RendererPtr deep = NewView(*def, deepSurface, kRendererMode3D);
    // The eye sits above and behind the origin with z up, so the ground plane z = 0 is in view.
    deep->SetCamera(CVec3(0, -200, 200), CVec3(0, 0, 0), CVec3(0, 0, 1));
    const EditorColor rows[3] = {Row(kMinor), Row(kMajor), Row(kAxes)};
    deep->SetGridColors(rows);
    float size = 32;
    int hi = 8, autoSize = 1;
    gNotices.clear();
    ASSERT_EQ(deep->BeginScene(CVec3(), CVec3()), 1);
    deep->EndScene();
    ASSERT_EQ(gNotices.size(), 1u);
    // No grid has been set on this view yet, so the frame reports spacing 0 and draws no axes.
    EXPECT_EQ(gNotices[0].x, 0);
    EXPECT_EQ(deepSurface.Count(kAxes), 0);

    deep->SetGrid(1, &size, &hi, &autoSize, 15);
    gNotices.clear();
    ASSERT_EQ(deep->BeginScene(CVec3(), CVec3()), 1);
    deep->EndScene();
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0].x, 32);
    EXPECT_GT(deepSurface.Count(kAxes), 0);
    EXPECT_GT(deepSurface.Count(kMinor), 0);
}
