// The names a level is saved and opened under: a name typed or picked to
// write is exact (a level whose name differs only in case is another level),
// a link is written through, a name without extension is saved as a level
// source, and what killed saves of the side file left goes at the next open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/files/level_file_test.h"
#include "tests/support/ended_process.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using doc_test::BoxRecorder;
using testing_support::ReadText;
using testing_support::WriteText;

class SavePathsTest : public files_test::LevelFileTest {
protected:
    static CZIVDoc* NewLevel() {
        auto* doc = new CZIVDoc;
        EXPECT_TRUE(doc->OnNewDocument());
        doc->CompleteLoad();
        AddCube(doc);
        return doc;
    }
    static void AddCube(CZIVDoc* doc) {
        doc->AddCube(CVec3(128.0f * float(gLevelState.root->GetChildCount()), 0, 0), CVec3(), 0);
    }
};

// The file dialog answers with the name given; what the dialog was asked
// lands in request.
struct SaveAsAnswer {
    explicit SaveAsAnswer(std::string name)
        : scope([this, name](const plat::FileDialogRequest& r) {
              request = r;
              return std::vector<std::string>{name};
          }) {}
    plat::FileDialogRequest request;
    plat::ScopedFileDialogAnswerer scope;
};

// Save As "Castle.lvx" beside another level "castle.lvx" writes Castle.lvx:
// castle.lvx, its side file and backup stay, nothing is asked about a file
// that is not replaced, and the title shows the typed name. The other level,
// open under a name in another case, is saved under its own name.
TEST_F(SavePathsTest, SaveAsANameInAnotherCaseWritesThatNameAndLeavesTheOtherLevel) {
    const std::string cube = CubeLevelText();
    // Cut short, the level that is open lost objects: saving over its own
    // file would ask first.
    const std::string cut = cube.substr(0, cube.size() / 2);
    WriteText(dir.file("castle.lvx"), cut);
    WriteText(dir.file("castle.ziv"), "other side file");
    CZIVDoc* doc = Open(dir.file("castle.lvx"));
    ASSERT_EQ(gLevelState.root->GetChildCount(), 0);
    AddCube(doc);
    {
        SaveAsAnswer answer(dir.file("Castle.lvx"));
        BoxRecorder boxes;
        EXPECT_TRUE(doc->DoSave(nullptr));
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    }
    EXPECT_EQ(doc->GetTitle(), "Castle.lvx");
    EXPECT_EQ(ReadText(dir.file("castle.lvx")), cut);
    EXPECT_EQ(ReadText(dir.file("castle.ziv")), "other side file");
    EXPECT_NE(ReadText(dir.file("Castle.lvx")).find("object"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("Castle.ziv")));
    AddCube(doc);
    {
        BoxRecorder boxes;
        EXPECT_TRUE(doc->DoFileSave());
        EXPECT_TRUE(boxes.texts.empty());
    }
    EXPECT_TRUE(fs::exists(dir.file("Castle.bak")));
    EXPECT_FALSE(fs::exists(dir.file("castle.bak")));
    EXPECT_EQ(ReadText(dir.file("castle.lvx")), cut);
    doc->OnCloseDocument();

    for (const char* name : {"Castle.lvx", "Castle.ziv", "Castle.bak"}) fs::remove(dir.file(name));
    WriteText(dir.file("castle.lvx"), cube);
    doc = Open(dir.file("CASTLE.LVX"));
    EXPECT_EQ(doc->GetTitle(), "castle.lvx");
    AddCube(doc);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(fs::exists(dir.file("CASTLE.LVX")));
    EXPECT_EQ(ReadText(dir.file("castle.bak")), cube);
    EXPECT_NE(ReadText(dir.file("castle.lvx")), cube);
}

