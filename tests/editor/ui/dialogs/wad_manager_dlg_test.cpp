// The WAD Manager over a document with two archives: the list in WAD-list
// order, the button-enable table, Remove taking an archive out, and Build
// writing the level's own archive without listing it.

#include "editor/ui/dialogs/wad_manager_dlg.h"

#include <filesystem>

#include "editor/document/ziv_messages.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/file_dialog.h"
#include "tests/editor/document/textures/doc_texture_support.h"

namespace {

namespace fs = std::filesystem;
using doc_texture_test::WadNames;
using doc_texture_test::WriteWad;

// Enabled state of the five buttons, in the order Enabled fills them; the defaulted == lets a test
// compare the whole table at once.
struct Buttons {
    bool add, fresh, build, remove, save;
    bool operator==(const Buttons&) const = default;
};

Buttons Enabled(const plat::DialogBase& d) {
    auto on = [&](int id) { return d.GetDlgItem(id)->isEnabled(); };
    return {on(kWadManagerAdd), on(kWadManagerNew), on(kWadManagerBuild), on(kWadManagerRemove),
            on(kWadManagerSave)};
}

// Reads the list box entries in display order, which the test expects to match the document's WAD
// list.
std::vector<std::string> Listed(const plat::DialogBase& d) {
    std::vector<std::string> names;
    QWidget* list = d.GetDlgItem(kWadManagerList);
    for (int i = 0; i < plat::ListBox_GetCount(list); ++i) names.push_back(plat::ListBox_GetText(list, i));
    return names;
}

// Sets the selection and then sends the selection-change notification through ControlCommand, so
// the dialog updates as it would for a choice made by the user.
void Choose(CWadManagerDlg& d, int index) {
    plat::ListBox_SetCurSel(d.GetDlgItem(kWadManagerList), index);
    d.ControlCommand(kWadManagerList, plat::LBN_SELCHANGE);
}

// The questions Remove asked (answered with the first button, OK).
std::vector<std::string> gQuestions;

class WadManagerTest : public doc_texture_test::DocTextureTest {};

TEST_F(WadManagerTest, TheButtonTableAndTheOperations) {
    WriteWad(dir.file("a.wad"), {"wall"});
    WriteWad(dir.file("b.wad"), {"floor"});
    CZIVDoc* doc = NewLevel();
    std::vector<std::function<void(CWadManagerDlg&)>> steps;
    // Every step runs in order within one modal session and the dialog then closes with OK; steps
    // is reassigned before each DoModal.
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& base) {
        auto& d = dynamic_cast<CWadManagerDlg&>(base);
        for (auto& step : steps) step(d);
        return plat::IDOK;
    });

    // Empty list: only New and Add.
    steps = {[](CWadManagerDlg& d) {
        // With no archive listed, only Add and New are enabled.
        EXPECT_TRUE(Listed(d).empty());
        EXPECT_EQ(Enabled(d), (Buttons{true, true, false, false, false}));
    }};
    CWadManagerDlg(*doc).DoModal();

    // AddWad returns 1 on success. The level path gives Build a name to derive the archive name
    // from: town.lvx leads to town.wad.
    ASSERT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 1), 1);
    ASSERT_EQ(doc->AddWad(dir.file("b.wad").c_str(), 1), 1);
    doc->levelPath = std::make_unique<fname_t>(dir.file("town.lvx").c_str());
    ASSERT_EQ(doc->GetWadCount(), 2);
    std::vector<plat::FileDialogRequest> asked;
    // Records each file request and answers with the requested name inside the test directory, so
    // Build writes there.
    plat::ScopedFileDialogAnswerer files([&](const plat::FileDialogRequest& r) {
        asked.push_back(r);
        return std::vector<std::string>{dir.file(r.fileName)};
    });
    gQuestions.clear();
    // Answers every question with its first button and records the text, so Remove goes ahead and
    // can be counted.
    SetButtonBoxRunner([](const char* text, int first, int, int) {
        gQuestions.push_back(text);
        return first;
    });
    steps = {[&](CWadManagerDlg& d) {
                 EXPECT_EQ(Listed(d), (std::vector<std::string>{"a.wad", "b.wad"}));
                 // With archives listed but none chosen, Build is enabled while Remove and Save
                 // stay off; choosing an entry enables all five.
                 EXPECT_EQ(Enabled(d), (Buttons{true, true, true, false, false})) << "nothing chosen";
                 Choose(d, 1);
                 EXPECT_EQ(d.SelectedName(), "b.wad");
                 EXPECT_EQ(plat::GetDlgItemText(&d, kWadManagerName), "b.wad");
                 EXPECT_EQ(Enabled(d), (Buttons{true, true, true, true, true}));
             },
             [&](CWadManagerDlg& d) {
                 // Build writes the level's archive and lists nothing new.
                 ASSERT_TRUE(plat::ClickDialogButton(&d, kWadManagerBuild));
                 EXPECT_EQ(Listed(d), (std::vector<std::string>{"a.wad", "b.wad"}));
                 EXPECT_EQ(d.SelectedName(), "b.wad");
             },
             [&](CWadManagerDlg& d) {
                 // Remove takes the chosen archive out of the list and clears the selection, so
                 // Remove and Save turn off again.
                 ASSERT_TRUE(plat::ClickDialogButton(&d, kWadManagerRemove));
                 EXPECT_EQ(Listed(d), (std::vector<std::string>{"a.wad"}));
                 EXPECT_EQ(d.SelectedName(), "");
                 EXPECT_EQ(Enabled(d), (Buttons{true, true, true, false, false}));
             }};
    EXPECT_EQ(CWadManagerDlg(*doc).DoModal(), plat::IDOK);
    // Only Build asked for a file, and it was a save request for town.wad; neither Remove nor the
    // closing of the dialog opened a file dialog.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].fileName, "town.wad");
    EXPECT_TRUE(fs::exists(dir.file("town.wad")));
    EXPECT_TRUE(WadNames(dir.file("town.wad")).empty()) << "the empty level uses no texture";
    EXPECT_EQ(gQuestions.size(), 1u) << "Remove asked once";
    // Restores the default runner so later tests do not get this recording one.
    SetButtonBoxRunner(nullptr);
    ASSERT_EQ(doc->GetWadCount(), 1);
    EXPECT_EQ(doc->FindWad("b.wad"), nullptr);
    EXPECT_NE(doc->FindWad("a.wad"), nullptr);
}

}  // namespace
