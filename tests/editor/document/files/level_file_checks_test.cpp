// The level's file on disk: a level that lost objects when it was read, or a
// file changed on disk since it was read, is saved over only when the
// designer agrees, and the backup keeps the last good file; a failed save
// says what failed and where; opening a level removes what killed saves of
// it left.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "level/files/level_text_file.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "level/services/material_entry.h"
#include "level/services/view_state.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/files/level_file_test.h"
#include "tests/support/ended_process.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using doc_test::BoxRecorder;
using testing_support::ReadText;
using testing_support::WriteText;

class LevelFileChecksTest : public files_test::LevelFileTest {
protected:
    void TearDown() override {
        CLevelTextFile::SetStreamOpener(nullptr);
        files_test::LevelFileTest::TearDown();
    }

    std::string room() const { return dir.file("room.lvx"); }
    std::string backup() const { return dir.file("room.bak"); }

    static void AddCube(CZIVDoc* doc) { doc->AddCube(CVec3(128, 0, 0), CVec3(), 0); }
};

// A level source of objects nested one in the next, the root first and a
// box at the bottom: the reader refuses the 257th level.
std::string NestedLevelText(int objects) {
    std::string text = "// LVX2\n\nblocks 1\nentities 0\nobjects " + std::to_string(objects) +
                       "\n\nblock 0 {\n\tvertices 4\n\tfaces 4\n\t0 0 0   32 0 0   0 32 0   0 0 32\n"
                       "\t3  0 2 1\n\t3  0 1 3\n\t3  0 3 2\n\t3  1 2 3\n}\n\n";
    for (int i = 0; i < objects; ++i)
        text += "object " + std::to_string(i) + " {\n\t(0 0 0) (0 0 0) (1 1 1)\n\t" +
                (i + 1 < objects ? "object " + std::to_string(i + 1) : std::string("block 0")) + "\n}\n";
    return text;
}

// A level the reader could not read whole (a file cut short, answered
// "Yes"; one object nested too deep, answered "Cancel": an empty root)
// replaces its file only after a question that says how many objects the
// file held and how many the level has, at every save; the backup keeps the
// file it held before the first of them, until the level is saved under
// another name.
TEST_F(LevelFileChecksTest, ALevelThatLostObjectsIsSavedOverItsFileOnlyWhenTheDesignerAgrees) {
    const std::string whole = CubeLevelText();
    const struct {
        const char* name;
        std::string text;
        int objectsInFile;
        ButtonBoxRunner loadAnswer;
    } cases[] = {
        {"cut short, Yes", whole.substr(0, whole.size() / 2), 2,
         [](const char*, int, int, int) { return int(kStrYes); }},
        {"nested too deep, Cancel", NestedLevelText(259), 259,
         [](const char*, int, int, int) { return int(kStrCancel); }},
    };
    for (const auto& c : cases) {
        for (const bool olderBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (olderBackup ? ", with an older backup" : ", without a backup"));
            const std::string kept = olderBackup ? "older level" : c.text;
            WriteText(room(), c.text);
            if (olderBackup) WriteText(backup(), "older level");
            SetButtonBoxRunner(c.loadAnswer);
            CZIVDoc* doc = Open(room());
            ASSERT_EQ(gLevelState.root->GetChildCount(), 0) << "what could not be read was dropped";
            AddCube(doc);
            const std::string held =
                "held " + std::to_string(c.objectsInFile) + " objects when it was opened";
            {
                BoxRecorder boxes({plat::IDNO});
                EXPECT_FALSE(doc->DoFileSave());
                ASSERT_EQ(boxes.texts.size(), 1u);
                EXPECT_EQ(boxes.texts[0].find(room() + "\n" + held), 0u) << boxes.texts[0];
                EXPECT_NE(boxes.texts[0].find("the level here has 2."), std::string::npos) << boxes.texts[0];
            }
            EXPECT_EQ(ReadText(room()), c.text);
            EXPECT_EQ(fs::exists(backup()), olderBackup);
            {
                BoxRecorder boxes({plat::IDYES});
                EXPECT_TRUE(doc->DoFileSave());
                EXPECT_EQ(boxes.texts.size(), 1u);
            }
            const std::string firstSave = ReadText(room());
            EXPECT_NE(firstSave.find("objects 2"), std::string::npos);
            EXPECT_EQ(ReadText(backup()), kept)
                << "a backup is replaced only by a file read or written whole";

            // The next save asks again, and keeps the backup as it is.
            AddCube(doc);
            {
                BoxRecorder boxes({plat::IDNO, plat::IDYES});
                EXPECT_FALSE(doc->DoFileSave());
                EXPECT_EQ(ReadText(room()), firstSave);
                EXPECT_TRUE(doc->DoFileSave());
                ASSERT_EQ(boxes.texts.size(), 2u);
                EXPECT_NE(boxes.texts[1].find(held), std::string::npos) << boxes.texts[1];
                EXPECT_NE(boxes.texts[1].find("the level here has 3."), std::string::npos) << boxes.texts[1];
                EXPECT_NE(boxes.texts[1].find("Its backup " + backup() + " stays as it is."),
                          std::string::npos)
                    << boxes.texts[1];
            }
            EXPECT_NE(ReadText(room()).find("objects 3"), std::string::npos);
            EXPECT_EQ(ReadText(backup()), kept);

            // Saved under another name, the level is that file's: no
            // question, and backups as usual; the file not read whole and
            // its backup stay.
            const std::string roomNow = ReadText(room());
            {
                BoxRecorder boxes;
                EXPECT_TRUE(doc->DoSave(dir.file("other.lvx").c_str()));
                AddCube(doc);
                EXPECT_TRUE(doc->DoFileSave());
                EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
            }
            EXPECT_NE(ReadText(dir.file("other.bak")).find("objects 3"), std::string::npos);
            EXPECT_EQ(ReadText(room()), roomNow);
            EXPECT_EQ(ReadText(backup()), kept);
            doc->OnCloseDocument();
            for (const char* name : {"room.bak", "other.lvx", "other.bak", "other.ziv"})
                fs::remove(dir.file(name));
        }
    }
}

