// What each ending of a run of the built compiler leaves beside the level: a
// compiled level only whole or not at all. A full compile that is cancelled
// (SIGTERM, SIGINT) or fails leaves none, a run that updates a level leaves it
// as it was, and none leaves its work file, the temporaries of its writes or
// interim files that a whole run removes. A compile that was killed leaves
// its work file, which the next compile of the level removes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/levels/compiler_program_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"

namespace {

namespace fs = std::filesystem;
using levelgen_test::SamplesFolder;

const std::vector<std::string> kInputs = {"sample.$$M", "sample.$$w", "sample.raw", "short.raw", "broken.$$M"};

// The log's words once the lighting stage is under way (stages 1 and 2 have
// written the level).
constexpr char kLighting[] = "Generating lightmaps";

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Sends the signal once, when the log first shows the text.
compiler_run::OutputWatcher SignalAt(const char* text, int signal) {
    auto sent = std::make_shared<bool>(false);
    return [=](pid_t pid, const std::string& out) {
        if (*sent || out.find(text) == std::string::npos) return;
        kill(pid, signal);
        *sent = true;
    };
}

struct FileState {
    std::vector<uint8_t> bytes;
    ino_t inode = 0;
    struct timespec modified {};
};

FileState StateOf(const fs::path& file) {
    FileState state;
    struct stat info {};
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return state;
    state.bytes = testing_support::ReadBytes(file.string());
    state.inode = info.st_ino;
    state.modified = info.st_mtim;
    return state;
}

class RunEndingsTest : public ::testing::Test {
protected:
    // The inputs of every run, and a whole compiled level of the sample to
    // compare with and to start from.
    static void SetUpTestSuite() {
        inputs_ = new testing_support::TempDir;
        for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
            fs::copy_file(SamplesFolder() + "/" + file, inputs_->path() / file);
        std::vector<uint8_t> palette = testing_support::ReadBytes(inputs_->file("sample.raw"));
        palette.pop_back();  // not the 768 bytes of a palette: the colour-table stage stops
        testing_support::WriteBytes(inputs_->file("short.raw"), palette);
        // A level source cut short: the first stage stops.
        std::vector<uint8_t> source = testing_support::ReadBytes(inputs_->file("sample.$$M"));
        source.resize(source.size() / 2);
        testing_support::WriteBytes(inputs_->file("broken.$$M"), source);

        compiler_run::ProgramRun run =
            compiler_run::RunCompilerIn(inputs_->path(), {"sample.$$M", "-pal", "sample.raw"});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        whole_ = new std::vector<uint8_t>(testing_support::ReadBytes(inputs_->file("sample.lvc")));
        fs::remove(inputs_->path() / "sample.lvc");
        ASSERT_EQ(Names(inputs_->path()), std::set<std::string>(kInputs.begin(), kInputs.end()));
    }
    static void TearDownTestSuite() {
        delete inputs_;
        delete whole_;
    }

    // What is in the compiled level's place before a run.
    enum Before { kNothing, kLevel, kFolder };

    // A folder with the inputs, and in "sample.lvc" the whole level or a
    // folder (with a file in it).
    void Prepare(Before before) {
        dir_ = std::make_unique<testing_support::TempDir>();
        for (const std::string& file : kInputs) fs::copy_file(inputs_->path() / file, dir_->path() / file);
        if (before == kLevel) testing_support::WriteBytes(dir_->file("sample.lvc"), *whole_);
        if (before == kFolder) {
            fs::create_directory(dir_->path() / "sample.lvc");
            testing_support::WriteText(dir_->file("sample.lvc/note"), "not a level");
        }
    }

