// The main frame as the program shows it: menu, tool bars, status panes and
// the Project bar; the view frames of a level; placement and bar layout
// across a restart, and the settings file they live in.

#include "editor/ui/app/main_frame.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSlider>

#include "editor/document/commands/editor_command.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/settings/settings_store.h"
#include "editor/ui/app/child_frame.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/app/ziv_app.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/percent_status_bar.h"
#include "editor/ui/controls/snap_bar.h"
#include "editor/ui/controls/tool_bar_ex.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/snapping.h"
#include "level/math/vec.h"
#include "level/services/settings_records.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;
using testing_support::ReadBytes;
namespace fs = std::filesystem;

// Records the commands that reach the frame's router, and enables them.
struct CommandRecorder : plat::CommandTarget {
    // The ids of executed commands, in the order they arrived; update queries and probes are not
    // recorded.
    std::vector<unsigned> executed;
    // Ids below 32000 are declined, so those messages go on to the frame's other targets. With a
    // CmdUI the call is an update: a probe is only answered, and any other update is enabled. With
    // a null ui the command is being run, and its id is appended; for example, the first click on
    // the restrict button appends 32787.
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override {
        if (id < 32000) return false;
        if (ui) {
            if (!ui->IsProbe()) ui->Enable(true);
            return true;
        }
        executed.push_back(id);
        return true;
    }
};

class MainFrameTest : public app_test::AppTest {
protected:
    // Pumps after InitInstance so that work posted during start-up, such as the four view frames
    // of a level given as an argument, is in place when Start returns.
    CMainFrame& Start(std::vector<std::string> arguments = {}) {
        CZIVApp& app = MakeApp(std::move(arguments));
        EXPECT_TRUE(app.InitInstance());
        Pump(50);
        return *app.MainFrame();
    }
    // The window's close box, then the end of the program.
    void Stop() {
        // Closes through the window's close box as a user would, pumps so the close handling runs,
        // and then ends the app. The settings file is read by the restart tests only after this
        // returns, and the settings are reset so the next Start reads them from that file.
        app_->MainFrame()->close();
        Pump(20);
        app_->ExitInstance();
        app_.reset();
        ResetSettingsForTests();
    }
    // An options file of the work folder, found before the data archive's.
    void WriteOptions(const std::string& text) {
        // Creates the work folder under the program folder before writing options.scr into it.
        fs::create_directories(program() / "work");
        testing_support::WriteText((program() / "work" / "options.scr").string(), text);
    }
    template <class T>
    static T* Find(const QWidget* frame, int id) {
        // Null when no child has that id or when the child is of another type.
        return dynamic_cast<T*>(plat::GetDlgItem(frame, id));
    }
    // The named block of the settings file, empty when missing.
    std::vector<uint8_t> BlobIn(const std::string& name) {
        // Only records with id 12 hold named blocks. Their body is an int32 count at offset 0,
        // then entries from offset 4, each with a 36-byte header (a NUL-terminated name at its
        // start and an int32 data length at byte 32) followed by the data. The first entry's
        // length is therefore at body[36] and its data starts at body[40].
        for (const auto& record : core_test::SplitRecords(ReadBytes(settingsFile()))) {
            if (record.id != 12) continue;
            size_t at = 4;
            const int32_t count = core_test::ReadI32(record.body, 0);
            // The loop stops when fewer than 36 bytes remain, so a short or truncated record
            // yields an empty block rather than reading past its end.
            for (int32_t i = 0; i < count && at + 36 <= record.body.size(); ++i) {
                const std::string entry(reinterpret_cast<const char*>(&record.body[at]));
                const auto length = size_t(core_test::ReadI32(record.body, at + 32));
                at += 36;
                if (entry == name)
                    return {record.body.begin() + long(at), record.body.begin() + long(at + length)};
                at += length;
            }
        }
        return {};
    }
    // The frames of slots 0 to 3 fill the quarters of the client area.
    static void ExpectQuarters(const CMainFrame& frame, const char* after) {
        // The expected quarters are worked out from the client size at the time of the call, so
        // the check proves the frames followed the latest size, not the size at open.
        // DefaultSlotRect returns edges, which are turned into width and height for QRect.
        const QSize client = frame.Client()->size();
        for (int slot = 0; slot < 4; ++slot) {
            const RectRecord q =
                CZIVApp::DefaultSlotRect(RectRecord{0, 0, client.width(), client.height()}, slot);
            QWidget* child = gSettings.viewState.viewTable[size_t(slot)].frame;
            ASSERT_NE(child, nullptr) << after << ", slot " << slot;
            EXPECT_EQ(child->geometry(), QRect(q.left, q.top, q.right - q.left, q.bottom - q.top))
                << after << ", slot " << slot;
        }
    }
    // The int32 at byte 4 of the first record with id 1. The -1 for a missing record keeps "no
    // record" apart from a stored version of 0, which the last test expects.
    int32_t LayoutVersionIn() {
        for (const auto& record : core_test::SplitRecords(ReadBytes(settingsFile())))
            if (record.id == 1) return core_test::ReadI32(record.body, 4);
        return -1;
    }
};

