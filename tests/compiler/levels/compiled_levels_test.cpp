// Whole levels through the geometry stage: the sample level that ships in
// samples/, sealed multi-room levels from the level generator, and the
// compiler program itself on the sample, as the README's command runs it.
// Each compiled level must hold every lump the stage writes, consistent with
// itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/core/vis_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/sample_level.h"

namespace {

namespace fs = std::filesystem;
using levelgen_test::SamplesFolder;

// The current folder for a while: the level names its WAD file relative to
// the folder the compiler runs in, as the editor starts it in the level's
// folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CompiledLevelsTest : public ::testing::Test {
protected:
    CompiledLevelsTest() { ResetGeometryRun(); }
    ~CompiledLevelsTest() override { ResetGeometryRun(); }

    // Compiles <name>.$$M in the folder into <name>.lvc; the critical error's
    // message, or "".
    std::string Compile(const fs::path& folder, const std::string& name) {
        CurrentFolder current(folder);
        ResetGeometryRun();
        ResetOptions();
        gOptions.inputPath = name + ".$$M";
        gOptions.outputPath = name + ".lvc";
        try {
            CompileGeometryStage();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // No texture was missing and the level did not leak.
    void ExpectCleanLog() {
        const std::string log = capture_.text();
        for (const char* warning : {"W050", "W090", "W091", "W092", "W021", "W051"})
            EXPECT_FALSE(Contains(log, warning)) << warning << " in\n" << log;
    }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

TEST_F(CompiledLevelsTest, SampleCompilesIntoAConsistentLevel) {
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(SamplesFolder() + "/" + file, dir_.path() / file);
    ASSERT_EQ(Compile(dir_.path(), "sample"), "");
    ExpectCleanLog();
    lvc_check::ExpectCompiledLevelConsistent(dir_.file("sample.lvc"));
    EXPECT_TRUE(fs::exists(dir_.path() / "sample.$$p"));

    std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(dir_.file("sample.lvc"));
    EXPECT_GE(level->geometry.level.numRegions, levelgen::SampleLevelParams().rooms);
    // Every texture the sample uses is in its build WAD.
    const std::vector<uint8_t>& lump = level->textures.textureLump;
    for (const Texinfo& texinfo : level->textures.texinfos)
        EXPECT_NE(LoadI32(lump.data() + 4 + 4 * texinfo.texture), -1) << "texture " << texinfo.texture;
}

TEST_F(CompiledLevelsTest, GeneratedMultiRoomLevelsCompileIntoConsistentLevels) {
    struct Case {
        int rooms, blocks;
        uint32_t seed;
    };
    const Case cases[] = {{6, 120, 1}, {12, 300, 2}, {20, 500, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        capture_.sink().Clear();
        const fs::path folder = dir_.path() / ("level" + std::to_string(c.seed));
        fs::create_directory(folder);
        levelgen::LevelParams params;
        params.rooms = c.rooms;
        params.targetBlocks = c.blocks;
        params.seed = c.seed;
        levelgen::BuildFiles files;
        levelgen::BuildFileOptions options;
        options.levelSource = false;
        ASSERT_TRUE(levelgen::WriteLevelBuildFiles(folder.string(), "gen", params, &files, options));

        ASSERT_EQ(Compile(folder, "gen"), "");
        ExpectCleanLog();
        const std::string path = (folder / "gen.lvc").string();
        lvc_check::ExpectCompiledLevelConsistent(path);
        std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(path);
        EXPECT_GE(level->geometry.level.numRegions, c.rooms) << "at least a region per room";
        const int32_t used = static_cast<int32_t>(files.level.textureNames.size());
        if (files.exported.replacedUntextured || files.exported.replacedMissing)
            EXPECT_GE(level->textures.TextureLumpCount(), used);
        else
            EXPECT_EQ(level->textures.TextureLumpCount(), used)
                << "the build WAD holds the level's textures only";
    }
}

// Runs the built compiler in a folder without a display; collects its
// standard output.
struct ProgramRun {
    int exitCode = -1000;
    std::string out;
};

ProgramRun RunCompilerIn(const fs::path& folder, const std::vector<std::string>& arguments) {
    const char* build = std::getenv("ZIV_BUILD_DIR");
    const std::string program =
        fs::absolute(std::string(build ? build : ".") + "/compiler/shell/lvx2lvc").string();
    ProgramRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(out[0]);
        close(out[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        if (chdir(folder.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST_F(CompiledLevelsTest, CompilerProgramRunsTheGeometryStageOnTheSample) {
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(SamplesFolder() + "/" + file, dir_.path() / file);
    ProgramRun run = RunCompilerIn(dir_.path(), {"sample.$$M", "-pal", "sample.raw", "-close"});
    EXPECT_TRUE(Contains(run.out, " \nBuilding fat hull ...")) << run.out;
    EXPECT_TRUE(Contains(run.out, " \nTesselating surfaces ...")) << run.out;
    EXPECT_TRUE(Contains(run.out, " \nCalculating visibility ...")) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The geometry as the first stage wrote it, and a row for every region;
    // the fields that the lighting stage fills are its own tests' business.
    std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(dir_.file("sample.lvc"));
    EXPECT_EQ(vis_test::CheckedRows(*level).size(), static_cast<size_t>(level->geometry.level.numRegions));
    for (size_t r = 1; r < level->bsp.regions.size(); ++r) level->bsp.regions[r].visOffset = -1;
    for (SurfaceRecord& surface : level->geometry.surfaces) surface.lightmapOffset = -1;
    lvc_check::ExpectLevelConsistent(*level);
}

}  // namespace
