// The Views page with the sample level open in the editor: the page menu's
// commands driven by right-clicks on the tree's items, the Enter Name dialog
// answered, the views' cameras captured and brought back, the settings
// through the level's side file, and the start-up option that turns it all
// off.

#include "editor/ui/pages/view_list.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/frame_hooks.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_view.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/dialogs/enter_name_dlg.h"
#include "level/services/settings_records.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/popup_menu.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;
using app_test::PumpUntil;
namespace fs = std::filesystem;

// The four page-menu commands have consecutive ids in the order the menu lists them, so id - kAdd
// gives 0 for Add through 3 for Save; the last test passes that difference to
// CViewList::RunOperation.
constexpr unsigned kAdd = 32964, kRestore = 32965, kDelete = 32966, kSave = 32967;
// Posted as a frame command in the two-top-views test to open a second top view alongside the
// first.
constexpr unsigned kCmdAddTopView = 32876;

// One line of a "vlist" setting: kind:id eye target up zoom (scroll) (0 0) [depth].
std::string SettingLines(const char* name, int scrollX) {
    // A setting block is the quoted name, then four view lines and a closing brace; callers wrap
    // one or more blocks in "vlist { ... }" and write them to the level's side file.
    std::string s = std::string("\t\"") + name + "\" {\n";
    // Only this first line carries a real camera: zoom 1.5 and the given horizontal scroll; for
    // "south" written with 48, the Names test restores it and reads scrollX 48 and zoom 1.5 back
    // from the top view.
    s += "\t\t1:1 (0 0 1) (0 0 0) (0 1 0) 1.5 (" + std::to_string(scrollX) + " 0) (0 0) [0]\n";
    // The other three kinds get lines that are zero throughout.
    for (int kind : {4, 2, 8})
        s += "\t\t" + std::to_string(kind) + ":1 (0 0 0) (0 0 0) (0 0 0) 0 (0 0) (0 0) [0]\n";
    return s + "\t}\n";
}

// The page menu's items as the popup answerer saw them, with texts and enabled flags kept in
// parallel, index for index.
struct MenuSeen {
    std::vector<std::string> texts;
    std::vector<bool> enabled;
};

