// The Object Properties window with the sample level open in the editor:
// the tabs that each kind of selection shows, the tab memory, the position
// page's undo steps, the group page, and the pages living through a
// document closing and another opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/spin_edit_buttons.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "editor/ui/pages/group_page.h"
#include "editor/ui/pages/obj_prop_page.h"
#include "editor/ui/pages/object_page.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/page_kinds.h"
#include "editor/ui/pages/position_page.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;
namespace fs = std::filesystem;

// The point pressed on a spin's arrows widget; the tests treat it as lying inside the up arrow.
const QPoint kUpArrow(10, 4);

// Fixture that starts the editor on a copy of the sample level and finds objects and tabs in the
// Object Properties window.
class ObjectPropertiesTest : public app_test::AppTest {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        // The level is copied and the settings are written before the app is made and its
        // InitInstance runs on that level.
        CopySampleLevel();
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("sample.lvx")});
        ASSERT_TRUE(app.InitInstance());
        Pump(50);
        // The tab memory is static in the window class, so it is reset for each test.
        CObjectPropertiesWnd::ResetTabMemory();
    }
    void TearDown() override {
        // The selection lives in globals that outlast a test, so it is cleared before the app
        // exits and the next test starts with a single selection.
        gLevelState.multipleSelection = 0;
        gSelection.members.clear();
        if (app_) app_->ExitInstance();
        app_test::AppTest::TearDown();
    }

    // Depth-first search by name that looks into groups and the root; it returns the first match
    // in tree order, null when there is none, and null for a null start.
    static CLevelObj* Named(CLevelObj* object, const char* name) {
        if (!object) return nullptr;
        if (std::strcmp(object->name, name) == 0) return object;
        if (IsGroupOrRoot(object))
            for (CLevelObj* child : static_cast<CGroupObj*>(object)->children)
                if (CLevelObj* found = Named(child, name)) return found;
        return nullptr;
    }
    // The same search by type, except that object must not be null.
    static CLevelObj* FirstOfType(CLevelObj* object, uint32_t type) {
        if (object->type == type) return object;
        if (IsGroupOrRoot(object))
            for (CLevelObj* child : static_cast<CGroupObj*>(object)->children)
                if (CLevelObj* found = FirstOfType(child, type)) return found;
        return nullptr;
    }
    // Null once the document is closed, as the closing test shows.
    static CObjectPropertiesWnd* Window() { return GetObjectPropertiesWnd(); }
    // Shows the object's pages as the "Object Properties" command does.
    static void ShowFor(CLevelObj* object) {
        // The properties object is set before the window is shown, so the pages built are bound to
        // it.
        ZivDocument()->SetPropertiesObject(object);
        ZivDocument()->ShowPropertiesWindow(1);
        Pump(20);
    }
    // The tab captions a page list gives once the kinds without a class are
    // left out.
    static std::vector<std::string> Expected(std::initializer_list<int> templateIds) {
        std::vector<std::string> texts;
        for (int id : templateIds) {
            const PageKindEntry* kind = FindPageKind(id);
            EXPECT_NE(kind, nullptr) << id;
            // A kind missing from the table fails the check and is skipped, and a kind with no
            // make function has no page class and so gives no tab.
            if (kind && kind->make) texts.push_back(kind->caption);
        }
        return texts;
    }
    // Index of the tab whose page was built from templateId, or -1 when the window has none.
    static int TabOf(int templateId) {
        CObjectPropertiesWnd* w = Window();
        for (int i = 0; i < w->PageCount(); ++i)
            if (w->PageAt(i)->TemplateId() == templateId) return i;
        return -1;
    }
    static CObjPropPage* SelectTab(int templateId) {
        const int index = TabOf(templateId);
        if (index < 0) return nullptr;
        // Unlike ClickTab, this sets the page through the tab control without a click on the tab
        // bar.
        Window()->Tabs()->SetCurPage(index);
        return Window()->SelectedPage();
    }
    // Clicks the tab as the user does, so that the window hears of it.
    static void ClickTab(int templateId) {
        CPageTabCtrl* tabs = Window()->Tabs();
        const int index = TabOf(templateId);
        ASSERT_GE(index, 0);
        // The click lands on the centre of the tab's rectangle.
        testing_support::MouseClick(tabs->TabBar(), tabs->TabRect(index).center());
        Pump(20);
    }
};

