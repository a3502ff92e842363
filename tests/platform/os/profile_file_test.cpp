/*
 * Checks an INI-style profile kept in memory and saved to disk. It holds strings, integers and
 * binary values stored as hex digits, and section and entry names match without regard to case.
 * Comments and stray lines survive a rewrite, and names and values the line format could not hold
 * are refused. Text writes CRLF line ends, while Parse also accepts bare LF. Save writes to the
 * path given at construction, making its folder when needed. The last test checks that a failed
 * write leaves the earlier file whole and no scratch file behind.
 */
#include "platform/os/profile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(ProfileFile, ValuesSurviveSaveAndLoadWithCrLfOnDisk) {
    TempDir dir;
    plat::ProfileFile profile(dir.file("cfg/ZIV.ini"));
    const uint8_t placement[] = {0x2C, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x10};
    ASSERT_TRUE(profile.WriteString("Recent File List", "File1", "/levels/a b.lvx"));
    ASSERT_TRUE(profile.WriteInt("FRAME", "Count", -42));
    ASSERT_TRUE(profile.WriteBinary("FRAME", "State", placement, sizeof placement));
    // A null pointer with length zero is accepted and stored as an empty value.
    ASSERT_TRUE(profile.WriteBinary("FRAME", "Empty", nullptr, 0));
    ASSERT_TRUE(profile.Save());  // the folder is created

    // Sections are separated by a blank line, and binary values are upper-case hex with no
    // separators.
    EXPECT_EQ(ReadText(dir.file("cfg/ZIV.ini")),
              "[Recent File List]\r\nFile1=/levels/a b.lvx\r\n\r\n"
              "[FRAME]\r\nCount=-42\r\nState=2C000000FF7F10\r\nEmpty=\r\n");

    plat::ProfileFile again(dir.file("cfg/ZIV.ini"));
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetString("Recent File List", "File1"), "/levels/a b.lvx");
    EXPECT_EQ(again.GetInt("FRAME", "Count", 0), -42);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(again.GetBinary("FRAME", "State", &bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>(placement, placement + sizeof placement));
    ASSERT_TRUE(again.GetBinary("FRAME", "Empty", &bytes));
    EXPECT_TRUE(bytes.empty());
    // Sections keep the order in which they were first created.
    EXPECT_EQ(again.Sections(), (std::vector<std::string>{"Recent File List", "FRAME"}));
    // The lower-case name finds FRAME, and entries keep the order in which they were written.
    EXPECT_EQ(again.Entries("frame"), (std::vector<std::string>{"Count", "State", "Empty"}));
}

TEST(ProfileFile, ReadsLfFilesNamesWithoutCaseAndKeepsComments) {
    plat::ProfileFile profile;
    // Blanks around names and values are trimmed. The empty [] header and its Lost entry are
    // dropped, while comment lines and non-entry lines are kept.
    profile.Parse("; made by hand\n[Frame]\n  Left = 10 \n# note\nnot an entry\n[frame]\nTop=20\n\n[]\nLost=1\n");
    EXPECT_EQ(profile.GetInt("FRAME", "LEFT", 0), 10);
    EXPECT_EQ(profile.GetInt("frame", "top", 0), 20);  // a repeated section is the same section
    // Frame keeps the spelling of its first header.
    EXPECT_EQ(profile.Sections(), (std::vector<std::string>{"Frame"}));
    EXPECT_TRUE(profile.WriteInt("FRAME", "left", 11));  // updates the existing entry in place
    // The rewrite keeps Left's original spelling with the new value, merges the second [frame]
    // into the first, and puts a blank line before the section header.
    EXPECT_EQ(profile.Text(),
              "; made by hand\r\n\r\n[Frame]\r\nLeft=11\r\n# note\r\nnot an entry\r\nTop=20\r\n");
}

TEST(ProfileFile, StringsComeBackExactly) {
    // Values with leading or trailing blanks, quotes, separators, brackets, backslashes or tabs
    // must read back unchanged, so the writer must encode them in a form the reader undoes.
    const char* values[] = {"", " leading", "trailing ", "\"quoted\"", "\"", "\"half", "a=b;c", "[x]", "C:\\dir\\f.lvx",
                            "tab\tinside", "\"\""};
    plat::ProfileFile profile;
    int i = 0;
    for (const char* value : values) ASSERT_TRUE(profile.WriteString("S", "V" + std::to_string(i++), value));
    plat::ProfileFile again;
    again.Parse(profile.Text());
    i = 0;
    // The "-" default tells a missing entry apart from an empty value.
    for (const char* value : values) EXPECT_EQ(again.GetString("S", "V" + std::to_string(i++), "-"), value);
    EXPECT_EQ(again.GetString("S", "missing", "fallback"), "fallback");
}