class ViewListTest : public app_test::AppTest {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        CopySampleLevel();
    }
    // Each test calls this first: it opens sample.lvx in a new app and asserts that a top view and
    // a 3-D view exist, which every helper below relies on.
    void Start() {
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("sample.lvx")});
        ASSERT_TRUE(app.InitInstance());
        // A fixed frame size and a pump let the views lay out before any test moves their cameras.
        app.MainFrame()->resize(1000, 900);
        Pump(50);
        ASSERT_NE(First(kViewTop), nullptr);
        ASSERT_NE(First(kView3D), nullptr);
    }
    void TearDown() override {
        // ExitInstance runs only when an app was made, so a test that fails before Start still
        // tears down.
        if (app_) app_->ExitInstance();
        app_test::AppTest::TearDown();
    }

    // GetView hands back the next table position through its second argument; the walk stops on a
    // null view or a negative position and keeps only views of the asked kind, in table order,
    // which the two-top-views test depends on.
    static std::vector<CZIVView*> Views(int kind) {
        std::vector<CZIVView*> found;
        for (int at = 0; at >= 0;) {
            CZIVView* view = GetView(at, &at);
            if (!view) break;
            if (view->kind == kind) found.push_back(view);
        }
        return found;
    }
    static CZIVView* First(int kind) {
        // In table order, or null when no view of that kind is open.
        const auto views = Views(kind);
        return views.empty() ? nullptr : views.front();
    }
    // A reference into the open document's records, so it is only valid while that document is
    // open; tests copy it by value when they need it after a close.
    static std::vector<SavedViewSetting>& Settings() { return ZivDocument()->savedViews; }
    CPageTabCtrl* Tabs() const { return app_->MainFrame()->ProjectBar()->Tabs(); }
    // The tree's single top-level item, or null when the page has no tree, as with the option off,
    // or the tree is empty.
    static QTreeWidgetItem* Root() {
        CItemTreeCtrl* tree = CViewList::Tree();
        return tree && tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr;
    }
    // The setting items' labels in tree order; empty when there is no root.
    static std::vector<std::string> ChildTexts() {
        std::vector<std::string> texts;
        if (QTreeWidgetItem* root = Root())
            for (int i = 0; i < root->childCount(); ++i)
                texts.push_back(root->child(i)->text(0).toStdString());
        return texts;
    }

    // The Views tab clicked, so that its tree is shown.
    void ShowPage() {
        CPageTabCtrl* tabs = Tabs();
        for (int i = 0; i < tabs->TabCount(); ++i)
            if (tabs->TabText(i) == "Views")
                testing_support::MouseClick(tabs->TabBar(), tabs->TabRect(i).center());
        testing_support::PumpEvents();
        ASSERT_TRUE(CViewList::Tree()->isVisible());
    }
    // The item is scrolled into view first, so the returned point lies inside the viewport even
    // when the list is long.
    static QPoint Label(QTreeWidgetItem* item) {
        CItemTreeCtrl* tree = CViewList::Tree();
        tree->scrollToItem(item);
        return tree->ItemLabelRect(item).center();
    }
    // A right-click on the item, the page menu answered with the command.
    MenuSeen RightClick(QTreeWidgetItem* item, unsigned command) {
        MenuSeen seen;
        plat::ScopedPopupMenuAnswerer answer([&](const plat::PopupMenuRequest& request) {
            for (const plat::MenuItem& entry : request.menu()->Items()) {
                seen.texts.push_back(entry.text);
                seen.enabled.push_back(entry.enabled);
            }
            return int(command);
        });
        QWidget* viewport = CViewList::Tree()->viewport();
        const QPoint at = Label(item);
        testing_support::MousePress(viewport, at, Qt::RightButton);
        testing_support::MouseRelease(viewport, at, Qt::RightButton);
        testing_support::PumpEvents();
        return seen;
    }
    // Add Views Setting on the root item: the name shown is given back, the
    // typed one (nothing typed keeps it) is taken with OK, else Cancel.
    std::string Add(const QString& typed = QString(), int button = plat::IDOK) {
        std::string shown;
        plat::ScopedDialogAnswerer dialog([&](plat::DialogBase& d) {
            QWidget* edit = d.GetDlgItem(kEnterNameEdit);
            shown = plat::GetWindowText(edit);
            if (!typed.isEmpty()) {
                testing_support::FocusWidget(edit);
                testing_support::KeyClick(edit, Qt::Key_A, QString(), Qt::ControlModifier);
                testing_support::TypeText(edit, typed);
            }
            return button;
        });
        RightClick(Root(), kAdd);
        return shown;
    }
    // Sets a 2-D view's scroll and zoom; every call passes the same trailing 0, 0, 1.
    static void MoveTop(CZIVView* view, int x, int y, float zoom) {
        view->SetPosition2D(x, y, zoom, 0, 0, 1);
    }
};

