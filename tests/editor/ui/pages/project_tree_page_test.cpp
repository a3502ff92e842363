// The project bar's "Resources" page: the tree built from a loaded project
// (a level naming the game's main script, which lies in the game's archive
// and includes another), kept in step with the resource list, its files
// opened in their programs by a double-click (the stand-in program records
// its command line), and its context menus.

#include "editor/ui/pages/project_tree_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "editor/document/resources/program_associations.h"
#include "editor/document/resources/resource_kinds.h"
#include "editor/document/resources/startup_resources.h"
#include "editor/document/settings/settings_file_types.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/controls/shared_image_lists.h"
#include "platform/ui/command_target.h"
#include "platform/ui/popup_menu.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/resources/resource_fixture.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/widget_input.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A level naming its script, with one model entity showing crate.mdl.
std::string LevelNaming(const std::string& script) {
    return "// LVX2\n\nblocks 0\nentities 2\nobjects 2\n\n"
           "level 0 {\n\t<town.$$w>\n\t<town.raw>\n\t0\n\t0\n\t90\n\t<" +
           script +
           ">\n\t0 0 0\n\t0 0 0\n\t0 0 0\n\t0 0 0\n\t0 0 0\n\t0 0 0\n}\n\n"
           "model 1 {   // crate\n\t1 1 1\n\t<crate.mdl>\n\tcrate\n\tswing\n"
           "\t1 0 0 0 0 0 0 0 0 2.5 0 0 0 0 0 0 0 0 0 0\n\t00000000\n\t0\n\t0\n}\n\n"
           "object 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n\tobject 1\n\tlevel 0\n}\n\n"
           "object 1 {  // crate\n\t(0 0 0) (0 0 0) (1 1 1)\n\tmodel 1\n}\n";
}

// What the commands of the page's menus find when they arrive: the id with
// the document's selection. "Open" does what the document's handler does.
class MenuRoute : public plat::CommandTarget {
public:
    // One record per command that reaches the route: its id, plus the document's selected resource
    // and action as they were when it arrived, so a test can check what the command would act on.
    struct Sent {
        unsigned id;
        CResourceEntry* resource;
        CScriptAction* action;
    };
    // The route claims only ids from kCmdPrjFileOpen to kCmdPrjActionProperties and returns false
    // for all others. When a CmdUI is passed, it returns what IsProbe reports and records nothing,
    // so `sent` holds only commands that were actually sent.
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override {
        if (id < kCmdPrjFileOpen || id > kCmdPrjActionProperties) return false;
        if (ui) return ui->IsProbe();
        CZIVDoc* doc = ZivDocument();
        sent.push_back({id, doc->selectedResource, doc->selectedAction});
        // Only Open does work beyond being recorded: it passes the selected resource to
        // OpenWithAssociatedProgram, whose started program the File menu test then finds through
        // its record file.
        if (id == kCmdPrjFileOpen) OpenWithAssociatedProgram(doc->selectedResource);
        return true;
    }
    std::vector<Sent> sent;
};

