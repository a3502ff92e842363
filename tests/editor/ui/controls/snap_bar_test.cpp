// The snap bar in its place in the Edit tool bar, driven by clicks and keys;
// the editor options it writes are the witnesses.
#include "editor/ui/controls/snap_bar.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QSlider>
#include <memory>
#include <string>

#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/tool_bar_ex.h"
#include "editor/ui/controls/tool_bar_resources.h"
#include "level/services/settings_records.h"
#include "platform/ui/dialog_controls.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::KeyClick;
using testing_support::MouseClick;
using testing_support::PumpEvents;

// Each test starts and ends with the editor settings at their defaults, because the bar reads
// snapSize, snapping and snapMode as it is made and writes them back as it is driven, so a value
// left by one test would change what the next one sees.
class SnapBarTest : public ::testing::Test {
protected:
    void SetUp() override { gSettings.editor.SetDefaults(); }
    void TearDown() override {
        // The frame goes before the unique_ptr is reset, so the tool bar has given the snap bar
        // back by the time snap_ destroys it.
        delete frame_;  // the bar is handed back by the tool bar
        snap_.reset();
        gSettings.editor.SetDefaults();
    }

    // A fresh bar in the place of button 169 of the Edit bar; it reads the
    // settings as it is made.
    CSnapBar& Place() {
        // Assigning a new bar destroys the previous one, so a caller that places twice should have
        // had the earlier frame give its bar back first, as the loop below does.
        snap_ = std::make_unique<CSnapBar>();
        frame_ = new QMainWindow;
        auto* bar = new CToolBarEx(frame_);
        EXPECT_TRUE(bar->LoadBar(kEditToolBar));
        frame_->addToolBar(bar);
        // One row stands for the snap bar's own button, carrying the bar as its widget, and
        // kTableEnd closes the table; ApplyButtonTable then puts the bar where that button stood.
        const ToolBarButtonRecord rows[] = {{CSnapBar::kDialogId, -1, 0, kButtonStyle, kKeepButton, 0,
                                             nullptr, CSnapBar::kDialogId, snap_.get()},
                                            {kTableEnd}};
        bar->ApplyButtonTable(rows);
        frame_->resize(900, 200);
        // The window is shown and events are pumped so the bar is laid out and live before the
        // check that it really sits at the index of kDialogId.
        frame_->show();
        PumpEvents();
        EXPECT_EQ(bar->ButtonWidget(bar->CommandToIndex(CSnapBar::kDialogId)), snap_.get());
        return *snap_;
    }

    // The helpers look controls up by dialog id each time, so they always reach the current bar;
    // the casts give nullptr if the control is of another kind, which the ASSERT_NE checks rely
    // on.
    QSlider* Track() const { return qobject_cast<QSlider*>(snap_->GetDlgItem(CSnapBar::kSizeTrack)); }
    std::string Label() const { return plat::GetDlgItemText(snap_.get(), CSnapBar::kSizeLabel); }
    CFlatButton* Mode() const { return dynamic_cast<CFlatButton*>(snap_->GetDlgItem(CSnapBar::kModeButton)); }
    void Click(int id) {
        QWidget* control = snap_->GetDlgItem(id);
        // The click lands on the control's centre, and the pump lets the handler write the
        // settings before the test reads them.
        MouseClick(control, control->rect().center());
        PumpEvents();
    }

    QMainWindow* frame_ = nullptr;
    std::unique_ptr<CSnapBar> snap_;
};

