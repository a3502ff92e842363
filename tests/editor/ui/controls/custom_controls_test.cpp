// The editor's window classes by name: a dialog template that names them
// gets the editor's control objects, found by id.
#include "editor/ui/controls/custom_controls.h"

#include <gtest/gtest.h>

#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/pull_down_panel.h"
#include "editor/ui/controls/rgb_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "platform/ui/dialog_base.h"
#include "tests/support/widget_input.h"

namespace {

const char* const kClasses[] = {kSpinEditClass, kFloatSpinEditClass, kRgbEditClass, kPullDownPanelClass,
                                kBitmapViewerClass};

// Every test starts from a process that has registered nothing.
class CustomControlsTest : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget() {
        for (const char* name : kClasses) plat::UnregisterControlClass(name);
        g_registeredControlClasses = 0;
    }
};

TEST_F(CustomControlsTest, RegistersTheMasksClassesOnce) {
    EXPECT_TRUE(RegisterCustomControls(kBitmapViewerClassBit));
    EXPECT_EQ(g_registeredControlClasses, uint32_t(kBitmapViewerClassBit));
    EXPECT_TRUE(plat::IsControlClassRegistered(kBitmapViewerClass));
    EXPECT_FALSE(plat::IsControlClassRegistered(kSpinEditClass));

    EXPECT_TRUE(RegisterCustomControls(255));  // bits above 16 are ignored
    EXPECT_EQ(g_registeredControlClasses, 31u);
    for (const char* name : kClasses) EXPECT_TRUE(plat::IsControlClassRegistered(name)) << name;

    // A second call registers nothing: a factory put in meanwhile stays.
    int made = 0;
    plat::RegisterControlClass(kSpinEditClass, [&made](QWidget* parent, const plat::ControlTemplate&) {
        ++made;
        return new QWidget(parent);
    });
    EXPECT_TRUE(RegisterCustomControls(255));
    plat::DialogBase dialog(plat::DialogTemplate{
        1, "", 0, 0, 50, 20, plat::WS_CHILD, "", 0, {{kSpinEditClass, 5, "", 0, 0, 40, 12}}});
    dialog.CreateChild(nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(CustomControlsTest, NameAlreadyKnownCountsAsRegistered) {
    plat::RegisterControlClass(
        kRgbEditClass, [](QWidget* parent, const plat::ControlTemplate&) { return new QWidget(parent); });
    EXPECT_TRUE(RegisterCustomControls(kRgbEditClassBit));
    EXPECT_EQ(g_registeredControlClasses, uint32_t(kRgbEditClassBit));
}

TEST_F(CustomControlsTest, TemplateControlsAreReachedByIdAsTheirClasses) {
    ASSERT_TRUE(RegisterCustomControls(255));
    plat::DialogTemplate t;
    t.id = 400;
    t.cx = 200;
    t.cy = 120;
    t.style = plat::WS_CHILD | plat::WS_VISIBLE;
    const uint32_t child = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
    t.controls = {
        {"zk_spinedit", 1001, "", 4, 4, 40, 12, child, plat::WS_EX_CLIENTEDGE},  // names match without case
        {kFloatSpinEditClass, 1002, "", 50, 4, 40, 12, child},
        {kRgbEditClass, 1003, "", 4, 20, 170, 14, child},
        {kPullDownPanelClass, 1004, "", 4, 40, 120, 10, child},
        {kBitmapViewerClass, 1005, "", 4, 60, 40, 30, child},
    };
    QWidget host;
    plat::DialogBase dialog(t);
    dialog.CreateChild(&host);
    host.show();
    testing_support::PumpEvents();

    auto* spin = dynamic_cast<CSpinEdit*>(dialog.GetDlgItem(1001));
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->HasClientEdge());
    EXPECT_NE(dynamic_cast<CFloatSpinEdit*>(dialog.GetDlgItem(1002)), nullptr);
    auto* rgb = dynamic_cast<CRgbEdit*>(dialog.GetDlgItem(1003));
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->Color(), CRgbEdit::kStartColor);

    // The panel was made with its template size in the dialog's units
    // (180 x 16 pixels in 6 x 13 units).
    auto* panel = dynamic_cast<CPullDownPanel*>(dialog.GetDlgItem(1004));
    ASSERT_NE(panel, nullptr);
    const QSize made = plat::DialogUnitsToPixels(QSize(120, 10), dialog.BaseUnits());
    EXPECT_EQ(panel->HeaderHeight(), made.height());
    EXPECT_EQ(panel->ExpandedHeight(), 4 * made.height());
    EXPECT_EQ(panel->MinimumWidth(), made.width());
    EXPECT_EQ(panel->Owner(), &dialog);
    EXPECT_EQ(panel->Header()->geometry(), QRect(4, 0, made.width() - 8, made.height()));

    // The viewer's class has no object: a plain window in the button face colour.
    QWidget* viewer = dialog.GetDlgItem(1005);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(plat::ControlClassName(viewer), kBitmapViewerClass);
    EXPECT_TRUE(viewer->autoFillBackground());
}

}  // namespace
