// Finding the level compiler and the engine runner: the tool folder first,
// then the program folder.

#include "editor/document/build/build_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class BuildProgramsTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tools());
        fs::create_directories(program());
    }
    std::string tools() const { return dir_.file("bin"); }
    std::string program() const { return dir_.file("ziv"); }
    // A file that may be run, or not.
    void Put(const std::string& folder, const std::string& name, bool executable = true) {
        const std::string path = folder + "/" + name;
        testing_support::WriteText(path, "#\n");
        fs::permissions(path,
                        executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }

    testing_support::TempDir dir_;
};

TEST_F(BuildProgramsTest, ToolFolderFirstThenProgramFolder) {
    EXPECT_EQ(FindBuildProgram(tools(), program(), kCompilerProgram), "");
    Put(program(), "lvx2lvc");
    EXPECT_EQ(FindBuildProgram(tools(), program(), kCompilerProgram), program() + "/lvx2lvc");
    Put(tools(), "lvx2lvc");
    EXPECT_EQ(FindBuildProgram(tools(), program(), kCompilerProgram), tools() + "/lvx2lvc");
    EXPECT_EQ(FindBuildProgram(tools() + "/", program(), kCompilerProgram), tools() + "/lvx2lvc")
        << "no second separator";
    EXPECT_EQ(FindBuildProgram(tools(), program(), kEngineRunnerProgram), "");
}

// Only a file that may be run counts: a plain file or a folder of the name in
// the tool folder does not hide the program in the program folder.
TEST_F(BuildProgramsTest, WhatCannotRunIsPassedOver) {
    Put(tools(), "vexo", false);
    fs::create_directory(tools() + "/lvx2lvc");
    Put(program(), "vexo");
    Put(program(), "lvx2lvc");
    EXPECT_EQ(FindBuildProgram(tools(), program(), kEngineRunnerProgram), program() + "/vexo");
    EXPECT_EQ(FindBuildProgram(tools(), program(), kCompilerProgram), program() + "/lvx2lvc");
}

TEST_F(BuildProgramsTest, NameWithExeAndEmptyFolders) {
    Put(tools(), "vexo.exe");
    EXPECT_EQ(FindBuildProgram(tools(), program(), kEngineRunnerProgram), tools() + "/vexo.exe");
    Put(tools(), "vexo");
    EXPECT_EQ(FindBuildProgram(tools(), program(), kEngineRunnerProgram), tools() + "/vexo")
        << "the plain name first";
    // An empty folder is no folder, not the current one.
    fs::current_path(tools());
    EXPECT_EQ(FindBuildProgram("", "", kEngineRunnerProgram), "");
    EXPECT_EQ(FindBuildProgram("", tools(), kEngineRunnerProgram), tools() + "/vexo");
    fs::current_path("/");
}

}  // namespace