TEST_F(LevelFileChecksTest, SaveAsksBeforeReplacingAFileChangedOnDisk) {
    WriteText(room(), CubeLevelText());
    CZIVDoc* doc = Open(room());
    // Another editor saves its own version of the level meanwhile.
    const std::string theirs =
        "// LVX2\r\n\r\nblocks 0\r\nentities 0\r\nobjects 1\r\n\r\nobject 0 {\r\n}\r\n";
    WriteText(room(), theirs);
    fs::last_write_time(room(), fs::last_write_time(room()) + std::chrono::seconds(2));
    {
        BoxRecorder boxes({plat::IDNO});
        EXPECT_FALSE(doc->DoFileSave()) << "even without a change here";
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(room() + "\nwas changed on disk"), std::string::npos) << boxes.texts[0];
    }
    EXPECT_EQ(ReadText(room()), theirs);
    {
        BoxRecorder boxes({plat::IDYES});
        EXPECT_TRUE(doc->DoFileSave());
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    EXPECT_EQ(ReadText(backup()), theirs) << "with no backup yet, their file is kept as one";
    AddCube(doc);
    {
        BoxRecorder boxes;
        EXPECT_TRUE(doc->DoFileSave()) << "the file is as this editor wrote it";
        EXPECT_TRUE(boxes.texts.empty());
    }
}

TEST_F(LevelFileChecksTest, AFailedSaveSaysWhatFailedAndWhereAndKeepsTheFile) {
    const std::string level = CubeLevelText();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        CLevelTextFile::StreamOpener opener;
        const char* saveAs;  // the name Save As is answered with, or null for Save
        std::string where;   // relative to the test's folder
        const char* reason;
        const char* folder;  // a folder that must stay, or null
    } cases[] = {
        {"full disk", nullptr, [](const char*) { return std::fopen("/dev/full", "wb"); }, nullptr,
         "room.lvx.~test", "No space left on device", nullptr},
        {"backup name taken by a folder", [this] { fs::create_directories(dir.file("room.bak/old")); },
         nullptr, nullptr, "room.bak", "Is a directory", "room.bak/old"},
        {"level replaced by a folder",
         [this] {
             fs::remove(room());
             fs::create_directories(dir.file("room.lvx/inside"));
         },
         nullptr, nullptr, "room.lvx", "Is a directory", "room.lvx/inside"},
        {"read-only folder, Save As", [this] { fs::create_directories(dir.file("ro")); },
         [](const char*) -> FILE* {
             errno = EACCES;
             return nullptr;
         },
         "ro/hall.lvx", "ro/hall.lvx.~test", "Permission denied", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(room(), level);
        CZIVDoc* doc = Open(room());
        AddCube(doc);
        if (c.arrange) c.arrange();
        const std::string target = c.saveAs ? dir.file(c.saveAs) : room();
        plat::ScopedFileDialogAnswerer answerer(
            [&](const plat::FileDialogRequest&) { return std::vector<std::string>{target}; });
        CLevelTextFile::SetStreamOpener(c.opener);
        BoxRecorder boxes;
        EXPECT_FALSE(c.saveAs ? doc->DoSave(nullptr) : doc->DoFileSave());
        CLevelTextFile::SetStreamOpener(nullptr);
        ASSERT_EQ(boxes.texts.size(), 1u);
        const std::string& text = boxes.texts[0];
        EXPECT_EQ(text.rfind("Can't write: '" + target + "'\n", 0), 0u) << text;
        EXPECT_NE(text.find(dir.file(c.where) + ": " + c.reason), std::string::npos) << text;
        EXPECT_EQ(doc->IsModified(), 1);
        if (c.folder) {
            EXPECT_TRUE(fs::is_directory(dir.file(c.folder))) << "a folder is never moved or replaced";
        }
        if (fs::is_regular_file(room())) {
            EXPECT_EQ(ReadText(room()), level);
        }
        EXPECT_FALSE(fs::is_regular_file(backup()));
        if (c.saveAs) {
            EXPECT_FALSE(fs::exists(target));
        }
        doc->SetModifiedFlag(0);
        doc->OnCloseDocument();
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    }
}

