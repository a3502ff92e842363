// Project files opened in outside programs by the file-type table: the
// start-up defaults, the programs started with the file's path as one
// argument (checked through the stand-in program that records its command
// line), and every case that starts nothing.

#include "editor/document/resources/program_associations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/user_programs.h"
#include "editor/document/settings/settings_file_types.h"
#include "tests/editor/document/resources/resource_fixture.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/recorded_args.h"

namespace {

using resource_test::fs::exists;
using testing_support::ReadRecordedRun;
using testing_support::RecordedRun;
using testing_support::StandInProgram;
using Args = std::vector<std::string>;

// Finds a file-type table row by its pattern, comparing at most kPatternSize bytes. If no row
// matches, it records a test failure and still returns a usable reference, the table's last row,
// so the calling test continues instead of crashing.
FileTypeRow& Row(const char* pattern) {
    for (FileTypeRow& row : gFileTypes)
        if (std::strncmp(row.pattern, pattern, FileTypeRow::kPatternSize) == 0) return row;
    ADD_FAILURE() << "no row " << pattern;
    return gFileTypes.back();
}

// Waits for a record the stand-in writes; false after a few seconds.
bool WaitForRecord(const std::string& path, RecordedRun* run) {
    for (int i = 0; i < 500; ++i) {
        if (ReadRecordedRun(path, run)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class ProgramAssociations : public resource_test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // Rows are reset before start-up so every test sees the default table. TearDown resets
        // them again so rows changed by a test do not carry into later tests.
        ResetFileTypes();
        // packed.skr exists only inside the data archive and is used by the quiet case that says
        // archived files are never opened.
        PackDataArchive({{"packed.skr", "ACTION a {}\n"}});
        ASSERT_TRUE(StartUp());
        // The project's folder has a blank in its name.
        Write("my levels/castle.skr", "ACTION b {}\n");
        Write("my levels/wall.pcx", "p");
        Write("my levels/tune.wav", "w");
        Write("my levels/town.wad", "w");
        Write("my levels/town.lvx", "l");
        Write("my levels/tool.exe", "x");
        Write("my levels/barrel.mdl", "m");
        // Names passed to Open are relative to this folder, and the recorded working directory of
        // a started program is compared with it.
        ASSERT_TRUE(plat::SetCurrentDirectory(At("my levels")));
        // A desktop that opens pictures in the stand-in.
        for (const char* folder : {"xdg/cfg", "xdg/data/applications", "xdg/data/mime"})
            resource_test::fs::create_directories(At(folder));
        env_.Set("XDG_CONFIG_HOME", At("xdg/cfg"));
        env_.Set("XDG_DATA_HOME", At("xdg/data"));
        // System config and data folders point at a folder that does not exist, and the desktop
        // name is unset, so only the files written below decide associations.
        env_.Set("XDG_CONFIG_DIRS", At("none"));
        env_.Set("XDG_DATA_DIRS", At("none"));
        env_.Unset("XDG_CURRENT_DESKTOP");
        // globs2 gives both pcx and wav a MIME type, but mimeapps.list names a default only for
        // image/x-pcx. A wav file therefore resolves to a type with no program, which is the
        // tune.wav case returning 0.
        Write("xdg/data/mime/globs2", "50:image/x-pcx:*.pcx\n50:audio/x-wav:*.wav\n");
        Write("xdg/cfg/mimeapps.list", "[Default Applications]\nimage/x-pcx=viewer.desktop\n");
        Write("xdg/data/applications/viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=V\nExec=\"" + StandInProgram() + "\" --view %f\n");
    }
    void TearDown() override {
        ResetFileTypes();
        ResourceTest::TearDown();
    }

    // Opens the entry with the stand-in recording into its own file.
    int Open(const char* name, const std::string& record) {
        env_.Set("ZIV_RECORD_ARGS", At(record));
        CResourceEntry entry(name);
        entry.Locate(true);
        return OpenWithAssociatedProgram(&entry);
    }

    testing_support::ScopedEnv env_;
};

// After start-up the list holds two records: index 0 for scripts and index 1 for models. Rows
// refer to records by index, and -1 means the row has no user program.
TEST_F(ProgramAssociations, StartUpGivesScriptsATextEditorAndModelsTheModelEditor) {
    InitProgramAssociations();
    ASSERT_EQ(gProgramCommands.size(), 2u);
    EXPECT_STREQ(gProgramCommands[0].program, "notepad.exe");
    EXPECT_STREQ(gProgramCommands[0].command, "\"%1\"");
    EXPECT_EQ(gProgramCommands[1].program, At("hask.exe"));
    EXPECT_STREQ(gProgramCommands[1].command, "\"%1\"");
    EXPECT_EQ(Row("*.skr").mode, kOpenUserProgram);
    EXPECT_EQ(Row("*.skr").program, 0);
    EXPECT_EQ(Row("*.mdl").program, 1);
    EXPECT_EQ(Row("*.hmp").program, 1) << "models and terrains share one record";
    for (const char* other : {"*.pcx", "*.wad", "*.lvx"}) EXPECT_EQ(Row(other).program, -1) << other;
    EXPECT_EQ(Row("*.pcx").mode, kOpenRegistered);

    // Rows the settings assigned keep what they were given; a second run
    // changes nothing.
    Row("*.skr").program = -1;
    Row("*.skr").mode = kOpenNothing;
    InitProgramAssociations();
    // The second run must not add records again, which would give four, and must not undo the row
    // the test changed.
    EXPECT_EQ(gProgramCommands.size(), 2u);
    EXPECT_EQ(Row("*.skr").mode, kOpenNothing);
}

TEST_F(ProgramAssociations, FilesOpenInTheirProgramsWithThePathAsOneArgument) {
    InitProgramAssociations();
    CopySettingsText(gProgramCommands[static_cast<size_t>(Row("*.skr").program)].program,
                     StandInProgram().c_str());
    CopySettingsText(gProgramCommands[static_cast<size_t>(Row("*.skr").program)].command, "-n \"%1\"");

    // The file types that start a program.
    EXPECT_EQ(Open("castle.skr", "skr.rec"), 1);
    EXPECT_EQ(Open("WALL.PCX", "pcx.rec"), 1);
    // Nothing is started for these.
    struct Quiet {
        const char* name;
        int result;
        const char* why;
    };
    // Every case except tune.wav returns 1 although nothing starts, so the return value alone does
    // not show whether a program ran. The missing record files show that.
    const Quiet quiet[] = {
        {"packed.skr", 1, "a file in an archive is never opened"},
        {"lost.skr", 1, "not found"},
        {"tool.exe", 1, "a program of the project"},
        {"town.wad", 1, "mode 3"},
        {"town.lvx", 1, "mode 4"},
        {"barrel.mdl", 1, "the model editor is not installed: silent"},
        {"tune.wav", 0, "the desktop has no program for waves"},
        {"*.skr", 1, "a wildcard is no file"},
    };
    for (size_t i = 0; i < std::size(quiet); ++i)
        EXPECT_EQ(Open(quiet[i].name, "quiet" + std::to_string(i) + ".rec"), quiet[i].result) << quiet[i].why;
    // A null entry returns 0 without starting anything.
    EXPECT_EQ(OpenWithAssociatedProgram(nullptr), 0);

    RecordedRun run;
    ASSERT_TRUE(WaitForRecord(At("skr.rec"), &run));
    EXPECT_EQ(run.args, (Args{StandInProgram(), "-n", At("my levels/castle.skr")}));
    EXPECT_EQ(run.cwd, At("my levels"));
    ASSERT_TRUE(WaitForRecord(At("pcx.rec"), &run));
    EXPECT_EQ(run.args, (Args{StandInProgram(), "--view", At("my levels/wall.pcx")}))
        << "found without regard to case, named as it lies on disk";
    // The quiet ones were started (if at all) before the two above.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (size_t i = 0; i < std::size(quiet); ++i)
        EXPECT_FALSE(exists(At("quiet" + std::to_string(i) + ".rec"))) << quiet[i].name;
}

// Both an emptied command and an index of 7 (the list has 2 records) make the script row unusable.
// The call still returns 1 and no record appears.
TEST_F(ProgramAssociations, AUserRowWithoutAUsableRecordGivesWayToTheNextRow) {
    InitProgramAssociations();
    // The script row's record lost its command: no later row holds ".skr".
    gProgramCommands[static_cast<size_t>(Row("*.skr").program)].command[0] = 0;
    EXPECT_EQ(Open("castle.skr", "a.rec"), 1);
    Row("*.skr").program = 7;  // outside the list
    EXPECT_EQ(Open("castle.skr", "b.rec"), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(exists(At("a.rec")));
    EXPECT_FALSE(exists(At("b.rec")));
}

// A name ending in .exe is found on PATH as the file without that ending, whatever its case, also
// when given as a full path.
TEST(UserPrograms, WindowsProgramNamesAreFoundWithoutTheirEnding) {
    testing_support::TempDir dir;
    testing_support::ScopedEnv env;
    const std::string tool = dir.file("hask");
    testing_support::WriteText(tool, "#!/bin/sh\n");
    chmod(tool.c_str(), 0755);
    env.Set("PATH", dir.path().string());
    EXPECT_EQ(FindUserProgram("hask.exe"), tool);
    EXPECT_EQ(FindUserProgram(dir.file("HASK.EXE")), tool);
    EXPECT_EQ(FindUserProgram("hask"), tool);
    // A name found nowhere gives an empty string. StartUserProgram returns false both for such a
    // program and for an empty argument list.
    EXPECT_EQ(FindUserProgram("nothere.exe"), "");
    EXPECT_FALSE(StartUserProgram({"nothere.exe", "x"}));
    EXPECT_FALSE(StartUserProgram({}));
}

}  // namespace