// A level opened through a symbolic link is saved into the file the link
// points to, its backup beside that file; the link, and the side file's
// link, stay links, and the next save asks nothing.
TEST_F(SavePathsTest, SavingALevelOpenedThroughALinkWritesTheFileItPointsTo) {
    const std::string cube = CubeLevelText();
    fs::create_directories(dir.file("shared"));
    fs::create_directories(dir.file("work"));
    WriteText(dir.file("shared/castle.lvx"), cube);
    WriteText(dir.file("shared/castle.ziv"), "");
    fs::create_symlink("../shared/castle.lvx", dir.file("work/level.lvx"));
    fs::create_symlink("../shared/castle.ziv", dir.file("work/level.ziv"));
    CZIVDoc* doc = Open(dir.file("work/level.lvx"));
    EXPECT_EQ(doc->GetTitle(), "level.lvx");
    for (int save = 0; save < 2; ++save) {
        AddCube(doc);
        BoxRecorder boxes;
        EXPECT_TRUE(doc->DoFileSave());
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("work/level.lvx")));
    EXPECT_TRUE(fs::is_symlink(dir.file("work/level.ziv")));
    EXPECT_NE(ReadText(dir.file("shared/castle.lvx")), cube);
    EXPECT_NE(ReadText(dir.file("shared/castle.bak")), cube) << "the second save's backup is the first save";
    EXPECT_NE(ReadText(dir.file("shared/castle.ziv")), "");
    EXPECT_FALSE(fs::exists(dir.file("work/level.bak")));
    doc->OnCloseDocument();
}

// castle.LVX beside castle.lvx: the side file of each is its own, read at
// open and written at save and close, named in the case of its level's
// extension; castle.lvx's saved view never reaches castle.LVX.
TEST_F(SavePathsTest, LevelsDifferingInTheCaseOfTheirExtensionKeepTheirOwnSideFiles) {
    const std::string cube = CubeLevelText();
    const std::string castleSide =
        "vlist {\r\n\t\"Castle\" {\r\n\t\t1:1 (10 -10 64) (1 2 3) (0 0 1) 1.5 (110 -50) (7 8) [2048]\r\n"
        "\t}\r\n}\r\n";
    WriteText(dir.file("castle.lvx"), cube);
    WriteText(dir.file("castle.ziv"), castleSide);
    WriteText(dir.file("castle.LVX"), cube);
    CZIVDoc* doc = Open(dir.file("castle.LVX"));
    EXPECT_TRUE(doc->savedViews.empty()) << "castle.lvx's side file was read";
    AddCube(doc);
    EXPECT_TRUE(doc->DoFileSave());
    doc->OnCloseDocument();
    EXPECT_EQ(ReadText(dir.file("castle.ziv")), castleSide);
    EXPECT_TRUE(fs::exists(dir.file("castle.ZIV")));
    EXPECT_EQ(ReadText(dir.file("castle.BAK")), cube);
    EXPECT_FALSE(fs::exists(dir.file("castle.bak")));

    doc = Open(dir.file("castle.lvx"));
    ASSERT_EQ(doc->savedViews.size(), 1u);
    EXPECT_STREQ(doc->savedViews[0].name, "Castle");
    doc->OnCloseDocument();
    // A level whose side file was written where names have no case finds
    // it under the other case.
    fs::remove(dir.file("castle.lvx"));
    fs::remove(dir.file("castle.ZIV"));
    doc = Open(dir.file("castle.LVX"));
    EXPECT_EQ(doc->savedViews.size(), 1u);
    doc->OnCloseDocument();
}

// The level opened from the export beside its level source neither reads
// nor writes the level source's side file.
TEST_F(SavePathsTest, ALevelOpenedFromItsExportLeavesTheLevelSourcesSideFileAlone) {
    WriteText(dir.file("castle.lvx"), CubeLevelText());
    WriteText(
        dir.file("castle.ziv"),
        "vlist {\r\n\t\"Castle\" {\r\n\t\t1:1 (10 -10 64) (1 2 3) (0 0 1) 1.5 (110 -50) (7 8) [2048]\r\n"
        "\t}\r\n}\r\n");
    CZIVDoc* doc = Open(dir.file("castle.lvx"));
    ASSERT_EQ(doc->savedViews.size(), 1u);
    EXPECT_TRUE(doc->OnSaveDocument(dir.file("castle.$$M").c_str()));
    doc->OnCloseDocument();
    const std::string side = ReadText(dir.file("castle.ziv"));

    doc = Open(dir.file("castle.$$M"));
    EXPECT_TRUE(doc->savedViews.empty());
    doc->OnCloseDocument();
    EXPECT_EQ(ReadText(dir.file("castle.ziv")), side);
}

