// Views added while the sample level is open: View > Add View draws in the
// level's colours, a 3-D view added again after the first was closed gets
// the level's textures, and Default Layout closes the extra frames the way
// their close boxes do, so the level never stays open without a view.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <set>

#include "editor/document/frame_hooks.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/view_table.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/child_frame.h"
#include "editor/ui/views/view_widget.h"
#include "level/services/settings_records.h"
#include "platform/ui/message_box.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

using app_test::Pump;
using app_test::PumpUntil;

constexpr unsigned kCmdAddTopView = 32876;
constexpr unsigned kCmdAdd3DView = 32879;

std::vector<CZIVViewWidget*> OpenViews() {
    std::vector<CZIVViewWidget*> views;
    for (int index = 0, next = 0; index >= 0; index = next) {
        CZIVView* view = GetView(index, &next);
        if (!view) break;
        if (auto* widget = dynamic_cast<CZIVViewWidget*>(view)) views.push_back(widget);
    }
    return views;
}

CZIVViewWidget* ViewInSlot(int slot) {
    for (CZIVViewWidget* view : OpenViews())
        if (view->slot == slot) return view;
    return nullptr;
}

CChildFrame* FrameOf(QWidget* view) {
    for (QWidget* w = view; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CChildFrame*>(w)) return frame;
    return nullptr;
}

QRgb RowRgb(int row) {
    const uint32_t bgr = uint32_t(gSettings.colors.rows[size_t(row)].rgb);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

// The share of the view's pixels in its background and grid colours.
double BackgroundShare(CZIVView* view) {
    auto* widget = dynamic_cast<CZIVViewWidget*>(view);
    if (!widget) return 0.0;
    const std::set<QRgb> empty = {RowRgb(view->kind == kView3D ? kColor3DView : kColorView),
                                  RowRgb(kColorGrid), RowRgb(kColorGrid10), RowRgb(kColorGridAxes)};
    const QImage shot = widget->ToImage();
    if (shot.isNull() || shot.width() * shot.height() == 0) return 0.0;
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) count += empty.count(shot.pixel(x, y) & 0xFFFFFF) != 0;
    return double(count) / double(shot.width() * shot.height());
}

// Pumps until done, deleting the frames closed meanwhile as the running
// program's loop does.
bool PumpUntilDeleted(const std::function<bool()>& done) {
    return PumpUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done();
    });
}

// A frame opened where the layout has no place for it, given a size.
CZIVViewWidget* Sized(CZIVView* view) {
    auto* widget = dynamic_cast<CZIVViewWidget*>(view);
    if (!widget) return nullptr;
    FrameOf(widget)->resize(320, 240);
    Pump(100);
    return widget;
}

class AddedViewsAppTest : public app_test::AppTest {
protected:
    void OpenSample() {
        CopySampleLevel();
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("sample.lvx")});
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(PumpUntil([] { return OpenViews().size() == 4; }));
        Pump(100);
    }
    void TearDown() override {
        if (app_) app_->ExitInstance();
        app_test::AppTest::TearDown();
    }
    plat::ScopedMessageBoxAnswerer boxes_{[](const plat::MessageBoxRequest&) { return plat::IDOK; }};
};

TEST_F(AddedViewsAppTest, AddedViewsDrawInTheLevelsColoursAndTextures) {
    OpenSample();
    FramePostMessage(plat::WM_COMMAND, kCmdAddTopView, 0);
    ASSERT_TRUE(PumpUntil([] { return ViewInSlot(4) != nullptr; }));
    // Shown like the first top view, it draws the same picture: the
    // level's objects in the editor's colours over the view's own.
    CZIVViewWidget* first = Sized(ViewInSlot(0));
    CZIVViewWidget* added = Sized(ViewInSlot(4));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(added, nullptr);
    added->SetPosition2D(first->scrollX, first->scrollY, first->zoom, 0, 0, 1);
    first->Refresh();
    Pump(100);
    EXPECT_GT(BackgroundShare(added), 0.3) << "the view's colours";
    EXPECT_TRUE(added->ToImage() == first->ToImage()) << "the objects' colours";

    CZIVViewWidget* view3D = ViewInSlot(3);
    ASSERT_NE(view3D, nullptr);
    FrameOf(view3D)->close();
    ASSERT_TRUE(PumpUntilDeleted([] { return CountViews3D() == 0; }));
    FramePostMessage(plat::WM_COMMAND, kCmdAdd3DView, 0);
    ASSERT_TRUE(PumpUntil([] { return CountViews3D() == 1; }));
    Pump(100);
    EXPECT_GT(BackgroundShare(Sized(FindView3D())), 0.3) << "the 3-D view's colours";
    CBrowserTextureSet* set = ZivDocument()->FindWad("sample.wad");
    ASSERT_NE(set, nullptr);
    ASSERT_FALSE(set->textures.empty());
    for (CTexture* texture : set->textures) EXPECT_NE(texture->rendererHandle, 0u) << texture->GetName();
}

TEST_F(AddedViewsAppTest, DefaultLayoutNeverLeavesTheLevelWithoutAView) {
    OpenSample();
    FramePostMessage(plat::WM_COMMAND, kCmdAddTopView, 0);
    ASSERT_TRUE(PumpUntil([] { return OpenViews().size() == 5; }));
    FramePostMessage(plat::WM_COMMAND, kCmdDefaultLayout, 0);
    EXPECT_TRUE(PumpUntilDeleted([] { return OpenViews().size() == 4; })) << "the extra view closes";
    ASSERT_NE(ZivDocument(), nullptr);

    // Only an extra view left: it is the last frame, and the level closes
    // with it.
    FramePostMessage(plat::WM_COMMAND, kCmdAddTopView, 0);
    ASSERT_TRUE(PumpUntil([] { return OpenViews().size() == 5; }));
    for (int slot = 0; slot < 4; ++slot)
        if (CZIVViewWidget* view = ViewInSlot(slot)) FrameOf(view)->close();
    ASSERT_TRUE(PumpUntilDeleted([] { return OpenViews().size() == 1; }));
    ASSERT_NE(ZivDocument(), nullptr);
    FramePostMessage(plat::WM_COMMAND, kCmdDefaultLayout, 0);
    EXPECT_TRUE(PumpUntilDeleted([] { return ZivDocument() == nullptr; }))
        << OpenViews().size() << " views of the open level";
}

}  // namespace