TEST_F(ObjectPropertiesTest, EveryKindHasItsTemplateAndTabCaption) {
    // Every template id the level objects hand out has a kind.
    for (int id : {kPageObject, kPagePosition, kPageGroup, kPageBlock, kPageSurfaces, kPageSurfaceTexture,
                   kPageSurfaceFlags, kPageMultiBlock, kPageEntityInfo, kPageStart, kPageLight, kPageSound,
                   kPagePath, kPageModel, kPageAction})
        EXPECT_NE(FindPageKind(id), nullptr) << id;
    // Each table entry is found again both by its kind and by its template id.
    for (const PageKindEntry& entry : PageKindTable()) {
        EXPECT_EQ(FindPageKind(entry.kind), &entry);
        EXPECT_EQ(FindPageKind(entry.templateId), &entry);
        CObjPropPage* page = GetObjPropPage(entry.templateId);
        // A kind without a make function builds no page.
        if (!entry.make) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        // One instance per class, built from the kind's template.
        ASSERT_NE(page, nullptr);
        // Asking again gives back the same page.
        EXPECT_EQ(GetObjPropPage(entry.templateId), page);
        EXPECT_EQ(page->TemplateId(), entry.templateId);
        EXPECT_STREQ(page->Caption(), entry.caption);
    }
    // An id in no entry finds nothing.
    EXPECT_EQ(FindPageKind(999), nullptr);
}

TEST_F(ObjectPropertiesTest, TheTabsFollowTheKindOfSelection) {
    CLevelObj* root = gLevelState.root;
    ASSERT_NE(root, nullptr);
    CLevelObj* block = FirstOfType(root, OBJ_BLOCK);
    CLevelObj* light = FirstOfType(root, OBJ_LIGHT);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(light, nullptr);
    // The model is built but never inserted into the level; only its pages are shown.
    std::unique_ptr<CLevelObj> model(CLevelObj::Create(OBJ_MODEL));
    ASSERT_NE(model, nullptr);
    // A group holding two blocks and a light; the light adds no shared page.
    auto group = std::make_unique<CGroupObj>();
    // The group's children are made here and are not part of the level.
    group->AppendChild(CLevelObj::Create(OBJ_BLOCK));
    group->AppendChild(CLevelObj::Create(OBJ_BLOCK));
    group->AppendChild(CLevelObj::Create(OBJ_LIGHT));

    struct Case {
        const char* what;
        CLevelObj* object;
        std::vector<std::string> tabs;
    };
    // Tabs in window order: of these cases only the group and the root show the multi block page,
    // and the root has no position page.
    const Case cases[] = {
        {"block", block, Expected({kPageBlock, kPageSurfaces, kPagePosition, kPageObject})},
        {"group", group.get(), Expected({kPageGroup, kPagePosition, kPageObject, kPageMultiBlock})},
        // The root's groups hold blocks.
        {"root", root, Expected({kPageGroup, kPageObject, kPageMultiBlock})},
        {"light", light, Expected({kPageLight, kPagePosition, kPageObject})},
        {"model", model.get(), Expected({kPageModel, kPageAction, kPagePosition, kPageObject})},
    };
    // For each case the window must be shown with exactly these tabs, each page bound to the
    // case's object.
    for (const Case& c : cases) {
        ShowFor(c.object);
        ASSERT_NE(Window(), nullptr);
        EXPECT_TRUE(Window()->IsShown()) << c.what;
        EXPECT_EQ(Window()->TabTexts(), c.tabs) << c.what;
        EXPECT_EQ(Window()->PageCount(), int(c.tabs.size())) << c.what;
        // Every page is bound to the document's properties object.
        for (int i = 0; i < Window()->PageCount(); ++i)
            EXPECT_EQ(Window()->PageAt(i)->Object(), c.object) << c.what << " tab " << i;
    }
    // Several objects without a properties object: only the shared pages.
    ZivDocument()->SetPropertiesObject(nullptr);
    // With multiple selection on and no properties object, the window shows only the pages every
    // member shares: block and light share the multi block page, while light and model share none.
    gLevelState.multipleSelection = 1;
    gSelection.members = {block, light};
    ZivDocument()->ShowPropertiesWindow(1);
    EXPECT_EQ(Window()->TabTexts(), Expected({kPageMultiBlock}));
    gSelection.members = {light, model.get()};
    ZivDocument()->ShowPropertiesWindow(1);
    EXPECT_TRUE(Window()->TabTexts().empty());
    // The selection is restored and the window shown for a single selection again before TearDown.
    gSelection.members.clear();
    gLevelState.multipleSelection = 0;
    ZivDocument()->ShowPropertiesWindow(1);
}

