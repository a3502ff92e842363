// Undo after edits on the property pages, in the editor with the sample
// level open: a typed name is one undo step and Ctrl+Z shows the old name
// in the Objects tree again; undoing file changes keeps the resource list's
// references as a reload of the level gives them.

#include <gtest/gtest.h>

#include <QTreeWidgetItem>
#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "editor/document/commands/editor_command.h"
#include "editor/ui/controls/tree_item_record.h"
#include "editor/ui/pages/action_page.h"
#include "editor/ui/pages/block_page.h"
#include "editor/ui/pages/model_page.h"
#include "editor/ui/pages/sound_page.h"
#include "editor/ui/pages/start_page.h"
#include "level/editing/undo_stack.h"
#include "level/entities/entity_object.h"
#include "level/entities/model_entity.h"
#include "level/entities/sound_entity.h"
#include "level/objects/object_types.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "tests/editor/ui/pages/page_app_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

using page_test::Pump;

// The command index of Edit > Undo.
constexpr int kUndoCommand = 11;

class PageUndoAppTest : public page_test::PageAppTest {
protected:
    static std::string TreeText(const CLevelObj* object) {
        return object->treeItem && object->treeItem->item ? object->treeItem->item->text(0).toStdString()
                                                          : "(no item)";
    }
    void CtrlZ() {
        QWidget* frame = app_->MainFrame();
        testing_support::FocusWidget(frame);
        testing_support::KeyClick(frame, Qt::Key_Z, QString(), Qt::ControlModifier);
        Pump(30);
    }
    // The references of every resource the list holds, by lower-case name.
    std::map<std::string, int> References() const {
        std::map<std::string, int> out;
        for (int i = 0; i < doc->resources.Count(); ++i) {
            const CResourceEntry* entry = doc->resources.At(i);
            std::string name = entry->GetFileName();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            out[name] += entry->refCount;
        }
        return out;
    }
};

TEST_F(PageUndoAppTest, ATypedNameIsOneStepAndCtrlZShowsTheOldNameInTheTree) {
    struct Case {
        uint32_t type;
        int templateId;
        int field;
    };
    for (const Case& c : {Case{OBJ_BLOCK, CBlockPage::kTemplateId, kPageNameControl},
                          Case{OBJ_START, CStartPage::kTemplateId, CEntityNamePage::kEntityNameEdit}}) {
        SCOPED_TRACE(c.templateId);
        CLevelObj* object = FindType(c.type);
        ASSERT_NE(object, nullptr);
        ShowPagesOf(object);
        CObjPropPage* page = FindObjPropPage(c.templateId);
        ASSERT_NE(page, nullptr);
        QWidget* edit = page->GetDlgItem(c.field);
        ASSERT_NE(edit, nullptr);
        const std::string old = object->name;
        ASSERT_EQ(TreeText(object), old);
        const int steps = GetUndoStepCount();

        testing_support::FocusWidget(edit);
        plat::SetDlgItemText(page, c.field, "");
        testing_support::TypeText(edit, "gate");
        EXPECT_STREQ(object->name, "gate");
        EXPECT_EQ(TreeText(object), "gate");
        EXPECT_EQ(GetUndoStepCount(), steps + 1) << "four letters, one step";
        // Leaving the field ends the step: typing on after coming back is
        // another.
        CtrlZ();
        EXPECT_STREQ(object->name, old.c_str()) << "one undo takes back the whole name";
        EXPECT_EQ(TreeText(object), old);
        testing_support::FocusWidget(edit);
        plat::SetDlgItemText(page, c.field, "");
        testing_support::TypeText(edit, "ab");
        testing_support::FocusWidget(app_->MainFrame());
        testing_support::FocusWidget(edit);
        testing_support::TypeText(edit, "c");
        EXPECT_STREQ(object->name, "abc");
        EXPECT_EQ(GetUndoStepCount(), steps + 2);
        CtrlZ();
        EXPECT_STREQ(object->name, "ab");
        EXPECT_EQ(TreeText(object), "ab");
        CtrlZ();
        EXPECT_STREQ(object->name, old.c_str());
        EXPECT_EQ(TreeText(object), old);
        EXPECT_EQ(GetUndoStepCount(), steps);
    }
}