TEST_F(MainFrameTest, StartsWithMenuThreeToolBarsPercentPanesAndTheProjectBarAtTheLeft) {
    WriteSettings(0);
    CMainFrame& frame = Start();
    frame.resize(1000, 700);
    Pump(50);
    EXPECT_FALSE(frame.menuBar()->actions().isEmpty());

    // File, Edit, View on one row at the top, in that order.
    const char* titles[] = {"File", "Edit", "View"};
    // Both start at -1: the first bar passes the left-edge check whatever its position, and the
    // row check only begins with the second bar.
    int right = -1, top = -1;
    for (int i = 0; i < 3; ++i) {
        // The bars have control ids 134, 135 and 136 in File, Edit, View order, and they are the
        // same widgets ToolBar(0..2) returns.
        auto* bar = Find<CToolBarEx>(&frame, 134 + i);
        ASSERT_NE(bar, nullptr) << 134 + i;
        EXPECT_EQ(bar, frame.ToolBar(i));
        EXPECT_EQ(bar->windowTitle().toStdString(), titles[i]);
        EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_TRUE(bar->isVisible());
        // Each bar starts at or after the previous bar's right edge, so the three are left to
        // right in title order.
        EXPECT_GE(bar->geometry().left(), right);
        if (top >= 0) {
            EXPECT_EQ(bar->geometry().top(), top);
        }
        right = bar->geometry().right();
        top = bar->geometry().top();
    }
    // The button tables: entries, check styles, the cycle and the removed axes.
    const CToolBarEx& file = *frame.ToolBar(0);
    const CToolBarEx& edit = *frame.ToolBar(1);
    const CToolBarEx& view = *frame.ToolBar(2);
    // CommandToIndex maps a command id to the button's place on the bar, and Record gives that
    // button's table entry; commandIndex is the index into the command table. The restrict
    // button's 28 below is the index the cycle test installs its command under.
    EXPECT_EQ(file.Record(file.CommandToIndex(32797)).commandIndex, 6);
    EXPECT_EQ(file.ButtonStyle(file.CommandToIndex(32797)), kCheckStyle);
    EXPECT_EQ(file.ButtonStyle(file.CommandToIndex(57643)), kButtonStyle);
    EXPECT_EQ(edit.Record(edit.CommandToIndex(32823)).commandIndex, 39);
    // The restrict cycle's other two steps have no buttons of their own: they are reached by
    // clicking the 32786 button, as the cycle test shows.
    EXPECT_EQ(edit.CommandToIndex(32787), -1);
    EXPECT_EQ(edit.CommandToIndex(32788), -1);
    const ToolBarButtonRecord& restrict = edit.Record(edit.CommandToIndex(32786));
    EXPECT_EQ(restrict.commandIndex, 28);
    // A cycle of three: three clicks bring the button back to its first command and image.
    EXPECT_EQ(restrict.cycleCount, 3);
    EXPECT_EQ(view.Record(view.CommandToIndex(32931)).commandIndex, 107);

    // Status panes: ids and widths at their percents of the bar.
    auto* status = Find<CPercentStatusBar>(&frame, CPercentStatusBar::kWindowId);
    ASSERT_NE(status, nullptr);
    // The four percents sum to 92, so the panes leave part of the bar's width unallocated.
    const int ids[] = {0, 61384, 32935, 32936}, percents[] = {12, 16, 32, 32};
    ASSERT_EQ(status->PaneCount(), 4);
    // f is one percent of the bar's width; each width is computed in float and then truncated. A
    // 1000-wide bar would give f = 10 and widths 120, 160, 320 and 320.
    const float f = float(status->width()) * 0.01f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(status->PaneId(i), ids[i]);
        EXPECT_EQ(status->PaneWidth(i), int(float(percents[i]) * f)) << i;
    }

    // The Project bar: docked left, its tab control with the tabs at the bottom.
    auto* project = Find<CProjectBar>(&frame, CProjectBar::kBarId);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->windowTitle().toStdString(), "Project");
    EXPECT_EQ(frame.dockWidgetArea(project), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(project->isVisible());
    auto* tabs = Find<CPageTabCtrl>(project, CProjectBar::kTabControlId);
    ASSERT_NE(tabs, nullptr);
    // The tabs-at-bottom flag is set by default; the next test shows the option clears it.
    EXPECT_NE(tabs->LayoutFlags() & CPageTabCtrl::kTabsAtBottom, 0u);
    EXPECT_GE(project->width(), CProjectBar::kMinWidth);
    EXPECT_NE(FrameReady(), nullptr);

    // View > Toolbars hides and shows a bar, checked while it shows.
    for (bool shown : {false, true}) {
        // The Edit bar starts shown, so the first toggle hides it and the second shows it again.
        // Each time, the update must report the check mark matching the new visibility.
        ASSERT_TRUE(plat::SendCommand(&frame, kCmdToggleEditBar));
        EXPECT_EQ(frame.ToolBar(1)->isVisible(), shown);
        plat::CmdUI ui(kCmdToggleEditBar);
        ui.DoUpdate(&frame, true);
        EXPECT_EQ(ui.checked(), shown ? 1 : 0);
    }
    Stop();
}

