// The Add menus in the running editor: after a level opens, the Object
// menu's Add popups are the dynamic ones; opening Add Primitive lists the
// shipped primitives, choosing one adds it; Add Cube then Save writes a
// level source that reads back with the new blocks.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <functional>
#include <memory>

#include "editor/document/level_loading.h"
#include "editor/document/resources/add_menus.h"
#include "editor/ui/app/add_menu_wiring.h"
#include "editor/ui/views/view_context_menu.h"
#include "level/blocks/block_object.h"
#include "level/editing/undo_stack.h"
#include "level/files/level_reader.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/posted_message.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

using app_test::Pump;
using app_test::PumpUntil;
using testing_support::WriteText;

class AddMenusAppTest : public app_test::AppTest {};

QMenu* SubMenu(QWidget* parent, const char* text) {
    for (QAction* action : parent->actions())
        if (action->menu() && action->text() == QString::fromLatin1(text)) return action->menu();
    return nullptr;
}

QAction* Item(QMenu* menu, const char* text) {
    for (QAction* action : menu->actions())
        if (action->text() == QString::fromLatin1(text)) return action;
    return nullptr;
}

// The blocks of a level source as the editor reads it.
int BlocksIn(const std::string& path, int* faces) {
    std::unique_ptr<CLevelReader> reader = MakeLevelReader(path.c_str());
    if (!reader) return -1;
    std::unique_ptr<CLevelObj> tree(LoadLevelFromReader(path.c_str(), *reader, kLoadResource));
    if (!tree) return -1;
    int count = 0;
    *faces = 0;
    std::function<void(CLevelObj*)> walk = [&](CLevelObj* object) {
        if (auto* block = dynamic_cast<CBlockObj*>(object)) {
            ++count;
            *faces += int(block->faces.size());
        }
        if (auto* group = dynamic_cast<CGroupObj*>(object))
            for (CLevelObj* child : group->children) walk(child);
    };
    walk(tree.get());
    return count;
}

TEST_F(AddMenusAppTest, AddPrimitiveFromTheObjectMenuThenAddCubeAndSave) {
    WriteText(level("room.lvx"), app_test::kEmptyLevel);
    CZIVApp& app = MakeApp({level("room.lvx")});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root && ZivDocument() && ZivDocument()->levelReady; }));
    ASSERT_TRUE(PumpUntil([&app] { return app.MainFrame()->ShownMenu() == app.ActiveMenu(); }));
    const int steps = GetUndoStepCount();

    // The document menu's Object menu holds the dynamic Add Primitive popup.
    const plat::MenuPtr& shown = app.MainFrame()->ShownMenu();
    const int objectAt = shown->FindByTextPrefix("Object");
    ASSERT_GE(objectAt, 0) << DumpMenuTree(*shown);
    const plat::MenuPtr object = shown->GetSubMenu(objectAt);
    const int primitiveAt = object->FindByTextPrefix("Add Primitive");
    ASSERT_GE(primitiveAt, 0);
    EXPECT_EQ(object->GetSubMenu(primitiveAt), GetAddMenu(0));

    // Opened as the user opens it: the Object menu, then Add Primitive.
    QMenu* objectMenu = SubMenu(app.MainFrame()->menuBar(), "&Object");
    ASSERT_TRUE(objectMenu);
    Q_EMIT objectMenu->aboutToShow();
    QMenu* primitives = SubMenu(objectMenu, "Add Primitive");
    ASSERT_TRUE(primitives);
    Q_EMIT primitives->aboutToShow();
    EXPECT_EQ(DumpMenuTree(*GetAddMenu(0)), "Wedge [0]\nPyramid [1]\nPrism [2]\nOctagonal column [3]\n");
    QAction* pyramid = Item(primitives, "Pyramid");
    ASSERT_TRUE(pyramid);
    EXPECT_TRUE(pyramid->isEnabled());
    pyramid->hover();
    pyramid->trigger();
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.size() == 1; }));
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    EXPECT_EQ(static_cast<CBlockObj*>(gLevelState.root->children[0])->faces.size(), 5u);

    // Object > Add Cube > Small through the frame, then File > Save.
    FramePostMessage(plat::WM_COMMAND, 32872, 0);
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.size() == 2; }));
    EXPECT_EQ(GetUndoStepCount(), steps + 2);
    FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() && !ZivDocument()->IsModified(); }));

    int faces = 0;
    EXPECT_EQ(BlocksIn(level("room.lvx"), &faces), 2) << testing_support::ReadText(level("room.lvx"));
    EXPECT_EQ(faces, 5 + 6);
}

// Edit > Insert (the command's menu id) opens the Insert popup at the
// mouse; its Add Primitive popup fills as it opens, and choosing the first
// primitive (item id 0) posts Add Primitive to the frame. The view context
// menu carries the same dynamic popups.
TEST_F(AddMenusAppTest, TheInsertPopupAddsTheFirstPrimitive) {
    WriteText(level("room.lvx"), app_test::kEmptyLevel);
    CZIVApp& app = MakeApp({level("room.lvx")});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root && ZivDocument() && ZivDocument()->levelReady; }));
    const plat::MenuPtr& view = ViewContextMenu();
    for (int i = 0; i < kAddMenuCount; ++i) {
        EXPECT_EQ(view->GetSubMenu(view->FindByTextPrefix(AddMenuText(i))), GetAddMenu(i)) << i;
        EXPECT_EQ(InsertMenu()->GetSubMenu(InsertMenu()->FindByTextPrefix(AddMenuText(i))), GetAddMenu(i))
            << i;
    }

    std::vector<std::string> shown;
    plat::ScopedPopupMenuAnswerer answer([&shown](const plat::PopupMenuRequest& request) {
        const plat::MenuPtr primitives =
            request.OpenSubMenu(request.menu(), request.menu()->FindByTextPrefix("Add Primitive"));
        shown.push_back(primitives ? DumpMenuTree(*primitives) : "");
        return 0;
    });
    const int steps = GetUndoStepCount();
    FramePostMessage(plat::WM_COMMAND, 32784, 0);
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.size() == 1; }));
    EXPECT_EQ(shown, std::vector<std::string>{"Wedge [0]\nPyramid [1]\nPrism [2]\nOctagonal column [3]\n"});
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    EXPECT_EQ(static_cast<CBlockObj*>(gLevelState.root->children[0])->vertices.size(), 6u) << "the wedge";
}

}  // namespace