TEST_F(ObjectPropertiesTest, TheWindowReopensOnTheSameTemplateElseTheSameTabElseTheFirst) {
    CLevelObj* root = gLevelState.root;
    CLevelObj* block = FirstOfType(root, OBJ_BLOCK);
    CLevelObj* room = Named(root, "room1");
    ASSERT_NE(block, nullptr);
    ASSERT_NE(room, nullptr);
    ShowFor(block);
    // A real click, so the window records both the tab index and the template.
    ClickTab(kPageObject);
    EXPECT_EQ(Window()->SelectedPage()->TemplateId(), kPageObject);
    EXPECT_EQ(CObjectPropertiesWnd::LastTabIndex(), TabOf(kPageObject));
    // The same object again (the forced command) keeps the tab.
    ZivDocument()->ShowPropertiesWindow(1);
    EXPECT_EQ(Window()->SelectedPage()->TemplateId(), kPageObject);
    // Another object with the page opens on it; the document passes through
    // no object, which leaves the template to find.
    ShowFor(room);
    EXPECT_EQ(Window()->SelectedPage()->TemplateId(), kPageObject);
    EXPECT_EQ(CObjectPropertiesWnd::LastTemplateId(), kPageObject);
    // Hiding the window drops the pages and keeps the memory.
    Window()->hide();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(Window()->PageCount(), 0);
    EXPECT_EQ(ZivDocument()->IsPropertiesWindowVisible(), 0);
    // The remembered template brings the object page back for the block.
    ShowFor(block);
    EXPECT_EQ(Window()->SelectedPage()->TemplateId(), kPageObject);
}

TEST_F(ObjectPropertiesTest, HeldArrowIsOneUndoStepAndUndoRestoresThePosition) {
    CLevelObj* block = FirstOfType(gLevelState.root, OBJ_BLOCK);
    ASSERT_NE(block, nullptr);
    ShowFor(block);
    auto* page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    Pump(20);
    const CVec3 before = *block->GetPosition();
    const int steps = GetUndoStepCount();
    // Cleared so that IsModified afterwards reflects only the arrow.
    ZivDocument()->SetModifiedFlag(0);
    CFloatSpinEdit* x = page->Spin(CPositionPage::kPositionX);
    ASSERT_NE(x, nullptr);
    // While the button is held the spin steps on the press, then repeats every kRepeatMs after
    // kInitialDelayMs.
    testing_support::MousePress(x->Arrows(), kUpArrow);
    // The first step, then nine repeats.
    app_test::PumpUntil([&] { return block->GetPosition()->x >= before.x + 10.0f; },
                        CSpinEditButtons::kInitialDelayMs + 40 * CSpinEditButtons::kRepeatMs);
    // The wait above allows the initial delay plus forty repeat periods for x to gain 10, and the
    // release then ends the hold.
    testing_support::MouseRelease(x->Arrows(), kUpArrow);
    Pump(50);
    EXPECT_GE(block->GetPosition()->x, before.x + 10.0f);
    EXPECT_EQ(block->GetPosition()->y, before.y);
    // The whole hold from press to release records one step, and DragControl 0 shows that no spin
    // is left held.
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    EXPECT_EQ(page->DragControl(), 0);
    EXPECT_TRUE(ZivDocument()->IsModified());
    // One undo puts x back where the press started.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(block->GetPosition()->x, before.x);
}