TEST_F(MainFrameTest, WithTheOptionSetTheProjectTabsAreOnTop) {
    WriteSettings(0);
    // The options file is read at start-up, so it must be written before Start.
    WriteOptions("ProjectBarOption = ON\r\n");
    CMainFrame& frame = Start();
    EXPECT_EQ(frame.ProjectBar()->Tabs()->LayoutFlags() & CPageTabCtrl::kTabsAtBottom, 0u);
    Stop();
}

TEST_F(MainFrameTest, ALevelOpensInOneChildFramePerLayoutSlot) {
    WriteSettings(0);
    testing_support::WriteText(level("one.lvx"), app_test::kEmptyLevel);
    CMainFrame& frame = Start({level("one.lvx")});
    const QList<QMdiSubWindow*> frames = frame.Client()->subWindowList();
    // One sub-window per layout slot, four in all. Each slot's view kind is fixed by the kinds
    // array, and each frame sits exactly on the rectangle its slot stores in the settings.
    ASSERT_EQ(frames.size(), 4);
    const int kinds[] = {1, 4, 2, 8};
    for (int slot = 0; slot < 4; ++slot) {
        const LayoutSlot& s = gSettings.viewState.slots[size_t(slot)];
        auto* child = dynamic_cast<CChildFrame*>(gSettings.viewState.viewTable[size_t(slot)].frame);
        ASSERT_NE(child, nullptr) << slot;
        ASSERT_NE(child->View(), nullptr);
        EXPECT_EQ(child->View()->kind, kinds[slot]);
        EXPECT_EQ(child->View()->slot, slot);
        EXPECT_EQ(child->geometry(), QRect(s.left, s.top, s.right - s.left, s.bottom - s.top)) << slot;
    }
    // Closing one keeps the others; the last one closes the level.
    frames[3]->close();
    // Closed sub-windows are deleted later, so the deferred deletes are processed before counting;
    // the closed slot's frame pointer in viewTable is then null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.Client()->subWindowList().size(), 3);
    EXPECT_EQ(gSettings.viewState.viewTable[3].frame, nullptr);
    // mid(1) closes every frame but the first, leaving exactly one. Closing that last frame ends
    // the document, which is checked only after the loop has run.
    for (QMdiSubWindow* w : frame.Client()->subWindowList().mid(1)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame.Client()->subWindowList().size(), 1);
    frame.Client()->subWindowList().front()->close();
    Pump(50);
    EXPECT_EQ(ZivDocument(), nullptr);
    EXPECT_TRUE(frame.Client()->subWindowList().isEmpty());
    Stop();
}