class ProjectTreePage : public doc_test::DocTest {
protected:
    // Two archives are packed into the program folder. The main script rizodo.skr in rizodo.kva
    // includes lib.skr and names door.mdl. The level itself names only rizodo.skr and crate.mdl,
    // so lib.skr, door.mdl and the close_door action can reach the tree only through that script.
    void SetUp() override {
        doc_test::DocTest::SetUp();
        CreateSharedImageLists();
        fs::create_directories(program);
        fs::create_directories(levels);
        resource_test::PackArchive((program / "ZIVS.DAT").string(), {{"light.gem", "shape"}}, false);
        resource_test::PackArchive(
            (program / "rizodo.kva").string(),
            {{"rizodo.skr", "INCLUDE <lib.skr>;\nACTION open_door {\n  model = <door.mdl>;\n}\n"},
             {"lib.skr", "ACTION close_door {\n}\n"},
             {"door.mdl", "x"}},
            true);
        // The program folder becomes both the working directory and the settings' program folder
        // before the resource folders are initialised.
        ASSERT_EQ(chdir(program.c_str()), 0);
        CopySettingsText(theSettings.folders.programFolder, program.c_str());
        ASSERT_TRUE(InitResourceFolders());
        // The add callback records the page name and parents, sizes and shows the page inside the
        // bar. The remove callback records "removed". Together they give the sequence `pages`
        // holds, such as {"Resources", "removed"} after a load and a close. Commands from the
        // page's menus go to `route`.
        InstallProjectTreePage({&bar,
                                [this](QWidget* page, const char* name) {
                                    pages.push_back(name);
                                    page->setParent(&bar);
                                    page->setGeometry(0, 0, 300, 400);
                                    page->show();
                                },
                                [this](QWidget*) { pages.push_back("removed"); }, &route});
        bar.resize(300, 400);
        bar.show();
    }
    void TearDown() override {
        // The page is removed before the document fixture is torn down, and the resource folders
        // are cleared last.
        RemoveProjectTreePage();
        doc_test::DocTest::TearDown();
        ClearResourceFolders();
    }

    // Loads the level as the framework does and builds the page as the
    // project bar's pages are made after a load.
    CZIVDoc* Open(const std::string& script) {
        // The level is written anew on each call, so each test chooses the script name it carries.
        testing_support::WriteText((levels / "town.lvx").string(), LevelNaming(script));
        auto* doc = new CZIVDoc;
        std::string path = (levels / "town.lvx").string();
        // A level that fails to open is deleted here and yields nullptr, which each test asserts
        // against.
        if (!doc->OnOpenDocument(path)) {
            delete doc;
            return nullptr;
        }
        doc->CompleteLoad();
        // Adding town.wad makes it the document's first WAD, so its item in "wad files" has key 0
        // and userData doc->wads[0].
        doc->FindOrAddWadEntry("town.wad");
        doc->BuildProjectTree(true);
        return doc;
    }

    // The tree as lines: indent, text, image, key; "+" for a group.
    static void Dump(const QTreeWidgetItem* item, int depth, Lines& out) {
        const TreeItemRecord* record = CItemTreeCtrl::RecordOf(item);
        out.push_back(std::string(size_t(depth) * 2, ' ') + item->text(0).toStdString() + " " +
                      std::to_string(record->baseImage) + (record->group ? "+" : " ") +
                      std::to_string(record->key));
        for (int i = 0; i < item->childCount(); ++i) Dump(item->child(i), depth + 1, out);
    }
    Lines Tree() const {
        Lines out;
        CItemTreeCtrl* tree = GetProjectTree();
        // With no tree (after the level is closed) the result is empty rather than a failure.
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) Dump(tree->topLevelItem(i), 0, out);
        return out;
    }
    std::string Key(const char* name) const {
        return std::to_string(ZivDocument()->resources.FindResource(name)->id);
    }

    // The item of the text under the group's text, made visible.
    QTreeWidgetItem* Item(const char* group, const char* text) {
        CItemTreeCtrl* tree = GetProjectTree();
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : found) {
            if (item->parent() && item->parent()->text(0) == group) {
                for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
                tree->scrollToItem(item);
                testing_support::PumpEvents();
                return item;
            }
        }
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }
    QPoint Label(QTreeWidgetItem* item) const { return GetProjectTree()->ItemLabelRect(item).center(); }

    // Right-clicks the item; the menu is answered with the command (or
    // dismissed with 0) after its states were noted.
    std::vector<bool> RightClick(QTreeWidgetItem* item, int answer) {
        std::vector<bool> enabled;
        plat::ScopedPopupMenuAnswerer answerer([&](const plat::PopupMenuRequest& request) {
            for (const plat::MenuItem& entry : request.menu()->Items()) enabled.push_back(entry.enabled);
            return answer ? answer : -1;
        });
        testing_support::MouseClick(GetProjectTree()->viewport(), Label(item), Qt::RightButton);
        testing_support::PumpEvents();
        return enabled;
    }

    fs::path program = dir.path() / "prog";
    // The levels folder name contains a space, which the quoted command line must keep as one
    // argument.
    fs::path levels = dir.path() / "my levels";
    QWidget bar;
    MenuRoute route;
    Lines pages;
};

