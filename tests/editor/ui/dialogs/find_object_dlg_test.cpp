// Find Object driven by keys and clicks: the kind chosen in the combo box,
// the number typed into the spin edit, OK clicked; the level's selection and
// the message boxes are the witnesses.
#include "editor/ui/dialogs/find_object_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/objects/group_object.h"
#include "level/objects/object_factory.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "platform/ui/dialog_controls.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::FocusWidget;
using testing_support::KeyClick;
using testing_support::MouseClick;
using testing_support::PumpEvents;
using testing_support::TypeText;

std::vector<std::string>* gMessages = nullptr;
int gRedraws = 0;

// What the dialog showed when it opened.
struct Shown {
    std::vector<std::string> kinds;
    int kind = -2;
    std::string number;
};

class FindObjectTest : public testing::Test {
protected:
    void SetUp() override {
        ResetLevelModelState();
        ResetLevelObjClasses();
        gMessages = &messages_;
        gRedraws = 0;
        EditorServices.MessageBoxText = [](const char* text) {
            gMessages->push_back(text);
            return 1;
        };
        EditorServices.RedrawAllViews = [] { ++gRedraws; };
    }
    void TearDown() override {
        if (doc_) {
            doc_->ClearSelection();
            doc_->treeState->Destroy();
            delete doc_->treeState;
            doc_.reset();
        }
        ForgetSelectionLists();
        EditorServices = EditorServiceSet{};
        gMessages = nullptr;
        ResetLevelModelState();
    }

    // The level: blocks b0 (root), b1 (in group g), b2 (root); entities in
    // tree order: light, start (in g), three more lights.
    void MakeLevel() {
        doc_ = std::make_unique<CLevelDocument>();
        doc_->treeState = new CLevelTreeState;
        ASSERT_TRUE(doc_->treeState->CreateRoot());
        CGroupObj* root = gLevelState.root;
        b0_ = Add(OBJ_BLOCK, root);
        e1_ = Add(OBJ_LIGHT, root);
        g_ = static_cast<CGroupObj*>(Add(OBJ_GROUP, root));
        b1_ = Add(OBJ_BLOCK, g_);
        Add(OBJ_START, g_);
        Add(OBJ_BLOCK, root);
        for (int i = 0; i < 3; ++i) last_ = Add(OBJ_LIGHT, root);
        SetCurrentGroup(root);
    }
    static CLevelObj* Add(uint32_t code, CGroupObj* group) {
        CLevelObj* object = CLevelObj::Create(code);
        EXPECT_NE(object, nullptr) << std::hex << code;
        group->AppendChild(object);
        return object;
    }

    // Opens the dialog; with a kind >= 0 chooses it with the arrow keys,
    // types the number and clicks OK; otherwise presses Escape.
    Shown Run(int kind, const QString& number) {
        Shown shown;
        plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) -> int {
            QWidget* kinds = dialog.GetDlgItem(kFindObjectKind);
            auto* spin = dynamic_cast<CSpinEdit*>(dialog.GetDlgItem(kFindObjectNumber));
            EXPECT_NE(spin, nullptr);
            if (!kinds || !spin) return plat::IDCANCEL;
            for (int i = 0; i < plat::ComboBox_GetCount(kinds); ++i)
                shown.kinds.push_back(plat::ComboBox_GetLBText(kinds, i));
            shown.kind = plat::ComboBox_GetCurSel(kinds);
            shown.number = plat::GetWindowText(spin->Field());
            if (kind < 0) {
                FocusWidget(spin->Field());
                TypeText(spin->Field(), "5");  // typed, then abandoned
                KeyClick(spin->Field(), Qt::Key_Escape);
                return 0;
            }
            FocusWidget(kinds);
            for (int i = 0; i < 2; ++i) KeyClick(kinds, Qt::Key_Up);
            for (int i = 0; i < kind; ++i) KeyClick(kinds, Qt::Key_Down);
            FocusWidget(spin->Field());
            spin->Field()->selectAll();
            TypeText(spin->Field(), number);
            QWidget* ok = dialog.GetDlgItem(plat::IDOK);
            MouseClick(ok, ok->rect().center());
            PumpEvents();
            return 0;
        });
        CFindObjectDlg dialog(theDocument);
        EXPECT_EQ(dialog.DoModal(), kind < 0 ? plat::IDCANCEL : plat::IDOK);
        return shown;
    }

    std::unique_ptr<CLevelDocument> doc_;
    std::vector<std::string> messages_;
    CLevelObj *b0_ = nullptr, *b1_ = nullptr, *e1_ = nullptr, *last_ = nullptr;
    CGroupObj* g_ = nullptr;
};

