// The menu bar while a level is open: every command of the document's
// menus has its item, every item reaches a command, and items chosen as the
// user chooses them (the menu opened, the item triggered) act on the level.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <set>

#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/app_menus.h"
#include "editor/ui/preferences/preferences_dlg.h"
#include "level/editing/undo_stack.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "platform/ui/command_target.h"
#include "platform/ui/dialog_base.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

using app_test::PumpUntil;

// The item an empty Add popup shows; it sends nothing.
constexpr unsigned kAddMenuEmptyItem = 32942;
using testing_support::WriteText;

class DocumentMenuTest : public app_test::AppTest {
protected:
    CZIVApp& OpenRoom() {
        WriteText(level("room.lvx"), app_test::kEmptyLevel);
        CZIVApp& app = MakeApp({level("room.lvx")});
        EXPECT_TRUE(app.InitInstance());
        EXPECT_TRUE(PumpUntil([] { return gLevelState.root && ZivDocument() && ZivDocument()->levelReady; }));
        EXPECT_TRUE(PumpUntil([&app] { return app.MainFrame()->ShownMenu() == app.ActiveMenu(); }));
        return app;
    }
};

// The item of the menu bar's menus reached through the texts, each menu
// filled as it opens.
QAction* MenuItemAt(QMenuBar* bar, const std::vector<QString>& path) {
    QList<QAction*> actions = bar->actions();
    for (size_t i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* action : actions)
            if (action->text() == path[i]) found = action;
        if (!found || i + 1 == path.size()) return found;
        if (!found->menu()) return nullptr;
        Q_EMIT found->menu()->aboutToShow();
        actions = found->menu()->actions();
    }
    return nullptr;
}

void CollectCommands(const plat::MenuModel& menu, std::set<unsigned>* ids) {
    for (int i = 0; i < menu.Count(); ++i) {
        const plat::MenuItem& item = menu.Item(i);
        if (item.popup) CollectCommands(*item.popup, ids);
        if (item.isCommand()) ids->insert(item.id);
    }
}

TEST_F(DocumentMenuTest, EveryDocumentCommandHasAnItemThatReachesIt) {
    CZIVApp& app = OpenRoom();
    std::set<unsigned> ids;
    CollectCommands(*app.MainFrame()->ShownMenu(), &ids);
    // The commands the document takes from the menu bar: file tools, edit,
    // modes, objects, textures and views.
    const std::vector<unsigned> expected = {
        32795, 32796, 32797, 32798, 32799, 32800, 32888, 57643, 57635, 57634, 57637, 33000, 32811, 32812,
        32813, 32814, 32815, 32816, 32974, 32817, 32818, 32819, 32820, 32821, 32822, 32823, 32824, 32825,
        32826, 32827, 32867, 32868, 32869, 32870, 32871, 32872, 32873, 32874, 32937, 32938, 32939, 32833,
        32835, 32875, 32839, 32840, 32841, 32842, 32843, 32846, 32848, 32851, 32876, 32877, 32878, 32879,
        32880, 32881, 32882, 32854, 32855, 32856, 32857, 32858, 32790, 32972, 32971, 32949, 32950, 32951,
        32952};
    for (unsigned id : expected) EXPECT_TRUE(ids.count(id)) << "no menu item sends " << id;

    // No item is dead: some target in the frame's routing takes each id
    // (the recent-file slots and the Add popups' stand-in are the
    // application's and the Add menus' own).
    for (unsigned id : ids) {
        if ((id >= kCmdFileMru1 && id <= kCmdFileMruLast) || id == kAddMenuEmptyItem) continue;
        plat::CmdUI probe(id, true, plat::CmdUI::Kind::Probe);
        EXPECT_TRUE(app.MainFrame()->OnCmdMsg(id, &probe)) << "nothing takes the menu's id " << id;
    }
    app.ExitInstance();
}

TEST_F(DocumentMenuTest, ObjectAndEditMenusAddUndoAndHollowACube) {
    CZIVApp& app = OpenRoom();
    QMenuBar* bar = app.MainFrame()->menuBar();
    QAction* hollow = MenuItemAt(bar, {"&Edit", "&Hollow Block"});
    ASSERT_TRUE(hollow);
    EXPECT_FALSE(hollow->isEnabled()) << "no block is current";
    const int steps = GetUndoStepCount();

    // Object > Add Cube > Small, then Edit > Undo takes it away again.
    QAction* small = MenuItemAt(bar, {"&Object", "Add Cube", "Small"});
    ASSERT_TRUE(small);
    small->trigger();
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.size() == 1; }));
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    QAction* undo = MenuItemAt(bar, {"&Edit", "&Undo\tCtrl+Z"});
    ASSERT_TRUE(undo);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.empty(); }));
    EXPECT_EQ(GetUndoStepCount(), steps);

    // Added again and current: Edit > Hollow Block makes it its six walls.
    small = MenuItemAt(bar, {"&Object", "Add Cube", "Small"});
    ASSERT_TRUE(small);
    small->trigger();
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.size() == 1; }));
    ASSERT_EQ(gLevelState.currentObject, gLevelState.root->children[0]);
    hollow = MenuItemAt(bar, {"&Edit", "&Hollow Block"});
    ASSERT_TRUE(hollow);
    ASSERT_TRUE(hollow->isEnabled());
    hollow->trigger();
    ASSERT_TRUE(PumpUntil([] {
        return gLevelState.root->children.size() == 1 &&
               dynamic_cast<CGroupObj*>(gLevelState.root->children[0]) != nullptr;
    }));
    EXPECT_EQ(static_cast<CGroupObj*>(gLevelState.root->children[0])->children.size(), 6u)
        << "a hollow cube is its six walls";
    EXPECT_EQ(gLevelState.currentObject, gLevelState.root->children[0]) << "the walls are selected";
    app.ExitInstance();
}

TEST_F(DocumentMenuTest, FileMenuOpensPreferencesAndMapProperties) {
    CZIVApp& app = OpenRoom();
    std::vector<int> shown;
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& dialog) {
        shown.push_back(dialog.TemplateId());
        return plat::IDCANCEL;
    });
    QMenuBar* bar = app.MainFrame()->menuBar();
    for (const char* text : {"&Preferences", "&Map Properties"}) {
        QAction* item = MenuItemAt(bar, {"&File", text});
        ASSERT_TRUE(item) << text;
        EXPECT_TRUE(item->isEnabled()) << text;
        item->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); })) << text << " showed no dialog";
        if (std::string(text) == "&Preferences") {
            EXPECT_EQ(shown.front(), CPreferencesDlg::kDialogId);
        }
        shown.clear();
    }
    app.ExitInstance();
}

}  // namespace
