// The program the desktop associates with an extension, as the editor's
// tools take it: program, arguments and the command line for one file.

#include "editor/document/associated_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/os/command_line.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteText;

// Builds a desktop setup inside the temp folder. The system XDG folders point to a missing folder,
// PATH holds only bin and the desktop name is unset, so only these files decide the lookup.
class AssociatedProgram : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"cfg", "data/applications", "data/mime", "bin"})
            fs::create_directories(dir.path() / folder);
        env.Set("XDG_CONFIG_HOME", dir.file("cfg"));
        env.Set("XDG_DATA_HOME", dir.file("data"));
        env.Set("XDG_CONFIG_DIRS", dir.file("none"));
        env.Set("XDG_DATA_DIRS", dir.file("none"));
        env.Set("PATH", dir.file("bin"));
        env.Unset("XDG_CURRENT_DESKTOP");
        for (const char* program : {"paint", "my viewer"}) {
            WriteText(dir.file(std::string("bin/") + program), "#!/bin/sh\n");
            // Mode 0755 makes the scripts executable, as programs found on PATH are.
            chmod(dir.file(std::string("bin/") + program).c_str(), 0755);
        }
        // The globs2 lines give weight, MIME type and pattern, so .pcx and .skr map to these
        // types. mimeapps.list then picks the desktop file for each type.
        WriteText(dir.file("data/mime/globs2"), "50:image/x-pcx:*.pcx\n50:text/x-script:*.skr\n");
        WriteText(dir.file("cfg/mimeapps.list"),
                  "[Default Applications]\nimage/x-pcx=paint.desktop\ntext/x-script=viewer.desktop\n");
    }
    // Writes a minimal desktop entry whose Exec line is the one under test.
    void Exec(const char* file, const std::string& exec) {
        WriteText(dir.file(std::string("data/applications/") + file),
                  "[Desktop Entry]\nType=Application\nName=T\nExec=" + exec + "\n");
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv env;
};

TEST_F(AssociatedProgram, TheFileTakesThePlaceOfItsCode) {
    // The program name holds a space and so is quoted; %f is the file's field code.
    Exec("viewer.desktop", "\"my viewer\" --raw %f");
    std::string line, program, arguments;
    // Returns 1 when found. %f becomes "%1" in the arguments, and the quoted file takes its place
    // in the command line.
    ASSERT_EQ(FindAssociatedProgram("skr", &line, "/levels/main script.skr", &program, &arguments), 1);
    EXPECT_EQ(program, dir.file("bin/my viewer"));
    EXPECT_EQ(arguments, "--raw \"%1\"");
    // Splitting the line back gives three words, which shows the quoting keeps the spaces in both
    // paths.
    EXPECT_EQ(plat::SplitCommandLine(line),
              (std::vector<std::string>{dir.file("bin/my viewer"), "--raw", "/levels/main script.skr"}));
    // With or without the dot.
    EXPECT_EQ(FindAssociatedProgram(".skr", &line, "a.skr", nullptr, nullptr), 1);
}

TEST_F(AssociatedProgram, WithoutAFileCodeTheFileIsAppended) {
    // With no field code, the quoted file is appended to the end of the line.
    Exec("paint.desktop", "paint --new");
    std::string line, program, arguments;
    ASSERT_EQ(FindAssociatedProgram("pcx", &line, "/tex/wall 1.pcx", &program, &arguments), 1);
    EXPECT_EQ(arguments, "--new");
    EXPECT_EQ(line, "\"" + dir.file("bin/paint") + "\" --new \"/tex/wall 1.pcx\"");
    EXPECT_EQ(plat::SplitCommandLine(line),
              (std::vector<std::string>{dir.file("bin/paint"), "--new", "/tex/wall 1.pcx"}));
}

TEST_F(AssociatedProgram, NothingFoundEmptiesTheOutputs) {
    // The desktop entry names a program that is not on PATH, so pcx finds nothing. qle has no MIME
    // type, and empty and null extensions are refused.
    Exec("paint.desktop", "not-installed %f");
    std::string line = "old", program = "old", arguments = "old";
    for (const char* extension : {"pcx", "qle", "", static_cast<const char*>(nullptr)}) {
        // On failure all three outputs are emptied, even when they held text before.
        EXPECT_EQ(FindAssociatedProgram(extension, &line, "x", &program, &arguments), 0);
        EXPECT_EQ(line, "");
        EXPECT_EQ(program, "");
        EXPECT_EQ(arguments, "");
    }
}

}  // namespace