TEST_F(ViewListTest, ThePageMenuAddsASettingOfTheOpenViews) {
    Start();
    CPageTabCtrl* tabs = Tabs();
    // Four tabs, with Views second, and its page is the view list's tree.
    ASSERT_EQ(tabs->TabCount(), 4);
    EXPECT_EQ(tabs->TabText(1), "Views");
    EXPECT_EQ(tabs->Page(1), CViewList::Tree());
    EXPECT_EQ(plat::ControlId(CViewList::Tree()), kViewListTreeId);
    EXPECT_FALSE(CViewList::Tree()->IsDragEnabled());
    ShowPage();
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->text(0), "Views List");
    // The root's record key is -1, which sets it apart from setting items; the first setting gets
    // key 0, checked at the end, and NextKey moves to 1.
    EXPECT_EQ(CItemTreeCtrl::RecordOf(Root())->key, -1);

    CZIVView* top = First(kViewTop);
    CZIVView* view3D = First(kView3D);
    MoveTop(top, 120, -40, 2.0f);
    view3D->SetCamera(CVec3(10, 20, 0), CVec3(400, 100, 300), CVec3(0, 0, 1), 1);
    const std::vector<CZIVView*> front = Views(kViewFront);
    ASSERT_FALSE(front.empty());

    std::string shown;
    MenuSeen seen;
    {
        // The answerer lives only in this block, so no later dialog is answered by it.
        plat::ScopedDialogAnswerer dialog([&](plat::DialogBase& d) {
            shown = plat::GetDlgItemText(&d, kEnterNameEdit);
            return plat::IDOK;
        });
        seen = RightClick(Root(), kAdd);
    }
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"Add Views Setting", "Restore Views Setting", "Delete",
                                                    "Save Views Setting"}));
    // On the root only Add and Save are enabled; the next test sees all four enabled on a setting
    // item.
    EXPECT_EQ(seen.enabled, (std::vector<bool>{true, false, false, true})) << "on the root item";
    // The proposal is view# and the next key in two digits: key 0 gives view#00; with keys 0 and 1
    // taken by the side file, the Names test sees view#02.
    EXPECT_EQ(shown, "view#00");
    ASSERT_EQ(Settings().size(), 1u);
    const SavedViewSetting& s = Settings()[0];
    EXPECT_STREQ(s.name, "view#00");
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.id, 0);
    EXPECT_EQ(CViewList::NextKey(), 1);
    // Adding a setting leaves nothing selected.
    EXPECT_EQ(CViewList::SelectedIndex(), -1);
    // Slot by kind: top, front, side, 3-D; the slot index as the id.
    const int kinds[4] = {kViewTop, kViewFront, kViewSide, kView3D};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(s.states[slot].viewKind, kinds[slot]);
        EXPECT_EQ(s.states[slot].viewId, slot);
    }
    // The 120, -40 and 2.0 given to MoveTop come back unchanged in the top slot.
    EXPECT_EQ(s.states[0].scrollX, 120.0f);
    EXPECT_EQ(s.states[0].scrollY, -40.0f);
    EXPECT_EQ(s.states[0].zoom, 2.0f);
    EXPECT_EQ(s.states[1].zoom, front[0]->zoom);
    EXPECT_EQ(s.states[3].eye.x, view3D->eye.x);
    EXPECT_EQ(s.states[3].target.y, view3D->target.y);
    EXPECT_GT(s.states[3].viewDepth, 0.0f) << "the renderer's depth";
    ASSERT_EQ(ChildTexts(), std::vector<std::string>{"view#00"});
    EXPECT_EQ(CItemTreeCtrl::ShownImage(Root()->child(0)), kViewSettingImage);
    EXPECT_EQ(CItemTreeCtrl::RecordOf(Root()->child(0))->key, 0);
}

