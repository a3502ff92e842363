// The entity pages with the sample level open (models, sounds, paths and a
// plain entity added to it): the model flags under their masks, the file
// name limits, the labels of a chosen action, the upper skills, names
// typed on the pages, and one undo step per edit.

#include <gtest/gtest.h>

#include <QTreeWidgetItem>
#include <string>
#include <vector>

#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/controls/tree_item_record.h"
#include "editor/ui/pages/action_page.h"
#include "editor/ui/pages/entity_info_page.h"
#include "editor/ui/pages/model_page.h"
#include "editor/ui/pages/path_page.h"
#include "editor/ui/pages/skills_page.h"
#include "editor/ui/pages/sound_page.h"
#include "editor/ui/pages/start_page.h"
#include "level/editing/undo_stack.h"
#include "level/entities/entity_object.h"
#include "level/entities/model_entity.h"
#include "level/entities/sound_entity.h"
#include "level/objects/object_types.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "tests/editor/ui/pages/page_app_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

using page_test::Pump;
using Texts = std::vector<std::string>;

// Fixture for the entity pages: it inserts fresh objects into the open level and drives the file
// choosers, gathering the text of every message box they raise in messages.
class EntityPagesAppTest : public page_test::PageAppTest {
protected:
    template <class Entity>
    Entity* Add(uint32_t type) {
        // The cast relies on CLevelObj::Create building the class that type names, so Entity must
        // match the type passed.
        auto* entity = static_cast<Entity*>(CLevelObj::Create(type));
        // The new object goes under the level root, so ShowPagesOf can show it like any object of
        // the level.
        EXPECT_TRUE(doc->InsertObject(entity, gLevelState.root));
        // Clearing the flag after the insert makes a later IsModified of 1 come from the page's
        // edit alone.
        doc->SetModifiedFlag(0);
        return entity;
    }
    // Answers the next open dialog with the path (made as a file) and
    // records the message boxes shown.
    void ChooseFile(QWidget* page, int buttonId, const std::string& name) {
        const std::string path = dir.file(name);
        // The chosen path names a real file holding one byte.
        testing_support::WriteText(path, "x");
        // Both answerers end when the helper returns, so they answer only the open dialog and
        // message boxes raised by this one click, and every box is answered OK.
        plat::ScopedFileDialogAnswerer files(
            [&](const plat::FileDialogRequest&) { return std::vector<std::string>{path}; });
        plat::ScopedMessageBoxAnswerer boxes([&](const plat::MessageBoxRequest& r) {
            messages.push_back(plat::ToAnsi(r.text));
            return plat::IDOK;
        });
        ASSERT_TRUE(plat::ClickDialogButton(page, buttonId));
        // Pumping lets the page finish the work the click posted before the test reads the entity.
        Pump(20);
    }
    // Texts of the message boxes seen, in order; they are kept across ChooseFile calls until a
    // test clears them.
    Texts messages;
};

TEST_F(EntityPagesAppTest, EachModelPageKeepsTheOtherPagesFlags) {
    auto* model = Add<CModelEntity>(OBJ_MODEL);
    // The start value is 0x400803: bits 0, 1, 11 and 22.
    model->modelFlags = 0x800 | 0x400000 | 0x3;  // bit 11 belongs to no page
    ShowPagesOf(model);
    ASSERT_EQ(Window()->TabTexts(), (Texts{"properties", "behaviour", "position", "object"}));
    auto* page = PageOf<CModelPage>(CModelPage::kTemplateId);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 1409), 1) << "Metal";
    // Overlay adds bit 12 (0x1000) and leaves the rest, giving 0x401803.
    ASSERT_TRUE(plat::ClickDialogButton(page, 1406));  // "Overlay"
    EXPECT_EQ(model->modelFlags, 0x800u | 0x400000 | 0x1000 | 0x3) << "bits 0-7 and bit 11 kept";
    // Add cleared the flag, so this 1 comes from the Overlay click.
    EXPECT_EQ(doc->IsModified(), 1);

    ClickTab(1);
    auto* behaviour = PageOf<CActionPage>(CActionPage::kTemplateId);
    ASSERT_TRUE(behaviour->isVisible());
    EXPECT_EQ(plat::IsDlgButtonChecked(behaviour, 1237), 1) << "Flag2 from bit 1";
    ASSERT_TRUE(plat::ClickDialogButton(behaviour, 1238));  // "Flag3"
    // The behaviour page writes its own bits from its boxes: Flag3 adds bit 2, and bit 11, which
    // no box shows as set, is cleared, so 0x401803 becomes 0x401007 while bits 12 and 22 stay.
    EXPECT_EQ(model->modelFlags, 0x400000u | 0x1000 | 0x7) << "bit 2 set, bit 11 cleared";
    // One step per click: one for Overlay and one for Flag3.
    EXPECT_EQ(GetUndoStepCount(), 2);
    // One undo takes back only the Flag3 click and restores 0x401803.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(model->modelFlags, 0x800u | 0x400000 | 0x1000 | 0x3);
}