TEST(ProfileFile, RefusesWhatTheFileCouldNotCarry) {
    plat::ProfileFile profile;
    struct Case {
        const char* section;
        const char* entry;
        std::string value;
    } cases[] = {
        {"", "e", "v"},          {"a]b", "e", "v"},        {"s", "", "v"},        {"s", "a=b", "v"},
        {"s", "[e", "v"},        {"s", ";e", "v"},         {"s", " e", "v"},      {"s", "e", "line\nbreak"},
        {"s", "e", "cr\rhere"},  {"s\n[x]", "e", "v"},     {"s", "e\nf=1", "v"},  {"s", "e", std::string("nul\0", 4)},
    };
    // Each case has an empty or bracketed name, a name that starts like a comment, header or
    // blank, an equals sign, or a line break or NUL that would split the line.
    for (const Case& c : cases) {
        EXPECT_FALSE(profile.WriteString(c.section, c.entry, c.value)) << c.section << "/" << c.entry;
    }
    // Rejected writes leave no section behind.
    EXPECT_TRUE(profile.Sections().empty());
}

TEST(ProfileFile, NumbersAndBinaryValuesAreChecked) {
    plat::ProfileFile profile;
    profile.Parse(
        "[N]\na=12\nb=+7\nc=-2147483648\nd=2147483648\ne=12abc\nf=\ng=0x10\nh=\" 5\"\n"
        "[B]\nok=00ff10\nodd=ABC\nbad=GG\n");
    EXPECT_EQ(profile.GetInt("N", "a", -1), 12);
    EXPECT_EQ(profile.GetInt("N", "b", -1), 7);
    // INT32_MIN is accepted, but one past INT32_MAX is not.
    EXPECT_EQ(profile.GetInt("N", "c", -1), INT32_MIN);
    // Trailing text, empty values, hex and quoted numbers all fall back to the default.
    for (const char* name : {"d", "e", "f", "g", "h", "missing"}) EXPECT_EQ(profile.GetInt("N", name, -1), -1) << name;

    // Starts non-empty to show that GetBinary clears the output.
    std::vector<uint8_t> bytes{1};
    EXPECT_TRUE(profile.GetBinary("B", "ok", &bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    for (const char* name : {"odd", "bad", "missing"}) {
        bytes = {1};
        // An odd number of digits and non-hex digits both fail and leave the vector empty.
        EXPECT_FALSE(profile.GetBinary("B", name, &bytes)) << name;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(ProfileFile, DeletesEntriesAndSections) {
    plat::ProfileFile profile;
    profile.WriteString("A", "x", "1");
    profile.WriteString("A", "y", "2");
    profile.WriteString("B", "z", "3");
    // Names match without case, and the second delete finds nothing and returns false.
    EXPECT_TRUE(profile.DeleteEntry("a", "X"));
    EXPECT_FALSE(profile.DeleteEntry("A", "x"));
    EXPECT_FALSE(profile.HasEntry("A", "x"));
    EXPECT_TRUE(profile.HasEntry("A", "y"));
    EXPECT_TRUE(profile.DeleteSection("b"));
    EXPECT_FALSE(profile.DeleteSection("B"));
    EXPECT_EQ(profile.Text(), "[A]\r\ny=2\r\n");
}

TEST(ProfileFile, MissingFileLoadsEmpty) {
    TempDir dir;
    plat::ProfileFile profile(dir.file("none.ini"));
    profile.WriteString("A", "x", "1");
    // Loading an absent file fails and discards entries already written in memory.
    EXPECT_FALSE(profile.Load());
    EXPECT_TRUE(profile.Sections().empty());
    EXPECT_FALSE(plat::ProfileFile().Save());  // no path
}

TEST(ProfileFile, PathForUsesTheUserConfigFolder) {
    ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", "/tmp/cfg-home");
    // PathFor joins the config folder, the first name as a subfolder, and the second name plus
    // .ini.
    EXPECT_EQ(plat::ProfileFile::PathFor("ZIVS", "ZIV"), "/tmp/cfg-home/ZIVS/ZIV.ini");
}

// Writes fail with the file size limit in force: the old profile must be left whole and no
// scratch file behind, whoever runs the test.
TEST(ProfileFile, FailedSaveLeavesTheOldFile) {
    TempDir dir;
    plat::ProfileFile profile(dir.file("ZIV.ini"));
    profile.WriteString("Recent File List", "File1", "/levels/old.lvx");
    ASSERT_TRUE(profile.Save());
    const std::string before = ReadText(dir.file("ZIV.ini"));

    profile.WriteString("Recent File List", "File1", "/levels/new.lvx");
    // A 64 KiB value pushes the file past the 4096-byte limit set below.
    profile.WriteString("Big", "Value", std::string(64 * 1024, 'x'));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    // Ignoring SIGXFSZ turns the over-limit write into a failed call instead of ending the
    // process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = profile.Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadText(dir.file("ZIV.ini")), before);
    // Only ZIV.ini remains, so no scratch file is left beside it.
    EXPECT_EQ(dir.EntryCount(), 1u);
    // A folder that cannot be made fails too.
    WriteText(dir.file("blocker"), "x");
    // blocker is a file, so a folder of that name cannot be created.
    EXPECT_FALSE(plat::ProfileFile(dir.file("blocker/ZIV.ini")).Save());
}

}  // namespace