// The level saved, a side file that cannot be written is told with what
// failed and where; the save counts, so the level is no longer modified.
TEST_F(LevelFileChecksTest, ASideFileNotWrittenAfterTheLevelIsSavedIsTold) {
    const std::string level = CubeLevelText();
    WriteText(room(), level);
    CZIVDoc* doc = Open(room());
    AddCube(doc);
    fs::create_directories(dir.file("room.ziv/inside"));
    BoxRecorder boxes;
    EXPECT_TRUE(doc->DoFileSave());
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string& text = boxes.texts[0];
    EXPECT_EQ(text.rfind(room() + "\nwas saved, but its side file", 0), 0u) << text;
    EXPECT_NE(text.find("\nReplacing " + dir.file("room.ziv") + ": Is a directory"), std::string::npos)
        << text;
    EXPECT_EQ(doc->IsModified(), 0);
    EXPECT_NE(ReadText(room()), level) << "the level is saved";
    EXPECT_TRUE(fs::is_directory(dir.file("room.ziv/inside")));
}

// The side file written as the level closes is told too when it cannot be
// written; the close goes on.
TEST_F(LevelFileChecksTest, ASideFileNotWrittenAtCloseIsTold) {
    WriteText(room(), CubeLevelText());
    CZIVDoc* doc = Open(room());
    fs::create_directories(dir.file("room.ziv/inside"));
    BoxRecorder boxes;
    EXPECT_TRUE(doc->SaveModified());
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string& text = boxes.texts[0];
    EXPECT_EQ(text.rfind("The side file of " + room() + " (views", 0), 0u) << text;
    EXPECT_NE(text.find("\nReplacing " + dir.file("room.ziv") + ": Is a directory"), std::string::npos)
        << text;
    EXPECT_TRUE(fs::is_directory(dir.file("room.ziv/inside")));
}

// Two editors on one level: A stores a view, saves and closes; B, opened
// before A wrote its side file, closes or saves (Ctrl+S) afterwards. Without
// work of its own for the side file B leaves A's alone; with some it asks
// first.
TEST_F(LevelFileChecksTest, AClosingOrSavingEditorLeavesASideFileAnotherWroteAloneOrAsks) {
    const std::string level = CubeLevelText();
    const std::string side = dir.file("room.ziv");
    const auto storeView = [](CZIVDoc* doc, const char* name) {
        SavedViewSetting setting;
        CopyNameField(setting.name, name, sizeof setting.name);
        doc->savedViews.push_back(setting);
    };
    // What A leaves: the level as it was and a side file with its view.
    WriteText(room(), level);
    CZIVDoc* a = Open(room());
    storeView(a, "A's view");
    ASSERT_TRUE(a->DoFileSave());
    ASSERT_TRUE(a->SaveModified());
    a->OnCloseDocument();
    const std::string theirs = ReadText(side);
    ASSERT_NE(theirs.find("\"A's view\""), std::string::npos);
    ASSERT_EQ(ReadText(room()), level) << "the level itself was not changed";

    struct Case {
        const char* name;
        bool save;
        bool ownView;
        int answer;
        size_t questions;
        bool replaced;
    } cases[] = {
        {"close, no edits", false, false, plat::IDYES, 0, false},
        {"close, its own view, No", false, true, plat::IDNO, 1, false},
        {"close, its own view, Yes", false, true, plat::IDYES, 1, true},
        {"save, no edits", true, false, plat::IDYES, 0, false},
        // Kept at the save, asked again at the close.
        {"save, its own view, No", true, true, plat::IDNO, 2, false},
        {"save, its own view, Yes", true, true, plat::IDYES, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(side);
        CZIVDoc* b = Open(room());
        // A writes its side file while B is open.
        WriteText(side, theirs);
        fs::last_write_time(side, fs::last_write_time(side) + std::chrono::seconds(2));
        if (c.ownView) storeView(b, "B's view");
        BoxRecorder boxes({c.answer});
        if (c.save) {
            EXPECT_TRUE(b->DoFileSave());
            EXPECT_EQ(ReadText(room()), level);
        }
        EXPECT_TRUE(b->SaveModified());
        b->OnCloseDocument();
        ASSERT_EQ(boxes.texts.size(), c.questions);
        if (c.questions)
            EXPECT_EQ(boxes.texts[0].rfind(side + "\nwas changed on disk", 0), 0u) << boxes.texts[0];
        const std::string now = ReadText(side);
        EXPECT_EQ(now == theirs, !c.replaced);
        EXPECT_EQ(now.find("\"B's view\"") != std::string::npos, c.replaced);
    }
}

TEST_F(LevelFileChecksTest, OpeningALevelRemovesTheTemporaryFilesOfKilledSaves) {
    WriteText(room(), CubeLevelText());
    const std::string killed = room() + ".~" + std::to_string(testing_support::EndedProcessId()) + "-1";
    const std::string writing = room() + ".~" + std::to_string(getppid()) + "-2";
    WriteText(killed, "half a level");
    WriteText(writing, "half a level");
    Open(room());
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(writing)) << "another editor is still writing it";
}

}  // namespace