TEST_F(ViewListTest, RestoreSaveAndDeleteActOnTheClickedSetting) {
    Start();
    ShowPage();
    CZIVView* top = First(kViewTop);
    CZIVView* view3D = First(kView3D);
    MoveTop(top, 64, 32, 1.5f);
    Add("north");
    ASSERT_EQ(Settings().size(), 1u);
    // The 3-D eye as captured by Add, kept to compare after the camera is moved away and restored.
    const CVec3 eye = view3D->eye;
    QTreeWidgetItem* north = Root()->child(0);

    // Restore from the menu (all four items enabled on a setting).
    MoveTop(top, -500, 900, 0.5f);
    view3D->SetCamera(CVec3(), CVec3(-300, 10, 50), CVec3(0, 0, 1), 1);
    MenuSeen seen = RightClick(north, kRestore);
    EXPECT_EQ(seen.enabled, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(top->scrollX, 64);
    EXPECT_EQ(top->scrollY, 32);
    EXPECT_EQ(top->zoom, 1.5f);
    EXPECT_NEAR(view3D->eye.x, eye.x, 1e-3);
    EXPECT_NEAR(view3D->eye.z, eye.z, 1e-3);
    // Restoring does not select the setting either.
    EXPECT_EQ(CViewList::SelectedIndex(), -1);

    // A double-click restores too.
    MoveTop(top, 7, 7, 3.0f);
    // The top view was moved to 7, 7; the double-click brings back 64 and 1.5.
    testing_support::MouseDoubleClick(CViewList::Tree()->viewport(), Label(north));
    testing_support::PumpEvents();
    EXPECT_EQ(top->scrollX, 64);
    EXPECT_EQ(top->zoom, 1.5f);

    // Save on the root item does nothing; on the setting it captures anew.
    MoveTop(top, 300, -20, 4.0f);
    // Save on the root leaves the stored 64; Save on "north" overwrites it with the current 300
    // and zoom 4.
    RightClick(Root(), kSave);
    EXPECT_EQ(Settings()[0].states[0].scrollX, 64.0f);
    RightClick(north, kSave);
    EXPECT_EQ(Settings()[0].states[0].scrollX, 300.0f);
    EXPECT_EQ(Settings()[0].states[0].zoom, 4.0f);

    // Delete takes the item and the record.
    Add("south");
    ASSERT_EQ(ChildTexts(), (std::vector<std::string>{"north", "south"}));
    RightClick(north, kDelete);
    EXPECT_EQ(ChildTexts(), std::vector<std::string>{"south"});
    ASSERT_EQ(Settings().size(), 1u);
    EXPECT_STREQ(Settings()[0].name, "south");
    EXPECT_EQ(Settings()[0].id, 1);
}

TEST_F(ViewListTest, WithTwoTopViewsOnlyTheFirstIsCapturedAndRestored) {
    Start();
    ShowPage();
    // The posted command asks the frame for another top view; PumpUntil waits until the view table
    // lists two.
    FramePostMessage(plat::WM_COMMAND, kCmdAddTopView, 0);
    ASSERT_TRUE(PumpUntil([] { return Views(kViewTop).size() == 2; }));
    Pump(50);
    CZIVView* first = Views(kViewTop)[0];
    CZIVView* second = Views(kViewTop)[1];
    // Both locks are set before capture so the test can check that a restore leaves them set.
    gViewSwitches.lockViews = 1;
    gViewSwitches.lock3DView = 1;
    MoveTop(first, 10, 20, 1.0f);
    MoveTop(second, 30, 40, 2.0f);
    Add();
    ASSERT_EQ(Settings().size(), 1u);
    // There is one slot per kind, so only the first top view in table order is captured, and only
    // it is restored.
    EXPECT_EQ(Settings()[0].states[0].scrollX, 10.0f) << "the first top view in table order";

    MoveTop(first, 111, 222, 3.0f);
    MoveTop(second, 333, 444, 4.0f);
    RightClick(Root()->child(0), kRestore);
    EXPECT_EQ(first->scrollX, 10);
    EXPECT_EQ(first->scrollY, 20);
    EXPECT_EQ(second->scrollX, 333) << "the second top view stays";
    EXPECT_EQ(second->scrollY, 444);
    EXPECT_EQ(second->zoom, 4.0f);
    EXPECT_EQ(gViewSwitches.lockViews, 1) << "the locks come back";
    EXPECT_EQ(gViewSwitches.lock3DView, 1);
}

TEST_F(ViewListTest, ASettingWithoutA3DSlotLeavesThe3DView) {
    Start();
    ShowPage();
    CZIVView* top = First(kViewTop);
    CZIVView* view3D = First(kView3D);
    MoveTop(top, 50, 60, 1.0f);
    Add();
    ASSERT_EQ(Settings().size(), 1u);
    // As captured while no 3-D view was open.
    Settings()[0].states[3] = ViewState();
    MoveTop(top, 0, 0, 2.0f);
    view3D->SetCamera(CVec3(5, 5, 5), CVec3(-200, -100, 80), CVec3(0, 0, 1), 1);
    const CVec3 eye = view3D->eye, target = view3D->target;
    RightClick(Root()->child(0), kRestore);
    EXPECT_EQ(top->scrollX, 50);
    EXPECT_EQ(view3D->eye.x, eye.x);
    EXPECT_EQ(view3D->eye.y, eye.y);
    EXPECT_EQ(view3D->target.z, target.z);
}

TEST_F(ViewListTest, NamesFollowTheKeysAndAreCutTo31Characters) {
    // A side file with two settings: the page fills with them first.
    testing_support::WriteText(level("sample.ziv"),
                               "vlist {\n" + SettingLines("north", 16) + SettingLines("south", 48) + "}\n");
    // The side file is written before Start, so the page fills with its two settings when the
    // level opens.
    Start();
    ShowPage();
    ASSERT_EQ(ChildTexts(), (std::vector<std::string>{"north", "south"}));
    // Settings read from the file take ids in file order: "south", read second, has id 1.
    EXPECT_EQ(Settings()[1].id, 1);
    // With keys 0 and 1 in use, the proposal is view#02; Cancel adds no record and NextKey stays
    // at 2.
    EXPECT_EQ(Add("", plat::IDCANCEL), "view#02");
    EXPECT_EQ(Settings().size(), 2u) << "Cancel adds nothing";
    EXPECT_EQ(CViewList::NextKey(), 2);

    const QString forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    // Forty characters are typed while the proposal is still view#02; the stored and shown name
    // keeps the first 31: the 26 letters plus "01234".
    EXPECT_EQ(Add(forty), "view#02");
    ASSERT_EQ(Settings().size(), 3u);
    EXPECT_STREQ(Settings()[2].name, "abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_EQ(ChildTexts().back(), "abcdefghijklmnopqrstuvwxyz01234");
    // Accepting that name used key 2, so the next proposal is view#03.
    EXPECT_EQ(Add(), "view#03");

    // The setting read from the side file moves the top view.
    MoveTop(First(kViewTop), 0, 0, 1.0f);
    // Child 1 is "south", written with scroll 48 and zoom 1.5 by SettingLines.
    RightClick(Root()->child(1), kRestore);
    EXPECT_EQ(First(kViewTop)->scrollX, 48);
    EXPECT_EQ(First(kViewTop)->zoom, 1.5f);
}

TEST_F(ViewListTest, SettingsComeBackAfterSaveCloseAndReopen) {
    Start();
    ShowPage();
    CZIVView* top = First(kViewTop);
    CZIVView* view3D = First(kView3D);
    MoveTop(top, 256, -128, 2.0f);
    view3D->SetCamera(CVec3(0, 0, 0), CVec3(320, -160, 240), CVec3(0, 0, 1), 1);
    Add("north");
    MoveTop(top, -64, 8, 0.5f);
    Add("south");
    ASSERT_EQ(Settings().size(), 2u);
    // Copied by value, because Settings() refers to the document that the close below drops.
    const std::vector<SavedViewSetting> saved = Settings();

    // The save runs through the posted command, so the test pumps until the side file exists and
    // holds the quoted name.
    FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
    ASSERT_TRUE(PumpUntil([this] {
        return fs::exists(level("sample.ziv")) &&
               testing_support::ReadText(level("sample.ziv")).find("\"north\"") != std::string::npos;
    }));
    FramePostMessage(plat::WM_COMMAND, kCmdFileClose, 0);
    // Closing drops the document and the page's tree together.
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() == nullptr; }));
    EXPECT_EQ(CViewList::Tree(), nullptr);
    EXPECT_NE(testing_support::ReadText(level("sample.ziv")).find("\"north\""), std::string::npos);

    FramePostMessage(plat::WM_COMMAND, kCmdFileMru1, 0);
    // kCmdFileMru1 reopens the level here, as the wait for a new document, tree and top view
    // shows.
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() && CViewList::Tree() && First(kViewTop); }));
    Pump(50);
    ShowPage();
    ASSERT_EQ(ChildTexts(), (std::vector<std::string>{"north", "south"}));
    ASSERT_EQ(Settings().size(), 2u);
    // Each slot is compared after the text round trip: kinds and scrolls exactly, zoom as a float,
    // and eyes within 1e-2.
    for (size_t i = 0; i < 2; ++i) {
        for (int slot = 0; slot < 4; ++slot) {
            const ViewState& a = saved[i].states[slot];
            const ViewState& b = Settings()[i].states[slot];
            EXPECT_EQ(b.viewKind, a.viewKind);
            EXPECT_EQ(b.scrollX, a.scrollX);
            EXPECT_EQ(b.scrollY, a.scrollY);
            EXPECT_FLOAT_EQ(b.zoom, a.zoom);
            EXPECT_NEAR(b.eye.x, a.eye.x, 1e-2);
            EXPECT_NEAR(b.eye.z, a.eye.z, 1e-2);
        }
    }
    // And it still moves the views.
    top = First(kViewTop);
    view3D = First(kView3D);
    MoveTop(top, 0, 0, 1.0f);
    view3D->SetCamera(CVec3(), CVec3(10, 300, 10), CVec3(0, 0, 1), 1);
    // Double-clicking "north" brings back the first capture: scroll 256, -128, zoom 2 and its 3-D
    // eye.
    testing_support::MouseDoubleClick(CViewList::Tree()->viewport(), Label(Root()->child(0)));
    testing_support::PumpEvents();
    EXPECT_EQ(top->scrollX, 256);
    EXPECT_EQ(top->scrollY, -128);
    EXPECT_EQ(top->zoom, 2.0f);
    EXPECT_NEAR(view3D->eye.x, saved[0].states[3].eye.x, 1e-2);
}

