#pragma once
// The editor with the sample level open, for the property pages' tests:
// finding objects, showing an object's pages in the Object Properties
// window, typing into spin edits and saving.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/document/ziv_doc.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/spin_edit_base.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "editor/ui/pages/obj_prop_page.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/page_kinds.h"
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
    // Saves with File > Save and gives the saved level source.
    std::string SaveAndRead() {
        FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
        Pump(100);
        return testing_support::ReadText(level("sample.lvx"));
    }

    CZIVDoc* doc = nullptr;
};

}  // namespace page_test
