// The document: its construction and close, the save-modified rule with the
// side file, Save and Save As.

#include "editor/document/ziv_doc.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_mode.h"
#include "level/editing/level_tree_state.h"
#include "level/entities/entity_shapes.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using doc_test::BoxRecorder;

// Each test runs in DocTest's temporary folder dir, which NewLevel's checks show is the current
// folder.
class ZivDocTest : public doc_test::DocTest {
protected:
    // A new level, as New makes it; with a path, it has that name (as after
    // an open or a Save As).
    CZIVDoc* NewLevel(const std::string& path = "") {
        // Builds the document the way New does: it sets the title, creates the level and completes
        // the load. A given path becomes both the level path and the document's path name, but no
        // file is written.
        auto* doc = new CZIVDoc;
        doc->SetTitle(kUntitledLevelName);
        // Uses EXPECT rather than ASSERT, because an ASSERT cannot return from a helper with a
        // value. A failure is recorded and the document is still returned.
        EXPECT_TRUE(doc->OnNewDocument());
        doc->CompleteLoad();
        if (!path.empty()) {
            doc->SetLevelPath(path.c_str());
            doc->SetPathName(path.c_str(), false);
        }
        return doc;
    }
    // Lists the names of the .ziv side files anywhere under dir.
    std::vector<std::string> SideFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().extension() == ".ziv") found.push_back(entry.path().filename().string());
        return found;
    }
};

TEST_F(ZivDocTest, ConstructionStartsWithTheBaseCommandsAndNoLevel) {
    // A state left from a previous level, which construction must clear.
    gSettings.viewState.viewStates[3].viewKind = 8;
    SetToolMode(nullptr, 0);
    CZIVDoc doc;
    // Construction registers the document as theDocument.
    EXPECT_EQ(theDocument, &doc);
    EXPECT_EQ(doc.treeState, nullptr);
    EXPECT_EQ(doc.levelReady, 0);
    EXPECT_EQ(doc.GetLevelPath(), nullptr);
    EXPECT_EQ(gSettings.viewState.viewStates[3].viewKind, 0)
        << "the previous level's view states are forgotten";
    EXPECT_EQ(gLastMode, &gDefaultMode);
    // Every command from 4 up is the null command except 99.
    for (int i = 4; i < kCommandCount; ++i)
        EXPECT_EQ(CommandTable[size_t(i)] == &NullCommand, i != 99) << i << " (only Tutorial)";
    EXPECT_EQ(CommandTable[3]->query(CommandTable[3]), 0) << "Save needs a level";
}

TEST_F(ZivDocTest, ANewLevelIsReadyAndUntitled) {
    CZIVDoc* doc = NewLevel();
    ASSERT_NE(gLevelState.root, nullptr);
    EXPECT_EQ(doc->levelReady, 1);
    EXPECT_EQ(doc->GetLevelPath(), nullptr) << "an empty path gives no level path";
    // The untitled name is given the .lvx extension.
    EXPECT_EQ(doc->GetTitle(), "untitled.lvx");
    EXPECT_STREQ(doc->GetPaletteFileName(), "palette.pcx");
    EXPECT_EQ(doc->IsModified(), 0);
    EXPECT_EQ(CommandTable[3]->query(CommandTable[3]), 1);
    EXPECT_EQ(fs::current_path(), dir.path()) << "the work folder is the current folder";
}

TEST_F(ZivDocTest, CloseFreesTheLevelAndForgetsTheDocument) {
    CZIVDoc* doc = NewLevel(dir.file("room.lvx"));
    // OnCloseDocument frees the level, the current group and the commands, and clears theDocument.
    doc->OnCloseDocument();
    EXPECT_EQ(theDocument, nullptr);
    EXPECT_EQ(gLevelState.root, nullptr);
    EXPECT_EQ(gLevelState.currentGroup, nullptr);
    EXPECT_EQ(CommandTable[3]->query(CommandTable[3]), 0);
    for (int i = 4; i < kCommandCount; ++i)
        EXPECT_EQ(CommandTable[size_t(i)] == &NullCommand, i != 99) << i << " (only Tutorial)";
    EXPECT_TRUE(SideFiles().empty()) << "the close itself writes nothing; SaveModified does";
}