TEST_F(ViewListTest, WithTheOptionOffThereIsNoPageAndTheCommandsDoNothing) {
    testing_support::WriteText(level("sample.ziv"), "vlist {\n" + SettingLines("north", 16) + "}\n");
    Start();
    // The level is closed before the option is cleared and reopened, so the cleared option is in
    // force when the document loads.
    ASSERT_TRUE(app_->CloseActiveDocument());
    gSettings.session.viewListEnabled = 0;
    FramePostMessage(plat::WM_COMMAND, kCmdFileMru1, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() && First(kViewTop); }));
    Pump(50);
    EXPECT_EQ(CViewList::Tree(), nullptr);
    for (int i = 0; i < Tabs()->TabCount(); ++i) EXPECT_NE(Tabs()->TabText(i), "Views");
    // With the page off, the side file's "north" setting is still read into the document.
    ASSERT_EQ(Settings().size(), 1u) << "the side file is still read";

    // Counts every dialog; none may open while the page is off.
    int dialogs = 0;
    plat::ScopedDialogAnswerer dialog([&](plat::DialogBase&) {
        ++dialogs;
        return plat::IDOK;
    });
    MoveTop(First(kViewTop), 5, 5, 1.0f);
    const std::vector<SavedViewSetting> before = Settings();
    // Each command is tried two ways: directly through its operation index, id - kAdd, and as a
    // posted frame command.
    for (unsigned id : {kAdd, kRestore, kDelete, kSave}) {
        CViewList::RunOperation(int(id - kAdd));
        FramePostMessage(plat::WM_COMMAND, id, 0);
    }
    Pump(50);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(Settings().size(), 1u);
    // A byte comparison with the copy taken before the commands shows the record was left
    // untouched.
    EXPECT_EQ(std::memcmp(&Settings()[0], &before[0], sizeof before[0]), 0);
    // The top view keeps the scroll of 5 set before the commands, so no restore ran.
    EXPECT_EQ(First(kViewTop)->scrollX, 5);
}

}  // namespace