TEST_F(ObjectPropertiesTest, EnterAppliesTheRowAsOneStepAndNothingWhenUnchanged) {
    CLevelObj* block = FirstOfType(gLevelState.root, OBJ_BLOCK);
    ShowFor(block);
    auto* page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    const int steps = GetUndoStepCount();
    // Unchanged values record nothing.
    testing_support::KeyClick(page->Spin(CPositionPage::kPositionX + 1)->Field(), Qt::Key_Return);
    Pump(20);
    EXPECT_EQ(GetUndoStepCount(), steps);
    // A typed y and Enter: x, y and z applied together.
    const CVec3 before = *block->GetPosition();
    QWidget* y = page->Spin(CPositionPage::kPositionX + 1)->Field();
    testing_support::FocusWidget(y);
    // Ctrl+A selects the field's text so that the typed "77" replaces it.
    testing_support::KeyClick(y, Qt::Key_A, QString(), Qt::ControlModifier);
    testing_support::TypeText(y, "77");
    testing_support::KeyClick(y, Qt::Key_Return);
    Pump(20);
    // Enter applies the whole row, so y takes 77 and x stays as it was, all in one step.
    EXPECT_EQ(block->GetPosition()->y, 77.0f);
    EXPECT_EQ(block->GetPosition()->x, before.x);
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    // A rotation typed and the tab left: applied on hide.
    CLevelObj* room = CLevelObj::Create(OBJ_MODEL);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(ZivDocument()->AddObject(room, Named(gLevelState.root, "room1")));
    ShowFor(room);
    page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    QWidget* rz = page->Spin(CPositionPage::kRotationX + 2)->Field();
    testing_support::FocusWidget(rz);
    testing_support::KeyClick(rz, Qt::Key_A, QString(), Qt::ControlModifier);
    // 90 degrees are typed, and the tab switch hides the position page, which applies them as
    // 90·π/180 ≈ 1.5707964 radians.
    testing_support::TypeText(rz, "90");
    ClickTab(kPageObject);
    EXPECT_NEAR(room->GetRotation()->z, 1.5707964f, 1e-5f);
    EXPECT_EQ(GetUndoStepCount(), steps + 3);
    // The object page shows the radians.
    EXPECT_EQ(plat::GetDlgItemText(Window()->SelectedPage(), CObjectPage::kRotationLabels[2]), "1.571");
    // Undoing the rotation leaves the model as room1's last child with rotation z 0.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(static_cast<CGroupObj*>(Named(gLevelState.root, "room1"))->children.back()->GetRotation()->z,
              0.0f);
}

TEST_F(ObjectPropertiesTest, WorldModeHidesRotationAndScaleAndALightMayOnlyMove) {
    CLevelObj* light = FirstOfType(gLevelState.root, OBJ_LIGHT);
    ASSERT_NE(light, nullptr);
    ShowFor(light);
    auto* page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    // World mode is static on the page class, so it starts off here and the test turns it back off
    // at the end.
    ASSERT_FALSE(CPositionPage::WorldMode());
    const int rows[] = {CPositionPage::kRotateLabel, CPositionPage::kRotationX, CPositionPage::kScaleLabel,
                        CPositionPage::kScaleX, CPositionPage::kScaleX + 2};
    for (int id : rows) {
        // In local mode the light's rotation and scale rows are shown but disabled, so only its
        // position can be edited.
        EXPECT_FALSE(page->GetDlgItem(id)->isHidden()) << id;
        EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(page->GetDlgItem(CPositionPage::kPositionX)->isEnabled());
    ASSERT_TRUE(plat::ClickDialogButton(page, CPositionPage::kWorldButton));
    EXPECT_TRUE(CPositionPage::WorldMode());
    // World mode hides those rows completely.
    for (int id : rows) EXPECT_TRUE(page->GetDlgItem(id)->isHidden()) << id;
    CVec3 world;
    light->GetWorldPosition(world);
    // In world mode the x spin shows the world position.
    EXPECT_EQ(page->Spin(CPositionPage::kPositionX)->Value(), double(world.x));
    ASSERT_TRUE(plat::ClickDialogButton(page, CPositionPage::kLocalButton));
    EXPECT_FALSE(CPositionPage::WorldMode());
    // A model scales only uniformly: the x scale alone is enabled.
    CLevelObj* model = CLevelObj::Create(OBJ_MODEL);
    ASSERT_TRUE(ZivDocument()->AddObject(model, Named(gLevelState.root, "room1")));
    ShowFor(model);
    page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetDlgItem(CPositionPage::kRotationX)->isEnabled());
    EXPECT_TRUE(page->GetDlgItem(CPositionPage::kScaleX)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CPositionPage::kScaleX + 1)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CPositionPage::kScaleX + 2)->isEnabled());
}