TEST_F(ProjectTreePage, GroupsAndNodesOfAProject) {
    CZIVDoc* doc = Open("rizodo.skr");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(pages, (Lines{"Resources"}));
    ASSERT_NE(GetProjectTree(), nullptr);
    EXPECT_FALSE(GetProjectTree()->IsDragEnabled());
    // Twenty lines in all: the level's group with every file group (empty ones included), then
    // Resources with its Actions. Files reached only through the archive's script are listed
    // beside those the level names.
    EXPECT_EQ(Tree(), (Lines{
                          "town 1+0",
                          "  script files 0+0",
                          "    rizodo.skr 8 " + Key("rizodo.skr"),
                          "    lib.skr 8 " + Key("lib.skr"),
                          "  world files 0+0",
                          "  map files 0+0",
                          "  picture files 0+0",
                          "  wad files 0+0",
                          "    town.wad 8 0",
                          "  model file 0+0",
                          "    crate.mdl 8 " + Key("crate.mdl"),
                          "    door.mdl 8 " + Key("door.mdl"),
                          "  terrain files 0+0",
                          "  sound files 0+0",
                          "  level files 0+0",
                          "  misc 0+0",
                          "Resources 1+0",
                          "  Actions 0+0",
                          "    close_door 8 0",
                          "    open_door 8 1",
                      }));
    CItemTreeCtrl* tree = GetProjectTree();
    // After a build, both top-level groups and the groups below them start collapsed.
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(0)->child(0)->isExpanded()) << "collapsed with everything below";
    EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
    // An action item carries its CScriptAction as userData, and a WAD item carries the WAD object.
    EXPECT_EQ(CItemTreeCtrl::RecordOf(Item("Actions", "open_door"))->userData,
              doc->scripts.FindAction("open_door"));
    EXPECT_EQ(CItemTreeCtrl::RecordOf(Item("wad files", "town.wad"))->userData, doc->wads[0].get());

    // Built again: the same tree, not a second one.
    doc->BuildProjectTree(false);
    // Rebuilding with false keeps the same 20 lines and does not ask the bar for a second page.
    EXPECT_EQ(Tree().size(), 20u);
    EXPECT_EQ(pages.size(), 1u);

    // Closing the level takes the page down before the entries go.
    doc->OnCloseDocument();
    EXPECT_EQ(GetProjectTree(), nullptr);
    EXPECT_EQ(pages, (Lines{"Resources", "removed"}));
}

TEST_F(ProjectTreePage, ALevelWithoutScriptsHasNoActions) {
    ASSERT_NE(Open("ndef"), nullptr);
    const Lines tree = Tree();
    ASSERT_FALSE(tree.empty());
    // With this script name, Resources is the last line and has no Actions group beneath it.
    EXPECT_EQ(tree.back(), "Resources 1+0");
    EXPECT_EQ(std::count(tree.begin(), tree.end(), "  script files 0+0"), 1) << "every group is there";
}