TEST_F(MainFrameTest, AMaximisedViewFrameLeavesAZeroRectangleInItsSlot) {
    WriteSettings(0);
    testing_support::WriteText(level("one.lvx"), app_test::kEmptyLevel);
    CMainFrame& frame = Start({level("one.lvx")});
    auto* child = dynamic_cast<CChildFrame*>(gSettings.viewState.viewTable[1].frame);
    ASSERT_NE(child, nullptr);
    // Slot 1 is maximised, then CloseViewFrames stores the slot rectangles. The OR of the four
    // edges is zero only when all four are zero, while slot 0 keeps a real rectangle.
    child->showMaximized();
    Pump(20);
    frame.CloseViewFrames();
    const LayoutSlot& s = gSettings.viewState.slots[1];
    EXPECT_EQ(s.left | s.top | s.right | s.bottom, 0);
    EXPECT_NE(gSettings.viewState.slots[0].right, 0) << "the others keep theirs";
    Stop();
}

// The four views follow the client area while they lie as the default
// layout put them, whether the Project bar or the window changed it; with
// "Auto Default Layout" on they always do.
TEST_F(MainFrameTest, TheDefaultLayoutFollowsTheClientArea) {
    // The same checks run with the option off and on, and each round starts and stops its own app,
    // so nothing carries over from one round to the next.
    for (int autoLayout : {0, 1}) {
        SCOPED_TRACE(autoLayout);
        gSettings.general.autoDefaultLayout = autoLayout;
        WriteSettings(0);
        testing_support::WriteText(level("one.lvx"), app_test::kEmptyLevel);
        CMainFrame& frame = Start({level("one.lvx")});
        ExpectQuarters(frame, "opened");
        const int clientWidth = frame.Client()->width();
        // Widening the Project bar by 120 takes width from the client area. The assert makes sure
        // it really shrank, or the quarters check that follows would prove nothing.
        frame.resizeDocks({frame.ProjectBar()}, {frame.ProjectBar()->width() + 120}, Qt::Horizontal);
        Pump(50);
        ASSERT_LT(frame.Client()->width(), clientWidth);
        ExpectQuarters(frame, "the Project bar widened");
        frame.resize(frame.width() + 100, frame.height() + 80);
        Pump(50);
        ExpectQuarters(frame, "the window resized");
        Stop();
    }
}

