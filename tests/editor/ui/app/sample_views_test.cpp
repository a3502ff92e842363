// The sample level opened in the editor without a display: each of the four
// views shows the level's blocks where the renderer's Project puts their
// corners and the middles of their edges, over the view's grid. The pictures
// of the views' pixel surfaces are kept in the build folder
// (sample-views/<view>.png) for anyone who wants to look at them.

#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "editor/document/view_table.h"
#include "editor/ui/views/view_widget.h"
#include "level/blocks/block_object.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "platform/ui/message_box.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

namespace fs = std::filesystem;
using app_test::Pump;
using app_test::PumpUntil;

// 0x00RRGGBB of a colour table row (stored 0x00BBGGRR).
QRgb RowRgb(int row) {
    const uint32_t bgr = uint32_t(gSettings.colors.rows[size_t(row)].rgb);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

std::vector<CZIVViewWidget*> OpenViews() {
    std::vector<CZIVViewWidget*> views;
    for (int index = 0, next = 0; index >= 0; index = next) {
        CZIVView* view = GetView(index, &next);
        if (!view) break;
        if (auto* widget = dynamic_cast<CZIVViewWidget*>(view)) views.push_back(widget);
    }
    return views;
}

int CollectBlock(CLevelObj* object, void* user) {
    if (IsObjFamily(object->type, OBJ_BLOCK))
        static_cast<std::vector<CBlockObj*>*>(user)->push_back(static_cast<CBlockObj*>(object));
    return 1;
}

// The pixel or one of its eight neighbours (the tolerance of line drawing)
// is none of the given colours.
bool DrawnNear(const QImage& image, int x, int y, const std::set<QRgb>& empty) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
            if (!empty.count(image.pixel(px, py) & 0xFFFFFF)) return true;
        }
    return false;
}

class SampleViewsTest : public app_test::AppTest {};

TEST_F(SampleViewsTest, TheFourViewsShowTheSampleWhereProjectPutsItsBlocks) {
    CopySampleLevel();
    gSettings.editor.grid3DMode = 1;  // the 3-D view shows its ground grid too
    WriteSettings(0);
    std::vector<std::string> messages;
    plat::ScopedMessageBoxAnswerer boxes([&](const plat::MessageBoxRequest& r) {
        messages.push_back(r.text.toStdString());
        return plat::IDOK;
    });
    CZIVApp& app = MakeApp({level("sample.lvx")});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(PumpUntil([] { return OpenViews().size() == 4; }));
    Pump(200);
    EXPECT_TRUE(messages.empty()) << messages.front();

    std::vector<CBlockObj*> blocks;
    gLevelState.root->ForEach(&CollectBlock, &blocks);
    ASSERT_EQ(blocks.size(), 50u);

    const fs::path shots = fs::path(testing_support::BuildDir()) / "sample-views";
    fs::create_directories(shots);
    const char* names[] = {"", "top", "side", "", "back", "", "", "", "3d"};
    std::set<int32_t> kinds;
    for (CZIVViewWidget* view : OpenViews()) {
        SCOPED_TRACE(view->caption);
        kinds.insert(view->kind);
        ASSERT_NE(view->renderer, nullptr);
        const QImage shot = view->ToImage();
        ASSERT_FALSE(shot.isNull());
        ASSERT_EQ(shot.width(), view->clientWidth);
        EXPECT_TRUE(
            shot.save(QString::fromStdString((shots / (std::string(names[view->kind]) + ".png")).string())));

        const bool is3D = view->kind == kView3D;
        const QRgb back = RowRgb(is3D ? kColor3DView : kColorView);
        const std::set<QRgb> grid = {RowRgb(kColorGrid), RowRgb(kColorGrid10), RowRgb(kColorGridAxes)};
        std::set<QRgb> empty = grid;
        empty.insert(back);
        int gridPixels = 0, backPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb pixel = shot.pixel(x, y) & 0xFFFFFF;
                gridPixels += grid.count(pixel) != 0;
                backPixels += pixel == back;
            }
        EXPECT_GT(gridPixels, shot.height()) << "the grid shows";
        EXPECT_GT(backPixels + gridPixels, shot.width() * shot.height() / 3)
            << "the level does not fill the view";

        // Every corner and edge middle in the view lies on drawn geometry.
        int points = 0, misses = 0;
        for (CBlockObj* block : blocks) {
            const auto check = [&](const CVec3& local) {
                CVec3 world;
                block->worldMatrix.TransformPointTo(world, local);
                int x = 0, y = 0;
                if (!view->renderer->Project(world, &x, &y)) return;
                ++points;
                if (!DrawnNear(shot, x, y, empty)) {
                    ++misses;
                    ADD_FAILURE() << "nothing drawn at " << x << "," << y << " (" << world.x << " " << world.y
                                  << " " << world.z << ")";
                }
            };
            for (const RenderVertex& v : block->vertices) check(v.pos);
            for (const MeshEdge& e : block->edges) {
                CVec3 middle = block->vertices[e.v[0]].pos;
                middle.Add(block->vertices[e.v[1]].pos).Scale(0.5f);
                check(middle);
            }
            if (misses > 5) break;
        }
        EXPECT_GT(points, 200) << "most of the level is in sight";
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{kViewTop, kViewFront, kViewSide, kView3D}));
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