TEST_F(PageUndoAppTest, ATypedActionIsOneStep) {
    auto* model = static_cast<CModelEntity*>(CLevelObj::Create(OBJ_MODEL));
    ASSERT_TRUE(doc->InsertObject(model, gLevelState.root));
    ShowPagesOf(model);
    ClickTab(1);
    auto* page = PageOf<CActionPage>(CActionPage::kTemplateId);
    ASSERT_NE(page, nullptr);
    QWidget* edit = page->GetDlgItem(CActionPage::kActionEdit);
    testing_support::FocusWidget(edit);
    plat::SetDlgItemText(page, CActionPage::kActionEdit, "");
    const int steps = GetUndoStepCount();
    testing_support::TypeText(edit, "door");
    EXPECT_STREQ(model->GetAction(), "door");
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_STREQ(model->GetAction(), "ndef");
}

// File changes on the model and sound pages and undos in a fixed-seed random
// order; now and then the level is saved and opened again, and the resource
// list must hold the same references as the one the reload gives.
TEST_F(PageUndoAppTest, FileChangesAndUndosKeepTheReferencesOfAReload) {
    struct Slot {
        bool model;
        std::vector<std::string> files;
        CLevelObj* entity = nullptr;
    };
    std::vector<Slot> slots = {
        {true, {"crate.mdl", "barrel.mdl", "lamp.mdl"}},
        {true, {"crate.mdl", "barrel.mdl", "lamp.mdl"}},
        {false, {"drip.wav", "wind.wav"}},
        {false, {"drip.wav", "wind.wav"}},
    };
    for (Slot& slot : slots) {
        slot.entity = CLevelObj::Create(slot.model ? OBJ_MODEL : OBJ_SOUND);
        ASSERT_TRUE(doc->InsertObject(slot.entity, gLevelState.root));
        for (const std::string& file : slot.files) testing_support::WriteText(dir.file(file), "x");
    }
    // The slots' entities again in a level read back: the root's last two
    // models and last two sounds, in order.
    auto findSlots = [&] {
        std::vector<CLevelObj*> models, sounds;
        for (CLevelObj* child : gLevelState.root->children) {
            if (dynamic_cast<CModelEntity*>(child)) models.push_back(child);
            if (dynamic_cast<CSoundEntity*>(child)) sounds.push_back(child);
        }
        ASSERT_GE(models.size(), 2u);
        ASSERT_GE(sounds.size(), 2u);
        slots[0].entity = models[models.size() - 2];
        slots[1].entity = models.back();
        slots[2].entity = sounds[sounds.size() - 2];
        slots[3].entity = sounds.back();
    };
    plat::ScopedMessageBoxAnswerer boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
    std::string chosen;
    plat::ScopedFileDialogAnswerer files(
        [&](const plat::FileDialogRequest&) { return std::vector<std::string>{chosen}; });

    std::mt19937 random(40);
    int undos = 0;  // every step of the history is a file change
    for (int i = 1; i <= 80; ++i) {
        if (random() % 3 == 0 && CanUndo()) {
            ExecuteCommand(kUndoCommand);
            Pump(5);
            ++undos;
        } else {
            const Slot& slot = slots[random() % slots.size()];
            if (gSelection.propertiesObject != slot.entity) ShowPagesOf(slot.entity);
            CObjPropPage* page =
                FindObjPropPage(slot.model ? CModelPage::kTemplateId : CSoundPage::kTemplateId);
            ASSERT_NE(page, nullptr);
            chosen = dir.file(slot.files[random() % slot.files.size()]);
            ASSERT_TRUE(plat::ClickDialogButton(page, CModelPage::kChooseFileButton));
            Pump(5);
        }
        if (i % 20 != 0) continue;
        const std::map<std::string, int> before = References();
        SaveAndRead();
        ASSERT_EQ(doc->IsModified(), 0);
        ASSERT_TRUE(app_->CloseActiveDocument());
        Pump(20);
        ASSERT_NE(app_->OpenDocumentFile(level("sample.lvx").c_str()), nullptr);
        Pump(20);
        doc = ZivDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(before, References()) << "after step " << i;
        findSlots();
    }
    EXPECT_GT(undos, 10) << "the sequence undid file changes";
}

}  // namespace