// With "Auto Default Layout" on, only the window's own size change runs
// Default Layout, which closes the views beyond the four; the Project bar
// widened or hidden moves the four into the new quarters and closes nothing.
TEST_F(MainFrameTest, OnlyTheWindowsOwnResizeClosesTheExtraViews) {
    // The command adds a fifth view beyond the four of the layout, so the test can see whether
    // Default Layout ran: only Default Layout closes it.
    constexpr unsigned kCmdAddTopView = 32876;
    gSettings.general.autoDefaultLayout = 1;
    WriteSettings(0);
    testing_support::WriteText(level("one.lvx"), app_test::kEmptyLevel);
    CMainFrame& frame = Start({level("one.lvx")});
    // The frames open once the loop has run, closed ones deleted as the
    // program's loop deletes them.
    const auto frames = [&frame] {
        Pump(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pump(50);
        return frame.Client()->subWindowList().size();
    };
    ASSERT_EQ(frames(), 4);
    FramePostMessage(plat::WM_COMMAND, kCmdAddTopView, 0);
    ASSERT_EQ(frames(), 5);

    const int clientWidth = frame.Client()->width();
    frame.resizeDocks({frame.ProjectBar()}, {frame.ProjectBar()->width() + 120}, Qt::Horizontal);
    EXPECT_EQ(frames(), 5) << "the Project bar widened";
    ASSERT_LT(frame.Client()->width(), clientWidth);
    ExpectQuarters(frame, "the Project bar widened");
    // Hiding the bar widens the client area, yet the fifth view must survive and the four still
    // fill the new quarters.
    FramePostMessage(plat::WM_COMMAND, kCmdToggleProjectBar, 0);
    EXPECT_EQ(frames(), 5) << "the Project bar hidden";
    ASSERT_FALSE(frame.ProjectBar()->isVisible());
    ExpectQuarters(frame, "the Project bar hidden");

    // Only this size change of the window itself runs Default Layout: the extra view closes,
    // leaving four, while the document stays open.
    frame.resize(frame.width() + 100, frame.height() + 80);
    EXPECT_EQ(frames(), 4) << "the window resized";
    ASSERT_NE(ZivDocument(), nullptr);
    ExpectQuarters(frame, "the window resized");
    Stop();
}

TEST_F(MainFrameTest, ViewsPlacedByHandStayWhereTheyAreWhenTheClientAreaChanges) {
    gSettings.general.autoDefaultLayout = 0;
    WriteSettings(0);
    testing_support::WriteText(level("one.lvx"), app_test::kEmptyLevel);
    CMainFrame& frame = Start({level("one.lvx")});
    QWidget* moved = gSettings.viewState.viewTable[0].frame;
    QWidget* other = gSettings.viewState.viewTable[2].frame;
    ASSERT_TRUE(moved && other);
    // Moving one frame by hand means the layout no longer lies as the default put it. After that,
    // no frame follows the client area, not even slot 2, which was never touched.
    moved->setGeometry(10, 10, 150, 120);
    const QRect otherAt = other->geometry();
    frame.resize(frame.width() + 100, frame.height() + 80);
    Pump(50);
    EXPECT_EQ(moved->geometry(), QRect(10, 10, 150, 120));
    EXPECT_EQ(other->geometry(), otherAt);
    Stop();
}

// A layout kept in a level's side file by a larger window opens inside
// the client area, moved in at its size.
TEST_F(MainFrameTest, AViewPlacedOutsideTheWindowByTheSideFileOpensInside) {
    gSettings.general.autoDefaultLayout = 0;
    WriteSettings(0);
    testing_support::WriteText(level("one.lvx"), app_test::kEmptyLevel);
    // The stored view rectangle runs from (5000 4000) to (5200 4150), a 200 by 150 frame far
    // outside any client area. It opens moved into the bottom-right corner, keeping that size.
    testing_support::WriteText(level("one.ziv"),
                               "view {\r\n\t\"Top (XY)\":1 (0 0 100) (0 0 0) (0 1 0) 1 (0 0) (0 0) [4096] : "
                               "16cf0000 (5000 4000) (5200 4150)\r\n}\r\n");
    CMainFrame& frame = Start({level("one.lvx")});
    QWidget* top = gSettings.viewState.viewTable[0].frame;
    ASSERT_NE(top, nullptr);
    const QSize client = frame.Client()->size();
    EXPECT_EQ(top->geometry(), QRect(client.width() - 200, client.height() - 150, 200, 150));
    Stop();
}

TEST_F(MainFrameTest, ThreeClicksOnRestrictXyzRunItsCycleWithItsImages) {
    WriteSettings(0);
    CMainFrame& frame = Start();
    CommandRecorder recorder;
    frame.SetCommandRouter(&recorder);
    // One command table entry at index 28, the restrict button's commandIndex: it does nothing and
    // is always enabled, so the button can be clicked. kCommandEndIndex ends the table.
    static EditorCommand restrictXyz[] = {
        {28, 0, &CommandDoNothing, 0, 0, 0, 0, nullptr, 0, &CommandAlwaysEnabled}, {kCommandEndIndex}};
    InstallCommands(0, restrictXyz, nullptr);
    CToolBarEx& edit = *frame.ToolBar(1);
    const int index = edit.CommandToIndex(32786);
    ASSERT_GE(index, 0);
    // The button starts on image 11. Each click sends the cycle's next command and advances the
    // image: 32787 with 12, 32788 with 13, then 32786 with 11 again.
    EXPECT_EQ(edit.ButtonImage(index), 11);
    QWidget* button = edit.ButtonWidget(index);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    std::vector<int32_t> images;
    for (int click = 0; click < 3; ++click) {
        testing_support::MouseClick(button, button->rect().center());
        testing_support::PumpEvents();
        images.push_back(edit.ButtonImage(index));
    }
    EXPECT_EQ(recorder.executed, (std::vector<unsigned>{32787, 32788, 32786}));
    EXPECT_EQ(images, (std::vector<int32_t>{12, 13, 11}));
    // The command table's own step of the cycle posts once.
    recorder.executed.clear();
    // A single step from the command side, starting where the third click left the cycle, posts
    // exactly one command, 32787, and moves the image to 12. The pump is needed because the
    // command is posted.
    FrameCycleToolbarButton(28, 1);
    Pump(20);
    EXPECT_EQ(recorder.executed, (std::vector<unsigned>{32787}));
    EXPECT_EQ(edit.ButtonImage(index), 12);
    // Detached before the recorder, a local, goes out of scope.
    frame.SetCommandRouter(nullptr);
    Stop();
}

// The snap bar sits in the Edit bar's place 169, shows the stored step and
// sets the step the level's moves snap to. Keys are posted to its track bar.
TEST_F(MainFrameTest, TheSnapBarInTheEditBarSetsTheSnapStep) {
    // Stored before the settings are written, so the bar starts from it. The track position is not
    // the step itself: a step of 20 shows as position 5, with the label reading "20".
    gSettings.editor.snapSize = 20;
    WriteSettings(0);
    CMainFrame& frame = Start();
    frame.resize(1000, 700);
    Pump(50);
    CToolBarEx& edit = *frame.ToolBar(1);
    const int place = edit.CommandToIndex(CSnapBar::kDialogId);
    ASSERT_GE(place, 0);
    auto* snap = dynamic_cast<CSnapBar*>(edit.ButtonWidget(place));
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->isVisible());
    EXPECT_TRUE(edit.isAncestorOf(snap));
    auto* track = qobject_cast<QSlider*>(snap->GetDlgItem(CSnapBar::kSizeTrack));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->value(), 5);
    EXPECT_EQ(plat::GetDlgItemText(snap, CSnapBar::kSizeLabel), "20");

    const struct {
        int key;
        int32_t size;
        float snapped;  // where 44 snaps to in world mode
    } steps[] = {{Qt::Key_Right, 64, 64.0f}, {Qt::Key_Left, 32, 32.0f}, {Qt::Key_Home, 1, 44.0f}};
    for (const auto& step : steps) {
        // The keys are posted, not sent, so they reach the slider through the event loop as typed
        // keys would; Pump delivers them.
        QCoreApplication::postEvent(track, new QKeyEvent(QEvent::KeyPress, step.key, Qt::NoModifier));
        QCoreApplication::postEvent(track, new QKeyEvent(QEvent::KeyRelease, step.key, Qt::NoModifier));
        Pump(20);
        EXPECT_EQ(gSettings.editor.snapSize, step.size);
        CVec3 at(44.0f, -44.0f, 0.0f);
        SnapPosition(at, CVec3());
        EXPECT_EQ(at.x, step.snapped);
        EXPECT_EQ(at.y, -step.snapped);
    }
    Stop();
}