    static testing_support::TempDir* inputs_;
    static std::vector<uint8_t>* whole_;
    std::unique_ptr<testing_support::TempDir> dir_;
};

testing_support::TempDir* RunEndingsTest::inputs_ = nullptr;
std::vector<uint8_t>* RunEndingsTest::whole_ = nullptr;

TEST_F(RunEndingsTest, EachEndingLeavesAWholeLevelOrNone) {
    enum Leaves { kWhole, kNone, kUnchanged };
    const struct Ending {
        const char* name;
        Before before;
        std::vector<std::string> arguments;
        int signal;  // sent once the lighting is under way; 0: none
        int status;
        Leaves leaves;
        bool portal;  // the portal file stays (-keepportal)
    } endings[] = {
        {"whole run", kNothing, {"sample.$$M", "-pal", "sample.raw"}, 0, 0, kWhole, false},
        {"whole run over an earlier level, -keepportal",
         kLevel,
         {"sample.$$M", "-pal", "sample.raw", "-keepportal"},
         0,
         0,
         kWhole,
         true},
        {"SIGTERM while lighting", kLevel, {"sample.$$M", "-pal", "sample.raw"}, SIGTERM, 3, kNone, false},
        {"SIGINT while lighting, -keepportal",
         kNothing,
         {"sample.$$M", "-pal", "sample.raw", "-keepportal"},
         SIGINT,
         3,
         kNone,
         true},
        {"stage 4 fails", kLevel, {"sample.$$M", "-pal", "short.raw"}, 0, 255, kNone, false},
        {"stage 1 fails", kLevel, {"broken.$$M", "-pal", "sample.raw"}, 0, 1, kNone, false},
        {"-lightsonly cancelled", kLevel, {"sample.$$M", "-pal", "sample.raw", "-lightsonly"}, SIGTERM, 3,
         kUnchanged, false},
        {"-entsonly, stage 4 fails", kLevel, {"sample.$$M", "-pal", "short.raw", "-entsonly"}, 0, 255, kUnchanged,
         false},
        // The level cannot take its name: the run fails and its work file goes.
        {"a folder in the level's place", kFolder, {"sample.$$M", "-pal", "sample.raw"}, 0, 1, kUnchanged, false},
        {"-entsonly, a folder in the level's place", kFolder, {"sample.$$M", "-pal", "sample.raw", "-entsonly"},
         0, 1, kUnchanged, false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        Prepare(e.before);
        // "broken" names its own compiled level: the earlier one is the sample's.
        const fs::path level = dir_->path() / (e.arguments[0] == "broken.$$M" ? "broken.lvc" : "sample.lvc");
        if (e.before == kLevel && e.arguments[0] == "broken.$$M")
            fs::copy_file(dir_->path() / "sample.lvc", level);
        const FileState before = StateOf(level);

        compiler_run::ProgramRun run = compiler_run::RunCompilerIn(
            dir_->path(), e.arguments, 600, e.signal ? SignalAt(kLighting, e.signal) : nullptr);
        ASSERT_FALSE(run.timedOut);
        if (e.signal) ASSERT_NE(run.out.find(kLighting), std::string::npos) << run.out;
        EXPECT_EQ(run.signal, 0) << "ended by a signal";
        EXPECT_EQ(run.exitCode, e.status) << run.out;
        EXPECT_FALSE(run.SanitizerReport()) << run.err;

        std::set<std::string> expected(kInputs.begin(), kInputs.end());
        if (e.before != kNothing) expected.insert("sample.lvc");
        if (e.leaves != kNone) expected.insert(level.filename().string());
        if (e.leaves == kNone) expected.erase(level.filename().string());
        if (e.portal) expected.insert("sample.$$p");
        EXPECT_EQ(Names(dir_->path()), expected);

        const FileState after = StateOf(level);
        if (e.leaves == kWhole) {
            EXPECT_TRUE(after.bytes == *whole_) << "not the level a whole run writes";
            EXPECT_TRUE(lvc_check::ReadLevel(level.string()));
        }
        if (e.before == kFolder) EXPECT_TRUE(fs::exists(dir_->path() / "sample.lvc/note"));
        if (e.leaves == kUnchanged && e.before == kLevel) {
            EXPECT_TRUE(after.bytes == before.bytes) << "the level changed";
            EXPECT_EQ(after.inode, before.inode) << "the level was replaced";
            EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
            EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
        }
    }
}

// kill -9 ends the process with nothing done: the level is not there, and
// the next compile of it removes what the killed one left.
TEST_F(RunEndingsTest, WhatAKilledCompileLeftGoesWithTheNextCompile) {
    Prepare(kNothing);
    compiler_run::ProgramRun killed = compiler_run::RunCompilerIn(
        dir_->path(), {"sample.$$M", "-pal", "sample.raw"}, 600, SignalAt(kLighting, SIGKILL));
    ASSERT_EQ(killed.signal, SIGKILL) << killed.out;
    const std::set<std::string> left = Names(dir_->path());
    EXPECT_EQ(left.count("sample.lvc"), 0u) << "a level the lighting never finished";
    EXPECT_GT(left.size(), kInputs.size()) << "the killed compile left no work file";

    compiler_run::ProgramRun next =
        compiler_run::RunCompilerIn(dir_->path(), {"sample.$$M", "-pal", "sample.raw"});
    EXPECT_EQ(next.exitCode, 0) << next.out;
    std::set<std::string> expected(kInputs.begin(), kInputs.end());
    expected.insert("sample.lvc");
    EXPECT_EQ(Names(dir_->path()), expected);
    EXPECT_TRUE(testing_support::ReadBytes(dir_->file("sample.lvc")) == *whole_);
}

}  // namespace