TEST_F(ProjectTreePage, ItemsFollowTheResourceList) {
    CZIVDoc* doc = Open("rizodo.skr");
    ASSERT_NE(doc, nullptr);
    const Lines before = Tree();
    CResourceEntry* barrel = doc->AddResource("barrel.mdl");
    doc->AddResource("BARREL.MDL");
    doc->AddResource("notes.txt");
    Lines after = before;
    // In the 20 lines before, index 12 is door.mdl, so barrel.mdl is placed between crate.mdl and
    // door.mdl. BARREL.MDL adds no item of its own. After that insert, end()-4 is "Resources 1+0",
    // which puts notes.txt as the last child of misc.
    after.insert(after.begin() + 12, "    barrel.mdl 8 " + Key("barrel.mdl"));
    after.insert(after.end() - 4, "    notes.txt 8 " + Key("notes.txt"));
    EXPECT_EQ(Tree(), after) << "one item each, the unknown extension under misc";

    // The last release removes exactly its item.
    doc->ReleaseResource(barrel);
    EXPECT_EQ(Tree(), after);
    doc->ReleaseResource(barrel);
    doc->ReleaseResourceByName("notes.txt");
    EXPECT_EQ(Tree(), before);

    // In the WAD group an entry's key may equal a WAD's index: the entry's
    // own item goes.
    CResourceEntry stray("stray.wad");
    stray.kind = kResourceWad;
    stray.id = 0;
    doc->AddResourceTreeItem(&stray);
    doc->RemoveResourceTreeItem(&stray);
    EXPECT_EQ(Tree(), before);
}