// Placement and bar layout over three runs: the first run sets the layout
// version (its layout is not read), the second reads what the first left,
// the third changes nothing and writes the same file.
TEST_F(MainFrameTest, ARestartRestoresPlacementAndBarLayoutAndTheFileRoundTrips) {
    // Starts without a settings file, so the first run reads no stored layout and writes the
    // layout version at its exit.
    fs::remove(settingsFile());
    {
        CMainFrame& frame = Start();
        frame.setGeometry(120, 90, 900, 650);
        // The first run leaves the View bar at the bottom, the Edit bar hidden through its
        // command, and the Project bar docked on the right, 260 wide; the second run must restore
        // all of this.
        frame.removeToolBar(frame.ToolBar(2));
        frame.addToolBar(Qt::BottomToolBarArea, frame.ToolBar(2));
        frame.ToolBar(2)->show();
        plat::SendCommand(&frame, kCmdToggleEditBar);
        frame.addDockWidget(Qt::RightDockWidgetArea, frame.ProjectBar());
        frame.resizeDocks({frame.ProjectBar()}, {260}, Qt::Horizontal);
        Pump(50);
        Stop();
    }
    EXPECT_EQ(LayoutVersionIn(), kBarLayoutVersion) << "written at the first exit";
    EXPECT_FALSE(BlobIn(kFrameBarState).empty());
    EXPECT_EQ(BlobIn(kProjectBarState).size(), size_t(kProjectBarStateSize));
    {
        CMainFrame& frame = Start();
        EXPECT_EQ(frame.geometry(), QRect(120, 90, 900, 650));
        EXPECT_EQ(frame.toolBarArea(frame.ToolBar(0)), Qt::TopToolBarArea);
        EXPECT_EQ(frame.toolBarArea(frame.ToolBar(2)), Qt::BottomToolBarArea);
        EXPECT_TRUE(frame.ToolBar(2)->isVisible());
        EXPECT_FALSE(frame.ToolBar(1)->isVisible());
        EXPECT_EQ(frame.dockWidgetArea(frame.ProjectBar()), Qt::RightDockWidgetArea);
        // The width is checked only to within 2 pixels of 260.
        EXPECT_NEAR(frame.ProjectBar()->width(), 260, 2);
        Stop();
    }
    // The file as the second run left it. The third run changes nothing and must write it back
    // byte for byte.
    const std::vector<uint8_t> second = ReadBytes(settingsFile());
    Start();
    Stop();
    EXPECT_EQ(ReadBytes(settingsFile()), second) << "a run that changes nothing writes the same file";

    // Read and written by the store alone: byte for byte.
    CopySettingsText(theSettings.fileName, settingsFile().c_str());
    theSettings.Load();
    const std::string copy = dir.file("copy.cfg");
    CopySettingsText(theSettings.fileName, copy.c_str());
    theSettings.Save();
    EXPECT_EQ(ReadBytes(copy), second);
}

