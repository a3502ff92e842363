// Shortcut files: the export of the default table against a golden file,
// imports and their refusals, and changed keys surviving a ZIVS.CFG save
// and load (a removed key stays removed, a key moved to a later entry stays
// there), in a file that readers without the key record still load.

#include "editor/document/commands/shortcut_files.h"

#include <fstream>

#include "editor/document/commands/command_sets.h"
#include "editor/document/commands/key_names.h"
#include "editor/document/settings/shortcut_state_section.h"
#include "tests/editor/document/core_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using core_test::SplitRecords;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Golden() {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return ReadFile(std::string(data ? data : "tests/data") + "/shortcuts/defaults.key");
}

class ShortcutFilesTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The names come from the records bound to the slots.
        InstallCommands(1, BaseCommandSet, FullCommandSet);
    }
    ShortcutEntry& Entry(int command) { return *FindShortcutByCommand(command); }
    testing_support::TempDir dir;
};

TEST_F(ShortcutFilesTest, TheDefaultsExportAsTheGoldenFile) {
    const std::string path = dir.file("defaults.key");
    ASSERT_TRUE(ExportShortcutsTo(path.c_str()));
    const std::string text = ReadFile(path);
    EXPECT_EQ(text, Golden());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 71);
    EXPECT_NE(text.find("11 = 1005a  //Undo =  <Ctrl+Z>\r\n"), std::string::npos);
    EXPECT_NE(text.find("4 = 00  //Level Properties = \r\n"), std::string::npos);
    // Importing it changes nothing.
    const auto before = gShortcutTable;
    ASSERT_TRUE(ImportShortcutsFrom(path.c_str()));
    for (int i = 0; i < gShortcutCount; ++i) EXPECT_EQ(gShortcutTable[size_t(i)].key, before[size_t(i)].key);
}

TEST_F(ShortcutFilesTest, ImportAppliesPairsAnEarlierEntryDoesNotHold) {
    const std::string path = dir.file("mine.key");
    testing_support::WriteText(path,
                               "// comment\n"
                               "13 = 10058  //Cut = <Ctrl+X>\n"  // free: Cut gets Ctrl+X
                               "16 = 10043\n"                    // Copy, earlier, holds Ctrl+C
                               "  97 = 30074 trailing words\n"   // leading blanks, Shift+Ctrl+F5
                               "999 = 41\n"                      // no such entry
                               "twelve = 5\n"
                               "62 =\n");
    ASSERT_TRUE(ImportShortcutsFrom(path.c_str()));
    EXPECT_EQ(Entry(13).key, 0x10058);
    EXPECT_EQ(Entry(16).key, 0x2E);
    EXPECT_EQ(Entry(97).key, 0x30074);
    EXPECT_EQ(KeyName(Entry(97).key), "Shift+Ctrl+F5");
    EXPECT_EQ(Entry(62).key, 0x47);
    EXPECT_FALSE(ImportShortcutsFrom(dir.file("missing.key").c_str()));
}

TEST_F(ShortcutFilesTest, RemovedAndMovedKeysSurviveASettingsSaveAndLoad) {
    const std::string cfg = dir.file("ZIVS.CFG");
    CopySettingsText(theSettings.fileName, cfg.c_str());
    // Copy's Ctrl+C removed; Delete's key moved to Lock 3D View (95), later
    // in the table; Ctrl+T moved from Lock Views (94) to Scope Up (65),
    // earlier.
    Entry(14).key = 0;
    Entry(16).key = 0;
    Entry(95).key = 0x2E;
    Entry(94).key = 0;
    Entry(65).key = 0x10054;
    theSettings.Save();

    InitDefaultShortcuts();
    theSettings.Load();
    EXPECT_EQ(Entry(14).key, 0) << "removed stays removed";
    EXPECT_EQ(Entry(16).key, 0);
    EXPECT_EQ(Entry(95).key, 0x2E) << "moved to a later entry stays";
    EXPECT_EQ(Entry(94).key, 0);
    EXPECT_EQ(Entry(65).key, 0x10054);
    EXPECT_EQ(Entry(95).appliedKey, 0x2E);

    // The file as a reader without the key record sees it: section 6 first
    // with the keys that are set, the key record last, a second section-6
    // record, which such a reader skips.
    const std::vector<core_test::FileRecord> records = SplitRecords(testing_support::ReadBytes(cfg));
    ASSERT_GE(records.size(), 2u);
    const core_test::FileRecord& last = records.back();
    EXPECT_EQ(last.id, 6);
    EXPECT_EQ(core_test::ReadI32(last.body, 0), kShortcutStateTag);
    EXPECT_EQ(core_test::ReadI32(last.body, 4), 71);
    int section6 = 0;
    for (const auto& record : records) section6 += record.id == 6;
    EXPECT_EQ(section6, 2);
    const auto first = std::find_if(records.begin(), records.end(), [](const auto& r) { return r.id == 6; });
    const int32_t count = core_test::ReadI32(first->body, 0);
    EXPECT_EQ(first->body.size(), size_t(4 + 8 * count)) << "section 6 keeps its layout";
}

TEST_F(ShortcutFilesTest, AStoredStateSwapsKeysAndRefusesWhatItCannotApply) {
    // Undo and Copy swap keys; a fixed or unknown entry changes nothing.
    const int32_t pairs[] = {11, 0x10043, 14, 0x1005A, 999, 0x41, 62, 0x10054};
    ApplyShortcutState(pairs, 4);
    EXPECT_EQ(Entry(11).key, 0x10043);
    EXPECT_EQ(Entry(14).key, 0x1005A);
    EXPECT_EQ(Entry(62).key, 0) << "Ctrl+T is Lock Views'";
    EXPECT_EQ(Entry(94).key, 0x10054);
}

}  // namespace