// Which closes write the side file, save the level or stop the close.
TEST_F(ZivDocTest, TheCloseRules) {
    // In this table, a level named UNTITLED.lvx behaves like one that never had a name: no
    // question and no side file. A named level writes room.ziv on every close that goes ahead.
    // Only a Cancel or a failed save refuses the close. The failed save targets a folder that does
    // not exist.
    struct Case {
        const char* name;
        const char* file;  // "" for a level that never had a name
        bool modified;
        bool ask;
        int answer;  // to the question, when asked
        bool closes;
        bool asked;
        bool levelWritten;
        bool sideFile;
    } cases[] = {
        {"untitled", "", true, false, 0, true, false, false, false},
        {"UNTITLED.lvx", "UNTITLED.lvx", false, true, 0, true, false, false, false},
        {"named, unmodified", "room.lvx", false, true, 0, true, false, false, true},
        {"modified, question off", "room.lvx", true, false, 0, true, false, false, true},
        {"modified, No", "room.lvx", true, true, plat::IDNO, true, true, false, true},
        {"modified, Yes", "room.lvx", true, true, plat::IDYES, true, true, true, true},
        {"modified, Cancel", "room.lvx", true, true, plat::IDCANCEL, false, true, false, false},
        {"modified, failed save", "gone/room.lvx", true, true, plat::IDYES, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty file leaves the level untitled, as NewLevel does without a path.
        const std::string path = *c.file ? dir.file(c.file) : "";
        CZIVDoc* doc = NewLevel(path);
        if (c.modified) doc->SetModifiedFlag(1);
        gSettings.general.unsavedQuery = c.ask ? 1 : 0;
        // Answers the question with c.answer and records each text shown.
        BoxRecorder boxes({c.answer});
        EXPECT_EQ(doc->SaveModified(), c.closes);
        EXPECT_EQ(!boxes.texts.empty(), c.asked);
        if (c.asked) {
            // The question names the file by its name alone, without the folder.
            EXPECT_EQ(boxes.texts[0], "Save changes to " + fs::path(c.file).filename().string() + "?");
        }
        EXPECT_EQ(!path.empty() && fs::exists(path), c.levelWritten);
        EXPECT_EQ(!SideFiles().empty(), c.sideFile) << testing::PrintToString(SideFiles());
        if (c.sideFile) {
            EXPECT_EQ(SideFiles(), std::vector<std::string>{"room.ziv"});
        }
        if (c.closes) doc->OnCloseDocument();
        // A refused close keeps the modified flag. The document is closed here anyway so the next
        // case starts fresh.
        if (!c.closes) {
            EXPECT_EQ(theDocument, doc) << "a refused close keeps the level";
            EXPECT_EQ(doc->IsModified(), 1);
            doc->OnCloseDocument();
        }
        // Empties the folder between cases, so the file checks see only this case's output.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    }
}

TEST_F(ZivDocTest, SaveAsAsksForANameProposingUntitled) {
    CZIVDoc* doc = NewLevel();
    std::vector<plat::FileDialogRequest> asked;
    std::vector<std::string> answer;
    plat::ScopedFileDialogAnswerer answerer([&](const plat::FileDialogRequest& r) {
        asked.push_back(r);
        return answer;
    });
    // The hook lambda captures nothing, so the list is static to be reachable from it.
    static std::vector<std::string> recent;
    recent.clear();
    AppHooks.addToRecentFileList = [](const char* path) { recent.push_back(path); };

    // An empty answer cancels the dialog, so the untitled level is neither saved nor renamed.
    EXPECT_FALSE(doc->DoFileSave()) << "cancelled";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].fileName, "untitled.lvx");
    EXPECT_EQ(asked[0].filter, "Level Files (*.lvx *.$$m)|*.lvx;*.$$m||");
    EXPECT_EQ(fs::directory_iterator(dir.path()), fs::directory_iterator()) << "nothing written";

    answer = {dir.file("hall.lvx")};
    doc->SetModifiedFlag(1);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(fs::exists(dir.file("hall.lvx")));
    EXPECT_EQ(doc->IsModified(), 0);
    EXPECT_EQ(doc->GetPathName(), dir.file("hall.lvx"));
    ASSERT_NE(doc->GetLevelPath(), nullptr);
    EXPECT_STREQ(doc->GetLevelPath()->GetFullPath(), dir.file("hall.lvx").c_str());
    EXPECT_EQ(doc->GetTitle(), "hall.lvx");
    EXPECT_EQ(recent, std::vector<std::string>{dir.file("hall.lvx")}) << "a new name joins the recent files";

    // Save now writes a change to the name without asking; the old file
    // becomes the backup.
    doc->AddCube(CVec3(), CVec3(), 0);
    EXPECT_TRUE(doc->DoFileSave());
    // The count stays at two: once the level has a name, Save asks for nothing.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(fs::exists(dir.file("hall.bak")));
    // Save As proposes the level's own name.
    answer = {};
    // DoSave with null is Save As. It asks again, proposing the current name, and the empty answer
    // cancels.
    EXPECT_FALSE(doc->DoSave(nullptr));
    EXPECT_EQ(asked.back().fileName, "hall.lvx");
}

TEST_F(ZivDocTest, AFailedSaveLeavesTheLevelModified) {
    CZIVDoc* doc = NewLevel(dir.file("room.lvx"));
    doc->SetModifiedFlag(1);
    // The .txt extension matches no level format, so nothing is written and the modified flag
    // stays.
    EXPECT_FALSE(doc->OnSaveDocument(dir.file("room.txt").c_str())) << "no level format has that extension";
    EXPECT_FALSE(fs::exists(dir.file("room.txt")));
    EXPECT_EQ(doc->IsModified(), 1);
    EXPECT_TRUE(doc->OnSaveDocument(dir.file("room.lvx").c_str()));
    EXPECT_EQ(doc->IsModified(), 0);
}