TEST_F(FindObjectTest, SelectsByKindAndLevelSourceNumber) {
    MakeLevel();
    struct Case {
        int kind;  // 0 Block, 1 Entity
        const char* number;
        const char* selected;  // b0, e1, last, g; null: not found
        const char* message;
    };
    const Case cases[] = {
        {0, "0", "b0", nullptr},
        {1, "1", "e1", nullptr},
        {1, "5", "last", nullptr},
        {0, "1", "g", nullptr},  // inside the sub-group: the group is selected
        {1, "2", "g", nullptr},  // the start entity, inside the sub-group too
        {1, "7", nullptr, "Entity#7 not found"},
        {1, "0", nullptr, "Entity#0 not found"},  // entities count from 1
        {0, "3", nullptr, "Block#3 not found"},
        {0, "-3", nullptr, "Block#-3 not found"},
    };
    const std::map<std::string, CLevelObj*> objects = {{"b0", b0_}, {"e1", e1_}, {"last", last_}, {"g", g_}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind ? "Entity " : "Block ") + c.number);
        doc_->Select(g_);
        messages_.clear();
        const int redraws = gRedraws;
        Run(c.kind, c.number);
        if (c.message) {
            EXPECT_EQ(messages_, std::vector<std::string>{c.message});
            EXPECT_EQ(gLevelState.currentObject, g_) << "the selection stays";
            continue;
        }
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(gLevelState.currentObject, objects.at(c.selected));
        if (objects.at(c.selected) != g_) {
            EXPECT_GT(gRedraws, redraws);
        }
    }
}

TEST_F(FindObjectTest, ReopensWithTheLastKindAndNumberAndForgetsNegativeOnes) {
    MakeLevel();
    Run(1, "4");
    Shown shown = Run(0, "-3");
    EXPECT_EQ(shown.kinds, (std::vector<std::string>{"Block", "Entity"}));
    EXPECT_EQ(shown.kind, 1);
    EXPECT_EQ(shown.number, "4");

    // Escape searches nothing and keeps what was asked before.
    messages_.clear();
    shown = Run(-1, "");
    EXPECT_EQ(shown.kind, 0);
    EXPECT_EQ(shown.number, "0") << "a negative number is reset to 0";
    EXPECT_TRUE(messages_.empty());
    shown = Run(-1, "");
    EXPECT_EQ(shown.number, "0");
    EXPECT_EQ(shown.kind, 0);
}

TEST_F(FindObjectTest, SearchesOnlyBelowTheScopeAndRenumbersFirst) {
    MakeLevel();
    SetCurrentGroup(g_);
    Run(0, "1");
    EXPECT_EQ(gLevelState.currentObject, b1_) << "a direct child of the scope is selected itself";
    Run(0, "0");
    EXPECT_EQ(messages_, std::vector<std::string>{"Block#0 not found"}) << "b0 lies outside the scope";

    // Moved to the end of the level, b0 takes the last block number at the
    // next opening.
    SetCurrentGroup(gLevelState.root);
    gLevelState.root->RemoveChild(b0_);
    gLevelState.root->AppendChild(b0_);
    Run(0, "2");
    EXPECT_EQ(gLevelState.currentObject, b0_);
    Run(0, "0");
    EXPECT_EQ(gLevelState.currentObject, g_);
}

TEST_F(FindObjectTest, WithoutALevelOkOnlyCloses) {
    CLevelDocument empty;  // a document without a level root
    ASSERT_EQ(gLevelState.root, nullptr);
    Shown shown;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
        shown.kind = plat::ComboBox_GetCount(dialog.GetDlgItem(kFindObjectKind));
        EXPECT_TRUE(plat::ClickDialogButton(&dialog, plat::IDOK));
        return 0;
    });
    CFindObjectDlg dialog(&empty);
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(shown.kind, 0) << "no kinds offered";
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
