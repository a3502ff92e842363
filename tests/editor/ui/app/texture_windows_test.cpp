// The texture windows behind the document's hooks: the Texture Bookmarks
// window lives with the document, shows the bookmark set, hides on close and
// shows the set again when shown again; the Settings command runs the Texture
// Setting dialog on the texture under the pointer and stores its record,
// marking the level only when the record changed.

#include "editor/ui/app/texture_windows.h"

#include <gtest/gtest.h>

#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/texture_set.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/spin_edit_base.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "editor/ui/dialogs/texture_bookmarks_wnd.h"
#include "editor/ui/dialogs/texture_setting_dlg.h"
#include "editor/ui/pages/preview_wnd.h"
#include "level/services/material_entry.h"
#include "platform/ui/command_target.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/popup_menu.h"
#include "tests/editor/document/textures/doc_texture_support.h"
#include "tests/support/widget_input.h"

namespace {

using doc_texture_test::WriteWad;

// Every command of the menu counts as handled and enabled.
class EnablingRoute : public plat::CommandTarget {
public:
    // Only a non-null probe request is answered true. Any other dispatch returns false.
    bool OnCmdMsg(unsigned, plat::CmdUI* ui) override { return ui && ui->IsProbe(); }
};

class TextureWindowsTest : public doc_texture_test::DocTextureTest {
protected:
    // The base set-up runs first, then the custom controls are registered and a.wad is written
    // with two textures, wall and floor. Only after the 300 by 200 frame is shown are the texture
    // windows installed on it, with route_ as their command route.
    void SetUp() override {
        DocTextureTest::SetUp();
        RegisterCustomControls(0xFF);
        WriteWad(dir.file("a.wad"), {"wall", "floor"});
        frame_.resize(300, 200);
        frame_.show();
        InstallTextureWindows(&frame_, nullptr, &route_);
    }
    // The base tear-down runs first; the texture windows are removed after it.
    void TearDown() override {
        DocTextureTest::TearDown();
        RemoveTextureWindows();
    }
    // A plain widget that acts as the frame the texture windows are installed on.
    QWidget frame_;
    // Kept alive as a member because InstallTextureWindows is given its address.
    EnablingRoute route_;
};

TEST_F(TextureWindowsTest, TheBookmarksWindowShowsTheSetAgainAfterAClose) {
    // The bookmarks window exists as soon as a level is made. It stays hidden until the document
    // asks to show it.
    CZIVDoc* doc = NewLevel();
    CTextureBookmarksWnd* window = GetTextureBookmarksWindow();
    ASSERT_NE(window, nullptr) << "made with the document";
    EXPECT_FALSE(window->isVisible());
    // The archive must load, with AddWad answering 1, before floor can be looked up in it and
    // bookmarked.
    ASSERT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 1), 1);
    doc->AddBookmark(doc->FindWad("a.wad")->FindByName("floor"));
    doc->ShowTextureBookmarks();
    testing_support::PumpEvents();
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(window->windowTitle(), "Texture Bookmarks");
    CPreviewWnd* preview = window->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Source(), "bookmark");
    // The texture is looked up in the bookmark set, not in the archive. Its visible flag is 1 when
    // the window's grid draws it.
    CTexture* marked = doc->bookmarkSet->FindByName("floor");
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->visible, 1) << "drawn in the window's grid";

    // Escape closes the window. The checks that follow show the close only hides it: the same
    // window stays registered.
    testing_support::KeyClick(window, Qt::Key_Escape);
    testing_support::PumpEvents();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(GetTextureBookmarksWindow(), window) << "a close only hides it";
    doc->ShowTextureBookmarks();
    testing_support::PumpEvents();
    EXPECT_TRUE(window->IsShown());
    // After it is shown again, the preview still shows the bookmark set, and the set still draws
    // into the preview's own image.
    EXPECT_EQ(preview->Source(), "bookmark");
    EXPECT_EQ(doc->bookmarkSet->target, &preview->Image());
}