TEST_F(ProjectTreePage, DoubleClickingAScriptStartsItsProgramWithThePath) {
    testing_support::ScopedEnv env;
    env.Set("ZIV_RECORD_ARGS", (dir.path() / "%n.rec").string());
    ProgramCommand editor;
    CopySettingsText(editor.program, testing_support::StandInProgram().c_str());
    // Quoting %1 keeps a path in "my levels" as a single argument. The association sends *.skr
    // files to program command 0.
    CopySettingsText(editor.command, "\"%1\"");
    FileTypeRow scripts;
    CopySettingsText(scripts.pattern, "*.skr");
    scripts.mode = kOpenUserProgram;
    scripts.program = 0;
    SetProgramAssociations(&scripts, 1, &editor, 1);

    CZIVDoc* doc = Open("rizodo.skr");
    ASSERT_NE(doc, nullptr);
    // notes.skr exists on disk in the levels folder, unlike rizodo.skr, which lies only in the
    // archive.
    testing_support::WriteText((levels / "notes.skr").string(), "ACTION n {}\n");
    doc->AddResource("notes.skr");

    // The main script lies in the game's archive: nothing to open.
    testing_support::MouseDoubleClick(GetProjectTree()->viewport(),
                                      Label(Item("script files", "rizodo.skr")));
    testing_support::MouseDoubleClick(GetProjectTree()->viewport(), Label(Item("script files", "notes.skr")));
    testing_support::PumpEvents();

    const std::string record = (dir.path() / "record_args.rec").string();
    testing_support::RecordedRun run;
    // The record file is polled up to 500 times, 10 ms apart, about 5 s in all, until it can be
    // read.
    for (int i = 0; i < 500 && !testing_support::ReadRecordedRun(record, &run); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(run.args, (Lines{testing_support::StandInProgram(), (levels / "notes.skr").string()}));
    // Only one program was started.
    fs::remove(record);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(ProjectTreePage, FileMenuGreysOpenForArchiveFilesAndActsOnTheSelection) {
    CZIVDoc* doc = Open("rizodo.skr");
    ASSERT_NE(doc, nullptr);
    testing_support::WriteText((levels / "notes.skr").string(), "ACTION n {}\n");
    CResourceEntry* notes = doc->AddResource("notes.skr");
    CResourceEntry* main = doc->resources.FindResource("rizodo.skr");

    // The entries are Open then Properties. Open is greyed for the archive's script and for
    // crate.mdl, which is not on disk, but enabled for notes.skr. Only the first menu was answered
    // with a command, so one command was sent.
    EXPECT_EQ(RightClick(Item("script files", "rizodo.skr"), kCmdPrjFileProperties),
              (std::vector<bool>{false, true}));
    EXPECT_EQ(RightClick(Item("script files", "notes.skr"), 0), (std::vector<bool>{true, true}));
    EXPECT_EQ(RightClick(Item("model file", "crate.mdl"), 0), (std::vector<bool>{false, true}))
        << "not found";
    ASSERT_EQ(route.sent.size(), 1u);
    EXPECT_EQ(route.sent[0].id, kCmdPrjFileProperties);
    EXPECT_EQ(route.sent[0].resource, main);
    // The selection stays for the command the user picks.
    EXPECT_EQ(doc->selectedResource, doc->resources.FindResource("crate.mdl"));

    // "Open" opens the selected file as a double-click does.
    testing_support::ScopedEnv env;
    env.Set("ZIV_RECORD_ARGS", (dir.path() / "open.rec").string());
    // The program of the first file type's command is pointed at the recording program so the run
    // started by Open can be read back.
    CopySettingsText(gProgramCommands[size_t(gFileTypes[0].program)].program,
                     testing_support::StandInProgram().c_str());
    RightClick(Item("script files", "notes.skr"), kCmdPrjFileOpen);
    ASSERT_EQ(route.sent.size(), 2u);
    EXPECT_EQ(route.sent[1].resource, notes);
    testing_support::RecordedRun run;
    for (int i = 0; i < 500 && !testing_support::ReadRecordedRun((dir.path() / "open.rec").string(), &run);
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(run.args, (Lines{testing_support::StandInProgram(), (levels / "notes.skr").string()}));

    // The selected entry goes with its last reference.
    doc->ReleaseResource(notes);
    // Releasing the last reference to the selected entry also clears the document's selected
    // resource.
    EXPECT_EQ(doc->selectedResource, nullptr);
}

TEST_F(ProjectTreePage, ActionMenuAndDoubleClickShowTheSource) {
    CZIVDoc* doc = Open("rizodo.skr");
    ASSERT_NE(doc, nullptr);
    CScriptAction* open = doc->scripts.FindAction("open_door");
    CScriptAction* bare = doc->scripts.AddAction("bare");  // no source
    // The tree is rebuilt so the newly added action gets an item.
    doc->BuildProjectTree(false);

    EXPECT_EQ(RightClick(Item("Actions", "open_door"), kCmdPrjActionProperties),
              (std::vector<bool>{true, false}))
        << "Properties is always greyed and cannot be chosen";
    EXPECT_EQ(doc->selectedAction, open);
    EXPECT_EQ(RightClick(Item("Actions", "bare"), 0), (std::vector<bool>{false, false}));
    EXPECT_EQ(doc->selectedAction, bare);
    EXPECT_TRUE(route.sent.empty());
    RightClick(Item("Actions", "open_door"), kCmdPrjActionSource);
    // A double-click on an action sends the same Source command as the menu does, with that action
    // selected.
    testing_support::MouseDoubleClick(GetProjectTree()->viewport(), Label(Item("Actions", "close_door")));
    testing_support::PumpEvents();
    ASSERT_EQ(route.sent.size(), 2u);
    EXPECT_EQ(route.sent[0].id, kCmdPrjActionSource);
    EXPECT_EQ(route.sent[0].action, open);
    EXPECT_EQ(route.sent[1].id, kCmdPrjActionSource);
    EXPECT_EQ(route.sent[1].action, doc->scripts.FindAction("close_door"));
}

TEST_F(ProjectTreePage, CallbacksNeedADocumentAndData) {
    TreeItemRecord empty;
    int dummy = 0;
    TreeItemRecord data;
    data.userData = &dummy;
    // Before any level is open, both callbacks return 0 even for a record that carries data.
    EXPECT_EQ(ResourceItemCallback(kTreeItemDoubleClicked, &data, {}), 0) << "no document";
    EXPECT_EQ(ActionItemCallback(kTreeItemDoubleClicked, &data, {}), 0);
    ASSERT_NE(Open("ndef"), nullptr);
    // With a document, a record without userData, or no record at all, also gives 0.
    EXPECT_EQ(ResourceItemCallback(kTreeItemRightClicked, &empty, {}), 0);
    EXPECT_EQ(ActionItemCallback(kTreeItemRightClicked, &empty, {}), 0);
    EXPECT_EQ(ResourceItemCallback(kTreeItemRightClicked, nullptr, {}), 0);
}

}  // namespace