TEST_F(ZivDocTest, AnUntitledLevelTakesItsNameOnlyFromALevelSource) {
    CZIVDoc* doc = NewLevel();
    // The build export succeeds, but it does not name the level, so GetLevelPath stays null.
    EXPECT_TRUE(doc->OnSaveDocument(dir.file("hall.$$M").c_str())) << "the build export";
    EXPECT_TRUE(fs::exists(dir.file("hall.$$M")));
    EXPECT_EQ(doc->GetLevelPath(), nullptr);
    EXPECT_FALSE(doc->OnSaveDocument(dir.file("gone/hall.lvx").c_str()));
    EXPECT_EQ(doc->GetLevelPath(), nullptr) << "a failed save leaves it untitled";
    EXPECT_TRUE(doc->OnSaveDocument(dir.file("hall.lvx").c_str()));
    ASSERT_NE(doc->GetLevelPath(), nullptr);
    EXPECT_STREQ(doc->GetLevelPath()->GetFileName(), "hall.lvx");
    // The saved level file contains a line naming hall.$$w.
    EXPECT_NE(testing_support::ReadText(dir.file("hall.lvx")).find("\t<hall.$$w>\r\n"), std::string::npos)
        << "the file names its own build WAD";
}

TEST_F(ZivDocTest, CloseAndSaveArriveAsCommands) {
    CZIVDoc* doc = NewLevel(dir.file("room.lvx"));
    // A probe query for the Save command, answered through OnCmdMsg.
    plat::CmdUI probe(kCmdFileSave, true, plat::CmdUI::Kind::Probe);
    EXPECT_TRUE(doc->OnCmdMsg(kCmdFileSave, &probe));
    EXPECT_FALSE(doc->OnCmdMsg(57600, nullptr)) << "New is the application's";
    EXPECT_TRUE(doc->OnCmdMsg(kCmdFileSave, nullptr));
    EXPECT_TRUE(fs::exists(dir.file("room.lvx")));
    // The Close command runs the close rules, so the named level leaves room.ziv behind.
    EXPECT_TRUE(doc->OnCmdMsg(kCmdFileClose, nullptr));
    EXPECT_EQ(theDocument, nullptr);
    EXPECT_TRUE(fs::exists(dir.file("room.ziv")));
}

TEST_F(ZivDocTest, StartupSetsTheEntityShapeFlagAndShutdownFreesTheShapes) {
    // EditorStartup copies displayEntityShape into the display flags, once with the setting off
    // and once with it on.
    for (int shown : {0, 1}) {
        gSettings.general.displayEntityShape = shown;
        EditorStartup();
        EXPECT_EQ((gLevelState.displayFlags & kDisplayEntityShapes) != 0, shown == 1);
    }
    // Two zeroed vertices and one edge between them are enough to register a shape.
    const RenderVertex vertices[2] = {};
    const MeshEdge edge{{0, 1}};
    ASSERT_NE(CEntityShape::Register("light", 2, 1, vertices, &edge), nullptr);
    EXPECT_NE(CEntityShape::Find("light"), nullptr);
    // EditorShutdown frees the registered shapes, so the look-up fails afterwards.
    EditorShutdown();
    EXPECT_EQ(CEntityShape::Find("light"), nullptr);
}

TEST_F(ZivDocTest, WithoutAMainWindowNoDocumentIsActive) {
    CZIVDoc* doc = NewLevel();
    // With no activeDocument hook installed, GetActiveDocument returns null even though a document
    // exists.
    EXPECT_EQ(GetActiveDocument(), nullptr);
    // Static so the captureless hook lambda can reach it.
    static CZIVDoc* active = nullptr;
    active = doc;
    AppHooks.activeDocument = [] { return active; };
    EXPECT_EQ(GetActiveDocument(), doc);
}

TEST_F(ZivDocTest, MessageBoxesGoThroughTheOneFunction) {
    BoxRecorder boxes({plat::IDOK});
    // MessageBoxId shows the text of the string id, and each box goes through the same recorder.
    EXPECT_EQ(MessageBoxId(kStrLoadError), plat::IDOK);
    EXPECT_EQ(MessageBoxText("plain"), plat::IDOK);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Load error", "plain"}));
    EXPECT_EQ(ButtonMessageBox("no box here", kStrYes, 0, 0), 0) << "nobody runs the three-button box";
    // Every %1 in the format is replaced, not just the first.
    EXPECT_EQ(FormatMessageText("File not found '%1' (%1)", "x.lvx"), "File not found 'x.lvx' (x.lvx)");
}

}  // namespace
