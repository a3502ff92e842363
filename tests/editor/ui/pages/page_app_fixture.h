#pragma once
// The editor with the sample level open, for the property pages' tests:
// finding objects, showing an object's pages in the Object Properties
// window, typing into spin edits, clicking objects in the Objects tree and
// the top view, and saving.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidgetItem>
#include <functional>
#include <string>

#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/spin_edit_base.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "editor/ui/controls/tree_item_record.h"
#include "editor/ui/pages/obj_prop_page.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/objects_tree_page.h"
#include "editor/ui/pages/page_kinds.h"
#include "editor/ui/views/view_2d.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace page_test {

namespace fs = std::filesystem;
using app_test::Pump;

class PageAppTest : public app_test::AppTest {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        CopySampleLevel();
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("sample.lvx")});
        ASSERT_TRUE(app.InitInstance());
        app.MainFrame()->resize(1000, 900);
        Pump(50);
        doc = ZivDocument();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        if (app_) app_->ExitInstance();
        app_test::AppTest::TearDown();
    }

    // The first object of the tree (pre-order) that passes the test.
    static CLevelObj* Find(const std::function<bool(CLevelObj*)>& test) {
        struct Search {
            const std::function<bool(CLevelObj*)>* test;
            CLevelObj* found = nullptr;
        } search{&test};
        gLevelState.root->ForEach(
            [](CLevelObj* o, void* user) {
                auto& s = *static_cast<Search*>(user);
                if (!(*s.test)(o)) return 1;
                s.found = o;
                return 0;
            },
            &search);
        return search.found;
    }
    static CLevelObj* FindType(uint32_t type) {
        return Find([type](CLevelObj* o) { return o->type == type; });
    }
    // The object selected in its group's scope, its pages shown.
    void ShowPagesOf(CLevelObj* object) {
        doc->SetScope(ParentGroup(object), 0, 0);
        doc->Select(object);
        ASSERT_EQ(gSelection.propertiesObject, object);
        doc->ShowPropertiesWindow(1);
        Pump(30);
    }
    static CObjectPropertiesWnd* Window() { return GetObjectPropertiesWnd(); }
    // Clicks the tab of the tab control (the window's by default).
    static void ClickTab(int index, CPageTabCtrl* tabs = nullptr) {
        if (!tabs) tabs = Window()->Tabs();
        testing_support::MouseClick(tabs->TabBar(), tabs->TabRect(index).center());
        Pump(20);
    }
    template <class Page>
    static Page* PageOf(int templateId) {
        return dynamic_cast<Page*>(FindObjPropPage(templateId));
    }
    static void TypeIntoSpin(CSpinEditBase* spin, const QString& text) {
        QWidget* field = spin->Field();
        testing_support::FocusWidget(field);
        spin->Field()->selectAll();
        testing_support::TypeText(field, text);
    }
    // The main frame becomes the active window, as the window system makes
    // it on a click into it (the window left loses its focus).
    void ActivateMainFrame() {
        QWidget* frame = app_->MainFrame();
        frame->activateWindow();
        QApplication::setActiveWindow(frame);
        Pump(10);
    }
    // Clicks (or double-clicks) the object's item in the Objects tree.
    static void ClickInTree(CLevelObj* object, bool twice) {
        CItemTreeCtrl* tree = GetObjectsTree();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(object->treeItem && object->treeItem->item);
        QTreeWidgetItem* item = object->treeItem->item;
        tree->scrollToItem(item);
        const QPoint at = tree->ItemLabelRect(item).center();
        if (twice)
            testing_support::MouseDoubleClick(tree->viewport(), at);
        else
            testing_support::MouseClick(tree->viewport(), at);
        Pump(30);
    }
    // Clicks the first top view at the world point, centred on it.
    static void ClickInTopView(const CVec3& point) {
        CZIVView_Top* top = nullptr;
        for (int i = 0, next = 0; !top && i >= 0; i = next)
            top = dynamic_cast<CZIVView_Top*>(GetView(i, &next));
        ASSERT_NE(top, nullptr);
        top->CenterOn(point, 1);
        Pump(20);
        const QPoint centre(top->width() / 2, top->height() / 2);
        testing_support::MouseClick(top, centre);
        Pump(30);
    }
    // Saves with File > Save and gives the saved level source.
    std::string SaveAndRead() {
        FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
        Pump(100);
        return testing_support::ReadText(level("sample.lvx"));
    }

    CZIVDoc* doc = nullptr;
};

}  // namespace page_test