TEST_F(TextureWindowsTest, SettingsRunsTheDialogOnTheHoverTextureAndStoresTheRecord) {
    CZIVDoc* doc = NewLevel();
    ASSERT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 1), 1);
    CTexture* wall = doc->FindWad("a.wad")->FindByName("wall");
    // Every dialog shown pushes its template id. The answerer also checks that the name field
    // reads wall and ticks Mirror before answering OK.
    std::vector<int> shown;
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
        shown.push_back(d.TemplateId());
        EXPECT_EQ(plat::GetDlgItemText(&d, kTextureSettingName), "wall");
        plat::CheckDlgButton(&d, kTextureSettingMirror, 1);
        return plat::IDOK;
    });
    // With no hover texture the command shows no dialog at all. The empty list proves it.
    TextureSettingsCommand();
    EXPECT_TRUE(shown.empty()) << "nothing under the pointer: no dialog";
    gTextureSelection.hover = wall;
    TextureSettingsCommand();
    EXPECT_EQ(shown, std::vector<int>{kTextureSettingDialogId});
    const CMaterialEntry* stored = doc->FindMaterial("wall");
    ASSERT_NE(stored, nullptr);
    // A ticked Mirror box is expected to leave exactly 0x2000 in the flags of wall's stored
    // record.
    EXPECT_EQ(stored->apply.flags, 0x2000);
}

// OK with nothing typed keeps the stored material to the bit and the level
// unmodified; a typed field is stored and marks the level.
TEST_F(TextureWindowsTest, SettingsOkOnAnUntouchedRecordIsNoChange) {
    CZIVDoc* doc = NewLevel();
    ASSERT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 1), 1);
    // The record is built by hand: key and apply name wall, an offset and scale with small
    // fractions, and a negative angle. A dialog that rounded these values on the way through would
    // change their bits.
    CMaterialEntry material;
    CopyNameField(material.key, "wall", sizeof material.key);
    material.apply.Init("wall");
    CopyNameField(material.apply.name, "wall", sizeof material.apply.name);
    material.apply.xOffset = 0.0004f;
    material.apply.xScale = 1.0004f;
    material.apply.angle = -15.0f;
    doc->SetMaterial(material);
    gTextureSelection.hover = doc->FindWad("a.wad")->FindByName("wall");
    struct Case {
        const char* typedAngle;  // null: nothing typed
        float angle;
        int modified;
    };
    // Two cases share the one record. An untouched OK keeps the angle at -15 and the level clean.
    // Typing 90 stores 90 and marks the level. The modified flag is cleared before each case, so
    // each is judged alone.
    for (const Case c : {Case{nullptr, -15.0f, 0}, Case{"90", 90.0f, 1}}) {
        doc->SetModifiedFlag(0);
        plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
            if (c.typedAngle) {
                // The angle control is a spin edit. Its inner field is focused, fully selected and
                // typed over, so the typed text replaces the old value entirely.
                auto* angle = static_cast<CSpinEditBase*>(d.GetDlgItem(kTextureSettingAngle));
                testing_support::FocusWidget(angle->Field());
                angle->Field()->selectAll();
                testing_support::TypeText(angle->Field(), c.typedAngle);
            }
            return plat::IDOK;
        });
        TextureSettingsCommand();
        const CMaterialEntry* stored = doc->FindMaterial("wall");
        ASSERT_NE(stored, nullptr);
        // Offset and scale are compared exactly in both cases. Storing a typed angle must not
        // disturb the other fields.
        EXPECT_EQ(stored->apply.xOffset, 0.0004f);
        EXPECT_EQ(stored->apply.xScale, 1.0004f);
        EXPECT_EQ(stored->apply.angle, c.angle);
        EXPECT_EQ(doc->IsModified(), c.modified);
    }
}

}  // namespace

namespace {

TEST_F(TextureWindowsTest, TheContextMenuRunsTheChosenCommandOnThePointedTexture) {
    CZIVDoc* doc = NewLevel();
    ASSERT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 1), 1);
    CBrowserTextureSet* set = doc->FindWad("a.wad");
    CTexture* floor = set->FindByName("floor");
    std::vector<std::string> items;
    // The answerer records every item text of the menu, checks the y it was shown at, and then
    // picks Add to Bookmarks as if the user clicked it.
    plat::ScopedPopupMenuAnswerer answer([&](const plat::PopupMenuRequest& request) {
        for (int i = 0; i < request.menu()->Count(); ++i) items.push_back(request.menu()->Item(i).text);
        EXPECT_EQ(request.y(), 41) << "one below the point";
        return int(kCmdAddToBookmarks);
    });
    // ShowTextureMenu returns the picked command. The checks after it show that it also sets the
    // hover texture to the pointed one and runs the command, which adds floor to the bookmarks.
    EXPECT_EQ(ShowTextureMenu(30, 40, set, floor), kCmdAddToBookmarks);
    EXPECT_EQ(gTextureSelection.hover, floor);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "Apply");
    EXPECT_NE(doc->bookmarkSet->FindByName("floor"), nullptr) << "the chosen command ran";
}

}  // namespace