// Save As onto links that lead round in a loop is refused and says why;
// the links stay links and the level keeps its name.
TEST_F(SavePathsTest, SaveAsOntoALinkLoopIsToldAndChangesNothing) {
    CZIVDoc* doc = NewLevel();
    fs::create_symlink("loop2.lvx", dir.file("loop.lvx"));
    fs::create_symlink("loop.lvx", dir.file("loop2.lvx"));
    {
        SaveAsAnswer answer(dir.file("loop.lvx"));
        BoxRecorder boxes;
        EXPECT_FALSE(doc->DoSave(nullptr));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(std::strerror(ELOOP)), std::string::npos) << boxes.texts[0];
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("loop.lvx")));
    EXPECT_TRUE(fs::is_symlink(dir.file("loop2.lvx")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("loop.bak"))));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), "");
    doc->OnCloseDocument();
}

// A level saved as "mylevel" is a level source named "mylevel.lvx"; a file
// without extension does not open, and says so.
TEST_F(SavePathsTest, ANameWithoutExtensionIsSavedAsALevelAndOneThatDoesNotOpenSaysSo) {
    CZIVDoc* doc = NewLevel();
    {
        SaveAsAnswer answer(dir.file("mylevel"));
        EXPECT_TRUE(doc->DoSave(nullptr));
        EXPECT_EQ(answer.request.defaultExtension, "lvx");
    }
    EXPECT_EQ(doc->GetTitle(), "mylevel.lvx");
    EXPECT_FALSE(fs::exists(dir.file("mylevel")));
    const std::string saved = ReadText(dir.file("mylevel.lvx"));
    EXPECT_EQ(saved.rfind("// LVX2", 0), 0u);
    doc->OnCloseDocument();

    WriteText(dir.file("mylevel"), saved);
    BoxRecorder boxes;
    auto* failed = new CZIVDoc;
    std::string name = dir.file("mylevel");
    EXPECT_FALSE(failed->OnOpenDocument(name));
    delete failed;
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], dir.file("mylevel") + "\nFailed to open document.");
}

// What a save killed while it put the side file in place left goes when the
// level is opened; what another editor is writing stays.
TEST_F(SavePathsTest, OpeningALevelRemovesWhatKilledSavesOfItsSideFileLeft) {
    WriteText(dir.file("room.lvx"), CubeLevelText());
    const std::string killed =
        dir.file("room.ziv.~") + std::to_string(testing_support::EndedProcessId()) + "-1";
    const std::string writing = dir.file("room.ziv.~") + std::to_string(getppid()) + "-2";
    WriteText(killed, "half a side file");
    WriteText(writing, "half a side file");
    Open(dir.file("room.lvx"))->OnCloseDocument();
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(writing)) << "another editor is still writing it";
}

// A message box that names a file shows the name as the file system spells
// it (UTF-8).
TEST_F(SavePathsTest, MessagesShowFileNamesDecodedAsUtf8) {
    const std::string name = dir.file(
        "Gr\xC3\xB6\xC3\x9F"
        "e Halle \xC3\xB1.lvx");
    QString shown;
    plat::ScopedMessageBoxAnswerer boxes([&](const plat::MessageBoxRequest& r) {
        shown = r.text;
        return plat::IDOK;
    });
    auto* doc = new CZIVDoc;
    std::string path = name;
    EXPECT_FALSE(doc->OnOpenDocument(path));
    delete doc;
    EXPECT_EQ(shown, QString::fromUtf8(name.c_str()) + "\nFailed to open document.");
}

}  // namespace