TEST_F(EntityPagesAppTest, ModelAndSoundFileNamesHaveTheirLimits) {
    auto* model = Add<CModelEntity>(OBJ_MODEL);
    ShowPagesOf(model);
    auto* page = PageOf<CModelPage>(CModelPage::kTemplateId);
    // 29 letters and ".mdl" make 33 characters, one over the model limit of 32.
    const std::string long33 = std::string(29, 'm') + ".mdl";
    ChooseFile(page, CModelPage::kChooseFileButton, long33);
    ASSERT_EQ(messages, (Texts{"Name too big:\n\"" + long33 + "\"\n (max 32)"}));
    // The refused name leaves the entity at "ndef" and records no step.
    EXPECT_STREQ(model->GetFileName(), "ndef");
    EXPECT_EQ(GetUndoStepCount(), 0);
    // 28 letters and ".mdl" make exactly 32 characters, which is accepted.
    const std::string fits = std::string(28, 'm') + ".mdl";
    ChooseFile(page, CModelPage::kChooseFileButton, fits);
    // No new box: the list still holds only the refusal.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::string(model->GetFileName()), fits);
    EXPECT_EQ(plat::GetDlgItemText(page, CModelPage::kFileEdit), fits);
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(doc->IsModified(), 1);

    // A second entity; showing its pages brings in the sound page.
    auto* sound = Add<CSoundEntity>(OBJ_SOUND);
    ShowPagesOf(sound);
    auto* soundPage = PageOf<CSoundPage>(CSoundPage::kTemplateId);
    messages.clear();
    // "abcdefghi.wav" has 13 characters against the sound limit of 12, while "abcdefgh.wav" below
    // has exactly 12 and is taken.
    ChooseFile(soundPage, CSoundPage::kChooseFileButton, "abcdefghi.wav");
    ASSERT_EQ(messages, (Texts{"Name too big:\n\"abcdefghi.wav\"\n (max 12)"}));
    EXPECT_STREQ(sound->GetFileName(), "ndef");
    ChooseFile(soundPage, CSoundPage::kChooseFileButton, "abcdefgh.wav");
    EXPECT_STREQ(sound->GetFileName(), "abcdefgh.wav");
}

TEST_F(EntityPagesAppTest, SoundValuesArePitchAndTimeShownOnly) {
    auto* sound = Add<CSoundEntity>(OBJ_SOUND);
    ShowPagesOf(sound);
    auto* page = PageOf<CSoundPage>(CSoundPage::kTemplateId);
    // Pitch and time are shown but cannot be edited.
    EXPECT_FALSE(page->Spin(CSoundPage::kPitchSpin)->isEnabled());
    EXPECT_FALSE(page->Spin(CSoundPage::kTimeSpin)->isEnabled());
    TypeIntoSpin(page->Spin(CSoundPage::kVolumeSpin), "75");
    // 1234567 is above the spin's top, and Return applies it clamped to 999999.
    TypeIntoSpin(page->Spin(CSoundPage::kRangeSpin), "1234567");
    testing_support::KeyClick(page->Spin(CSoundPage::kRangeSpin)->Field(), Qt::Key_Return);
    Pump(30);
    EXPECT_EQ(sound->volume, 75);
    EXPECT_EQ(sound->range, 999999) << "the spin's limit";
    // Volume and range each record one step.
    EXPECT_EQ(GetUndoStepCount(), 2);
}