TEST_F(ObjectPropertiesTest, GroupPageCountsAndCyclesTheTextureLock) {
    CLevelObj* root = gLevelState.root;
    CLevelObj* room = Named(root, "room1");
    ASSERT_NE(room, nullptr);
    auto* group = static_cast<CGroupObj*>(room);
    ShowFor(room);
    CObjPropPage* page = SelectTab(kPageGroup);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(plat::GetDlgItemText(page, kPageKindLabel), "Group");
    // The blocks label matches room1's own CountKind for blocks, and the sample room holds one
    // group and one entity.
    EXPECT_EQ(plat::GetDlgItemInt(page, CGroupPage::kBlocksLabel), room->CountKind(OBJ_BLOCK, 0xFFFF0000));
    EXPECT_EQ(plat::GetDlgItemInt(page, CGroupPage::kGroupsLabel), 1);
    EXPECT_EQ(plat::GetDlgItemInt(page, CGroupPage::kEntitiesLabel), 1);
    // Mixed locks: indeterminate; then off, on, off.
    group->children[0]->SetTextureLock(1);
    group->children[1]->SetTextureLock(0);
    page->Refresh();
    EXPECT_EQ(plat::IsDlgButtonChecked(page, kPageTextureLock), 2);
    ZivDocument()->SetModifiedFlag(0);
    // Each click moves the box through 0, 1 and 0 and writes that state to every block child of
    // the group; the other children are not checked.
    for (int expected : {0, 1, 0}) {
        ASSERT_TRUE(plat::ClickDialogButton(page, kPageTextureLock));
        EXPECT_EQ(plat::IsDlgButtonChecked(page, kPageTextureLock), expected);
        for (CLevelObj* child : group->children) {
            if (child->type == OBJ_BLOCK) {
                EXPECT_EQ(child->GetTextureLock(), expected);
            }
        }
    }
    EXPECT_TRUE(ZivDocument()->IsModified());
    // Renaming as the user types.
    ZivDocument()->SetModifiedFlag(0);
    // Setting the name control renames the group at once and marks the document modified.
    plat::SetDlgItemText(page, kPageNameControl, "hall");
    EXPECT_STREQ(room->name, "hall");
    EXPECT_TRUE(ZivDocument()->IsModified());
    // The root counts its two rooms' groups.
    ShowFor(root);
    page = SelectTab(kPageGroup);
    ASSERT_NE(page, nullptr);
    // The root's groups label matches its CountKind for groups.
    EXPECT_EQ(plat::GetDlgItemInt(page, CGroupPage::kGroupsLabel), root->CountKind(OBJ_GROUP, 0xFFFF0000));
}

TEST_F(ObjectPropertiesTest, PagesSurviveTheDocumentClosingAndAnotherOpening) {
    CLevelObj* block = FirstOfType(gLevelState.root, OBJ_BLOCK);
    ShowFor(block);
    ASSERT_NE(SelectTab(kPagePosition), nullptr);
    ASSERT_TRUE(Window()->IsShown());
    ZivDocument()->SetModifiedFlag(0);
    ASSERT_TRUE(app_->CloseActiveDocument());
    Pump(20);
    // Closing the document destroys the window.
    EXPECT_EQ(Window(), nullptr);
    // No page is left over from the closed document.
    for (const PageKindEntry& entry : PageKindTable()) EXPECT_EQ(FindObjPropPage(entry.templateId), nullptr);
    // Reopening the level gives a new window and new objects, so block is looked up again.
    ASSERT_NE(app_->OpenDocumentFile(level("sample.lvx").c_str()), nullptr);
    Pump(20);
    ASSERT_NE(Window(), nullptr);
    block = FirstOfType(gLevelState.root, OBJ_BLOCK);
    ShowFor(block);
    auto* page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Object(), block);
    const int steps = GetUndoStepCount();
    // Typed into the field, as a value set by the program is no edit.
    QWidget* z = page->Spin(CPositionPage::kPositionX + 2)->Field();
    testing_support::FocusWidget(z);
    testing_support::KeyClick(z, Qt::Key_A, QString(), Qt::ControlModifier);
    testing_support::TypeText(z, "5");
    // OnEnter applies the typed z as one step.
    page->OnEnter();
    EXPECT_EQ(block->GetPosition()->z, 5.0f);
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    // The menu command of the new document shows the window again after
    // it was closed.
    Window()->hide();
    // Posting the command through the main frame's port reopens the window; up to 2000 ms are
    // allowed for it to show, still bound to the same block.
    app_->MainFrame()->Port()->Post(plat::WM_COMMAND, 32806);
    ASSERT_TRUE(app_test::PumpUntil([] { return Window()->IsShown(); }, 2000));
    EXPECT_EQ(Window()->PageAt(0)->Object(), block);
}

}  // namespace