// Positions 0 to 7 stand for sizes 1 to 128. A stored 20 shows position 5 and the label 20,
// unrounded; Right moves to 6 and stores 64. A stored 1000 shows 7, and Left stores 64; at 128,
// Right stays at 7 and stores 128 again.
TEST_F(SnapBarTest, TheStoredSizeSetsTheTrackAndAMoveStoresAPowerOfTwo) {
    struct Case {
        int32_t stored;
        int position;
        int key;          // pressed on the track bar
        int32_t written;  // the size stored afterwards
    };
    const Case cases[] = {
        {20, 5, Qt::Key_Right, 64},  {16, 4, Qt::Key_Left, 8}, {1, 0, Qt::Key_Left, 1},
        {0, 0, Qt::Key_Right, 2},    {65, 7, Qt::Key_Home, 1}, {128, 7, Qt::Key_Right, 128},
        {1000, 7, Qt::Key_Left, 64}, {3, 2, Qt::Key_End, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        gSettings.editor.snapSize = c.stored;
        Place();
        ASSERT_NE(Track(), nullptr);
        EXPECT_EQ(Track()->minimum(), 0);
        EXPECT_EQ(Track()->maximum(), 7);
        EXPECT_EQ(Track()->value(), c.position);
        EXPECT_EQ(Label(), std::to_string(c.stored));
        EXPECT_EQ(gSettings.editor.snapSize, c.stored) << "showing writes nothing";
        KeyClick(Track(), c.key);
        PumpEvents();
        EXPECT_EQ(gSettings.editor.snapSize, c.written);
        EXPECT_EQ(Label(), std::to_string(c.written));
        // Each case deletes its frame so the next Place starts afresh, and clears frame_ so
        // TearDown does not delete it a second time.
        delete frame_;
        frame_ = nullptr;
    }
}

// Left from 5 stores 16 and Right back to 5 stores 32, so the stored 20 is not brought back; only
// powers of two are written.
TEST_F(SnapBarTest, MovingBackToTheStoredPositionStoresItsPower) {
    gSettings.editor.snapSize = 20;
    Place();
    KeyClick(Track(), Qt::Key_Left);
    KeyClick(Track(), Qt::Key_Right);
    PumpEvents();
    EXPECT_EQ(Track()->value(), 5);
    EXPECT_EQ(gSettings.editor.snapSize, 32);
    EXPECT_EQ(Label(), "32");
}

// With the default settings snapping is on and every control is enabled; turning it off greys the
// track, label and mode button while the mode button keeps its icon and tooltip.
TEST_F(SnapBarTest, SnappingOffDisablesTheStepAndModeButKeepsTheIcon) {
    Place();
    for (int id : {CSnapBar::kSizeTrack, CSnapBar::kSizeLabel, CSnapBar::kModeButton})
        EXPECT_TRUE(snap_->GetDlgItem(id)->isEnabled()) << id;
    EXPECT_EQ(plat::IsDlgButtonChecked(snap_.get(), CSnapBar::kSnapCheck), 1);

    Click(CSnapBar::kSnapCheck);
    EXPECT_EQ(gSettings.editor.snapping, 0);
    for (int id : {CSnapBar::kSizeTrack, CSnapBar::kSizeLabel, CSnapBar::kModeButton})
        EXPECT_FALSE(snap_->GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(Mode()->HasHotIcon());
    EXPECT_EQ(Mode()->TooltipText().toStdString(), "World snap");

    Click(CSnapBar::kSnapCheck);
    EXPECT_EQ(gSettings.editor.snapping, 1);
    EXPECT_TRUE(snap_->GetDlgItem(CSnapBar::kSizeTrack)->isEnabled());

    // Made with snapping off, the bar starts disabled.
    gSettings.editor.snapping = 0;
    Place();
    EXPECT_EQ(plat::IsDlgButtonChecked(snap_.get(), CSnapBar::kSnapCheck), 0);
    EXPECT_FALSE(Track()->isEnabled());
    EXPECT_FALSE(Mode()->isEnabled());
}

// Each click moves the mode from 1 to 2, 0 and 1 again, and the tooltip names the mode now stored.
TEST_F(SnapBarTest, TheModeButtonCyclesWorldLocalDelta) {
    gSettings.editor.snapMode = 1;
    Place();
    ASSERT_NE(Mode(), nullptr);
    EXPECT_EQ(Mode()->TooltipText().toStdString(), "Local snap");
    const struct {
        int32_t mode;
        const char* tooltip;
    } steps[] = {{2, "Delta snap"}, {0, "World snap"}, {1, "Local snap"}};
    for (const auto& step : steps) {
        Click(CSnapBar::kModeButton);
        EXPECT_EQ(gSettings.editor.snapMode, step.mode);
        EXPECT_EQ(Mode()->TooltipText().toStdString(), step.tooltip);
        EXPECT_TRUE(Mode()->HasHotIcon());
    }
    // A stored mode out of range goes back to world at the next click.
    gSettings.editor.snapMode = 7;
    // The bar was left at mode 1 and would have gone on to 2, so the 0 shows that the click reads
    // the stored 7 and turns a value outside 0 to 2 into world.
    Click(CSnapBar::kModeButton);
    EXPECT_EQ(gSettings.editor.snapMode, 0);
    EXPECT_EQ(Mode()->TooltipText().toStdString(), "World snap");
}

// PositionOfSize gives the smallest exponent whose power of two is at least the size, clamped to
// 0..7: 20 needs 32, so 5; 65 needs 128, so 7; a size of 1 or less gives 0. SizeOfPosition clamps
// the same way, so -1 gives 1 and 9 gives 128.
TEST(SnapBar, SizesAndPositions) {
    const struct {
        int32_t size;
        int position;
    } sizes[] = {{-4, 0}, {1, 0}, {2, 1}, {16, 4}, {20, 5}, {33, 6}, {64, 6}, {65, 7}, {1 << 30, 7}};
    for (const auto& s : sizes) EXPECT_EQ(CSnapBar::PositionOfSize(s.size), s.position) << s.size;
    EXPECT_EQ(CSnapBar::SizeOfPosition(5), 32);
    EXPECT_EQ(CSnapBar::SizeOfPosition(-1), 1);
    EXPECT_EQ(CSnapBar::SizeOfPosition(9), 128);
}

}  // namespace