TEST_F(EntityPagesAppTest, AnActionNamesTheSkillsAndOpensTheUpperOnes) {
    // The action names skills 1 and 2 and flag 3, so skill 3 and flag 4 stay unnamed.
    CScriptAction* door = doc->scripts.AddAction("door");
    door->AddSkillName(1, "_speed");
    door->AddSkillName(2, "_wait");
    door->AddFlagName(3, "locked");
    auto* model = Add<CModelEntity>(OBJ_MODEL);
    ShowPagesOf(model);
    ClickTab(1);
    auto* page = PageOf<CActionPage>(CActionPage::kTemplateId);
    CSkillsPage* skills = page->Skills();
    ASSERT_NE(skills, nullptr);
    // With no action and albedo 50, spin 7 is open and spin 8 is closed.
    EXPECT_TRUE(skills->Spin(7)->isEnabled());
    EXPECT_FALSE(skills->Spin(8)->isEnabled()) << "ndef and albedo 50";
    // Control 1430 labels skill 1 and falls back to SKILL1 while nothing names that skill.
    EXPECT_EQ(plat::GetDlgItemText(skills, 1430), "SKILL1");

    // The edit is focused first so the text set counts as typed on the page, as with the start
    // name below.
    testing_support::FocusWidget(page->GetDlgItem(CActionPage::kActionEdit));
    plat::SetDlgItemText(page, CActionPage::kActionEdit, "door");
    EXPECT_STREQ(model->GetAction(), "door");
    // "_speed" shows as "Speed": the leading underscore is dropped and the first letter
    // capitalised, while skill 3 keeps its fallback.
    EXPECT_EQ(plat::GetDlgItemText(skills, 1430), "Speed");
    EXPECT_EQ(plat::GetDlgItemText(skills, 1431), "Wait");
    EXPECT_EQ(plat::GetDlgItemText(skills, 1432), "SKILL3");
    // Control 1238 is the Flag3 box of the flags test, and the action's name for flag 3 replaces
    // its caption.
    EXPECT_EQ(plat::GetDlgItemText(page, 1238), "Locked");
    EXPECT_EQ(plat::GetDlgItemText(page, 1239), "Flag4");
    // Naming an action opens the upper skills, up to spin 19 here.
    EXPECT_TRUE(skills->Spin(19)->isEnabled());

    // Removing the action sets it back to "ndef", restores each fallback label and closes spin 8
    // again.
    ASSERT_TRUE(plat::ClickDialogButton(page, CActionPage::kRemoveActionButton));
    EXPECT_STREQ(model->GetAction(), "ndef");
    EXPECT_EQ(plat::GetDlgItemText(page, CActionPage::kActionEdit), "ndef");
    EXPECT_EQ(plat::GetDlgItemText(skills, 1430), "SKILL1");
    EXPECT_EQ(plat::GetDlgItemText(page, 1238), "Flag3");
    EXPECT_FALSE(skills->Spin(8)->isEnabled());

    // Albedo 51 on the properties page opens them at the next refresh.
    ClickTab(0);
    auto* properties = PageOf<CModelPage>(CModelPage::kTemplateId);
    // 51 is one over the 50 that kept spin 8 closed.
    TypeIntoSpin(properties->Spin(CModelPage::kAlbedoSpin), "51");
    // Going back to the behaviour tab refreshes the page, which then reads the new albedo.
    ClickTab(1);
    EXPECT_EQ(model->albedo, 51.0f);
    EXPECT_TRUE(skills->Spin(8)->isEnabled());

    // A skill typed and left is stored.
    TypeIntoSpin(skills->Spin(12), "7.5");
    // Leaving the tab stores the typed skill.
    ClickTab(0);
    EXPECT_EQ(model->skills[12], 7.5f);
}

TEST_F(EntityPagesAppTest, TypingAStartNameRenamesTheObjectKeystrokeByKeystroke) {
    // The sample level already holds a start object, and the first one found is used.
    CLevelObj* start = FindType(OBJ_START);
    ASSERT_NE(start, nullptr);
    ShowPagesOf(start);
    auto* page = PageOf<CStartPage>(CStartPage::kTemplateId);
    QWidget* edit = page->GetDlgItem(CEntityNamePage::kEntityNameEdit);
    // The name is kept for the check after undo.
    const std::string old = start->name;
    testing_support::FocusWidget(edit);
    // Emptying the field leaves the name as it was, as the check further down shows, so the typing
    // starts from a blank field.
    plat::SetDlgItemText(page, CEntityNamePage::kEntityNameEdit, "");
    // Each keystroke renames the object, so its name, its entity name, the page's name control and
    // its tree row all read "gate".
    testing_support::TypeText(edit, "gate");
    EXPECT_STREQ(start->name, "gate");
    EXPECT_STREQ(static_cast<CEntityObj*>(start)->GetEntityName(), "gate");
    EXPECT_EQ(plat::GetDlgItemText(page, kPageNameControl), "gate");
    ASSERT_NE(start->treeItem, nullptr);
    EXPECT_EQ(start->treeItem->item->text(0).toStdString(), "gate");
    plat::SetDlgItemText(page, CEntityNamePage::kEntityNameEdit, "");
    EXPECT_STREQ(start->name, "gate") << "an empty name keeps the last one";
    // The four keystrokes merge into one step, and one undo restores the name held before the
    // typing.
    EXPECT_EQ(GetUndoStepCount(), 1) << "the name typed is one step";
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(start->name, old);
}

TEST_F(EntityPagesAppTest, PathAndPlainEntityPagesShowWhatTheyHave) {
    // A path object added fresh; the points label shows its vertex count as a decimal number.
    CLevelObj* path = Add<CEntityObj>(OBJ_PATH);
    ShowPagesOf(path);
    auto* pathPage = PageOf<CPathPage>(CPathPage::kTemplateId);
    EXPECT_EQ(plat::GetDlgItemText(pathPage, CPathPage::kPointsLabel),
              std::to_string(path->GetVertexCount()));

    auto* plain = Add<CEntityObj>(OBJ_ENTITY);
    // Free text with newlines and indentation is shown unchanged.
    plain->SetFreeText("torch {\n    flame 3\n}\n");
    ShowPagesOf(plain);
    auto* info = PageOf<CEntityInfoPage>(CEntityInfoPage::kTemplateId);
    EXPECT_EQ(plat::GetDlgItemText(info, CEntityInfoPage::kTextBox), "torch {\n    flame 3\n}\n");
    EXPECT_EQ(plat::GetDlgItemText(info, CEntityInfoPage::kNameLabel), std::string(plain->name));
    // A plain entity with no free text reuses the same info page, which then shows a single space.
    auto* bare = Add<CEntityObj>(OBJ_ENTITY);
    ShowPagesOf(bare);
    EXPECT_EQ(plat::GetDlgItemText(info, CEntityInfoPage::kTextBox), " ");
}

}  // namespace