TEST_F(MainFrameTest, MaximisedReopensMaximisedAndMinimisedReopensRestored) {
    WriteSettings(0);
    // Each case sets how the window is left at exit and whether it must come back maximised. In
    // all three cases the normal geometry set beforehand must survive.
    struct Case {
        const char* name;
        void (*leave)(QWidget&);
        bool maximized;
    } cases[] = {
        {"maximised", [](QWidget& w) { w.showMaximized(); }, true},
        {"minimised", [](QWidget& w) { w.showMinimized(); }, false},
        {"normal", [](QWidget& w) { w.showNormal(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CMainFrame& frame = Start();
            // Restored first, so that setGeometry sets the normal geometry even when the previous
            // case left the window maximised.
            frame.showNormal();
            frame.setGeometry(50, 40, 700, 500);
            c.leave(frame);
            Pump(30);
            Stop();
        }
        CMainFrame& frame = Start();
        EXPECT_TRUE(frame.isVisible());
        EXPECT_FALSE(frame.isMinimized());
        EXPECT_EQ(frame.isMaximized(), c.maximized);
        EXPECT_EQ(frame.normalGeometry(), QRect(50, 40, 700, 500));
        Stop();
    }
}

TEST_F(MainFrameTest, WithoutKeptStatesTheLayoutVersionIsZeroAndNothingIsPlaced) {
    WriteSettings(0);
    // Named blocks are still kept, but placement and bar states are not. The run then writes
    // layout version 0, no frame bar block, and a placement record whose first int32,
    // placementValid, is 0.
    WriteOptions("KeepNamedBlobs = ON\r\nKeepWindowPlacement = OFF\r\nKeepBarStates = OFF\r\n");
    {
        CMainFrame& frame = Start();
        frame.setGeometry(70, 60, 640, 480);
        Stop();
    }
    EXPECT_EQ(LayoutVersionIn(), 0);
    EXPECT_TRUE(BlobIn(kFrameBarState).empty());
    for (const auto& record : core_test::SplitRecords(ReadBytes(settingsFile())))
        if (record.id == 2) {
            // Only records with id 2 are checked; the flag is their first int32.
            EXPECT_EQ(core_test::ReadI32(record.body, 0), 0) << "placementValid";
        }
}

}  // namespace