namespace {

// Escape pressed in a spin field and then on the page neither hides the window nor changes its
// tabs or its page.
TEST_F(ObjectPropertiesTest, EscapeInsideAPageClosesNothing) {
    CLevelObj* block = FirstOfType(gLevelState.root, OBJ_BLOCK);
    ShowFor(block);
    auto* page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    QWidget* field = page->Spin(CPositionPage::kPositionX)->Field();
    testing_support::FocusWidget(field);
    testing_support::KeyClick(field, Qt::Key_Escape);
    testing_support::KeyClick(page, Qt::Key_Escape);
    Pump(20);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(Window()->TabTexts(), Expected({kPageBlock, kPageSurfaces, kPagePosition, kPageObject}));
    EXPECT_EQ(Window()->SelectedPage(), page);
}

TEST_F(ObjectPropertiesTest, TheObjectPageShowsLocalOrWorldValuesAndTheMatrix) {
    CLevelObj* room = Named(gLevelState.root, "room1");
    CLevelObj* block = FirstOfType(room, OBJ_BLOCK);
    ASSERT_NE(block, nullptr);
    // The group moved: the block's world position differs from its own.
    room->SetPosition(CVec3(100, 0, 0), 1);
    room->Refresh(0);
    ShowFor(block);
    CObjPropPage* page = SelectTab(kPageObject);
    ASSERT_NE(page, nullptr);
    const CVec3 local = *block->GetPosition();
    // Local mode shows the block's own x in the position label and at matrix label 12, with 1.000
    // at label 0.
    EXPECT_EQ(plat::GetDlgItemText(page, CObjectPage::kPositionLabels[0]), FormatPageNumber(local.x));
    EXPECT_EQ(plat::GetDlgItemText(page, CObjectPage::kMatrixLabels[0]), "1.000");
    EXPECT_EQ(plat::GetDlgItemText(page, CObjectPage::kMatrixLabels[12]), FormatPageNumber(local.x));
    // World mode adds the group's move, so both labels show local x + 100.
    ASSERT_TRUE(plat::ClickDialogButton(page, CObjectPage::kWorldButton));
    CVec3 world;
    block->GetWorldPosition(world);
    EXPECT_EQ(world.x, local.x + 100);
    EXPECT_EQ(plat::GetDlgItemText(page, CObjectPage::kPositionLabels[0]), FormatPageNumber(world.x));
    EXPECT_EQ(plat::GetDlgItemText(page, CObjectPage::kMatrixLabels[12]), FormatPageNumber(world.x));
    ASSERT_TRUE(plat::ClickDialogButton(page, CObjectPage::kLocalButton));
    // Local mode is restored because the mode is static and would carry into later tests.
    EXPECT_FALSE(CObjectPage::WorldMode());
}

TEST(PageNumberTest, PrintsThreeDecimalsAfterRoundingToSix) {
    // Each value is rounded to six decimals, then printed with three: 1.5707964 gives 1.570796 and
    // then "1.571", 0.0004999999 gives 0.000500 and then "0.001", and -2.0005 gives -2.000500 and
    // then "-2.001".
    const std::pair<float, const char*> cases[] = {
        {1.5707964f, "1.571"},    {0.0f, "0.000"},     {-2.0005f, "-2.001"},
        {0.0004999999f, "0.001"}, {128.0f, "128.000"}, {-0.25f, "-0.250"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatPageNumber(value), text) << value;
}

// Arrow presses, releases and changes on the nine spins in any order (as a
// quick user or a lost release gives them) never leave an undo step open,
// and undoing every step recorded brings the object back.
TEST_F(ObjectPropertiesTest, RandomSpinNotificationsKeepTheUndoHistoryWhole) {
    // The model is added under room1, and its serial and position are kept for the check after the
    // undos.
    CLevelObj* model = CLevelObj::Create(OBJ_MODEL);
    ASSERT_TRUE(ZivDocument()->AddObject(model, Named(gLevelState.root, "room1")));
    ShowFor(model);
    auto* page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    const int serial = model->serial;
    const CVec3 position = *model->GetPosition();
    // Room for every step the sequence records.
    const int32_t depth = gSettings.session.undoDepth;
    gSettings.session.undoDepth = 10000;
    const int steps = GetUndoStepCount();
    // A fixed seed gives the same sequence on every run.
    std::mt19937 random(36);
    // With code 0 the spin first takes a new value from 1 to 50, and the notification carries 0.
    const intptr_t codes[] = {CSpinEditBase::kBeginCode, CSpinEditBase::kEndCode, 0};
    for (int i = 0; i < 300; ++i) {
        // One of the nine spins counted from kPositionX.
        const int control = CPositionPage::kPositionX + int(random() % 9);
        const intptr_t code = codes[random() % 3];
        if (code == 0) page->Spin(control)->SetValue(float(random() % 50) + 1.0f);
        page->OnPageMessage(kPageSpinNotify, uintptr_t(control), code);
        // About one round in ten also presses Enter.
        if (random() % 10 == 0) page->OnEnter();
    }
    // A last Enter closes whatever the sequence left open.
    page->OnEnter();
    EXPECT_EQ(page->DragControl(), 0);
    // No spin is held and no step is still recording.
    EXPECT_EQ(GetRecordingStep(), nullptr);
    const int recorded = GetUndoStepCount() - steps;
    EXPECT_GT(recorded, 0);
    // Every step recorded is undone.
    for (int i = 0; i < recorded; ++i) ASSERT_EQ(Undo(), 1);
    CLevelObj* back = nullptr;
    // The model is found again by serial under room1 rather than through the pointer held before.
    for (CLevelObj* child : static_cast<CGroupObj*>(Named(gLevelState.root, "room1"))->children)
        if (child->serial == serial) back = child;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back->GetPosition(), position);
    gSettings.session.undoDepth = depth;
}

}  // namespace

