#include "level/files/companion_files.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteText;

// The side file and the backup take the case of the level's extension,
// letter by letter (where it has no letter, upper case when all its letters
// are); a name without extension gets them in lower case.
TEST(CompanionFiles, TakeTheCaseOfTheLevelsExtension) {
    const struct {
        const char* level;
        const char* sideFile;
        const char* backup;
    } cases[] = {
        {"/maps/castle.lvx", "/maps/castle.ziv", "/maps/castle.bak"},
        {"/maps/castle.LVX", "/maps/castle.ZIV", "/maps/castle.BAK"},
        {"/maps/Castle.lVx", "/maps/Castle.zIv", "/maps/Castle.bAk"},
        {"/maps/castle", "/maps/castle.ziv", "/maps/castle.bak"},
        {"/maps/castle.MAP", "/maps/castle.ZIV", "/maps/castle.BAK"},
        {"/maps/castle.$$M", "/maps/castle.ZIV", "/maps/castle.BAK"},
        {"/maps/castle.$$m", "/maps/castle.ziv", "/maps/castle.bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SideFilePath(c.level), c.sideFile) << c.level;
        EXPECT_EQ(BackupFilePath(c.level), c.backup) << c.level;
    }
}

// A side file is read under its own name, else under a name in another
// case, unless that is the side file of another level beside it; a level
// source's side file is never read for its export.
TEST(CompanionFiles, TheSideFileReadIsTheLevelsOwn) {
    TempDir dir;
    const std::string castle = dir.file("castle.lvx"), CASTLE = dir.file("castle.LVX");
    EXPECT_EQ(SideFileToRead(castle.c_str()), "");
    WriteText(dir.file("castle.ziv"), "");
    EXPECT_EQ(SideFileToRead(castle.c_str()), dir.file("castle.ziv"));
    EXPECT_EQ(SideFileToRead(CASTLE.c_str()), dir.file("castle.ziv")) << "castle.lvx does not exist";
    WriteText(castle, "");
    EXPECT_EQ(SideFileToRead(CASTLE.c_str()), "") << "castle.ziv is castle.lvx's";
    EXPECT_EQ(SideFileToRead(dir.file("castle.$$M").c_str()), "")
        << "the export's side file is its level source's";
    WriteText(dir.file("castle.ZIV"), "");
    EXPECT_EQ(SideFileToRead(CASTLE.c_str()), dir.file("castle.ZIV"));
}

}  // namespace
