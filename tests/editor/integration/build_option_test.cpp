// The built program ZIV asked by a script to build the level it opens
// ("-build"), without a display: the editor's own Build runs the project's
// compiler, and the exit status tells whether the compiled level was written.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/ui/app/ziv_app.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The program folder of the build linked into a folder of its own (ZIV
// writes its settings beside itself), with the project's compiler and a
// stand-in for the engine runner, which must not start; the sample level in
// a folder of its own.
class BuildOption : public testing::Test {
protected:
    void SetUp() override {
        const fs::path build = testing_support::BuildDir();
        fs::create_directories(program);
        // Linked, not symbolically: the program takes its folder from its
        // own path.
        for (const char* file : {"ZIV", "ZIVS.DAT", "BYXBase.so"}) {
            std::error_code ec;
            fs::create_hard_link(build / "ziv" / file, program / file, ec);
            if (ec) fs::copy_file(build / "ziv" / file, program / file);
        }
        fs::create_symlink(testing_support::StandInProgram(), program / "vexo");
        fs::create_directories(levels);
        for (const char* file : {"sample.lvx", "sample.wad", "sample.raw"})
            fs::copy_file(app_test::SourceRoot() / "samples" / file, levels / file);
        original = testing_support::ReadBytes((levels / "sample.lvx").string());
    }
    void WithCompiler() {
        fs::create_symlink(fs::path(testing_support::BuildDir()) / "compiler/shell/lvx2lvc",
                           program / "lvx2lvc");
    }
    // ZIV run offscreen in the test's folder on the level (in the levels'
    // folder) with the options; its exit status (-1 when it did not end by
    // itself in time).
    int Run(const std::string& options, const std::string& level = "sample.lvx") {
        const std::string command =
            "cd '" + dir.path().string() +
            "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
            "XDG_CONFIG_HOME=cfg ZIV_RECORD_ARGS=%n.rec timeout 120 prog/ZIV 'levels/" +
            level + "' " + options + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 124) return -1;
        return WEXITSTATUS(status);
    }
    std::string Errors() const { return testing_support::ReadText(dir.file("err.txt")); }

    testing_support::TempDir dir;
    fs::path program = dir.path() / "prog";
    fs::path levels = dir.path() / "levels";
    std::vector<uint8_t> original;
};

TEST_F(BuildOption, BuildsTheSampleThroughTheEditorThenPicturesTheViews) {
    WithCompiler();
    ASSERT_EQ(Run("-build -screenshot=views.png"), 0) << Errors();

    ASSERT_TRUE(fs::exists(levels / "sample.lvc")) << Errors();
    LvcHeader header;
    std::unique_ptr<LevelImage> compiled = lvc_check::ReadLevel((levels / "sample.lvc").string(), &header);
    EXPECT_GT(compiled->geometry.level.numRegions, 0);
    for (int lump : lvc_check::StageOneLumps()) EXPECT_GT(header.length[lump], 0u) << "lump " << lump;
    // Build's own input beside the level, the level itself untouched.
    for (const char* file : {"sample.$$M", "sample.$$w"}) EXPECT_TRUE(fs::exists(levels / file)) << file;
    EXPECT_EQ(testing_support::ReadBytes((levels / "sample.lvx").string()), original);
    // The stored "run after build" is left out: nobody is there to play.
    EXPECT_FALSE(fs::exists(levels / "vexo.rec"));

    const QImage image(QString::fromStdString(dir.file("views.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    EXPECT_GE(image.height(), 480);
}

// A compiled level left from an earlier build is no success: without a
// compiler nothing is written anew, the status says so and the old file
// stays as it was.
TEST_F(BuildOption, WithoutACompilerAnOlderCompiledLevelIsNoSuccess) {
    testing_support::WriteText((levels / "sample.lvc").string(), "an older compiled level");
    EXPECT_EQ(Run("-build"), CZIVApp::kExitBuildFailed);
    EXPECT_NE(Errors().find("lvx2lvc"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("wrote no compiled level"), std::string::npos) << Errors();
    EXPECT_EQ(testing_support::ReadText((levels / "sample.lvc").string()), "an older compiled level");
    EXPECT_TRUE(fs::exists(levels / "sample.$$M")) << "the editor's part of the build ran";
}

// A level the compiler cannot build (nothing in it) is a failure.
TEST_F(BuildOption, ALevelThatCannotBuildEndsWithAFailure) {
    WithCompiler();
    testing_support::WriteText((levels / "empty.lvx").string(), app_test::kEmptyLevel);
    EXPECT_EQ(Run("-build", "empty.lvx"), CZIVApp::kExitBuildFailed);
    EXPECT_TRUE(fs::exists(levels / "empty.$$M")) << Errors();
    EXPECT_FALSE(fs::exists(levels / "empty.lvc"));
    EXPECT_NE(Errors().find("wrote no compiled level"), std::string::npos) << Errors();
}

}  // namespace