namespace {

// The object shown goes (deleted through the level): no page keeps it, and
// undo brings it back to a window that shows it again.
TEST_F(ObjectPropertiesTest, DeletingTheShownObjectLeavesNoPageBoundToIt) {
    CLevelObj* block = FirstOfType(gLevelState.root, OBJ_BLOCK);
    ShowFor(block);
    ASSERT_NE(SelectTab(kPagePosition), nullptr);
    const int serial = block->serial;
    // DeleteObject removes the block through the document while its pages are shown.
    ASSERT_TRUE(ZivDocument()->DeleteObject(block));
    Pump(20);
    // Every page of the window lets go of the block.
    for (int i = 0; i < Window()->PageCount(); ++i) EXPECT_EQ(Window()->PageAt(i)->Object(), nullptr);
    // No page of any kind still holds it either.
    for (const PageKindEntry& entry : PageKindTable()) {
        if (CObjPropPage* page = FindObjPropPage(entry.templateId)) {
            EXPECT_NE(page->Object(), block);
        }
    }
    // Undo gives the block back with its serial, and as the first block in the tree it is found
    // again by type.
    ASSERT_EQ(Undo(), 1);
    CLevelObj* back = FirstOfType(gLevelState.root, OBJ_BLOCK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->serial, serial);
    ShowFor(back);
    auto* page = dynamic_cast<CPositionPage*>(SelectTab(kPagePosition));
    ASSERT_NE(page, nullptr);
    // The position page built for the restored block shows its x.
    EXPECT_EQ(page->Spin(CPositionPage::kPositionX)->Value(), double(back->GetPosition()->x));
}

}  // namespace
