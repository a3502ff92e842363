/*
 * Tests start-up of the resource configuration: the ordered sources built below the program
 * folder, failure on a missing or empty data archive, the work folder, and options.scr parsing
 * along with its value helpers. Each test packs the data archive, may write an options.scr beside
 * the program, and calls StartUp, which makes the program folder current and logs message boxes.
 * Checks then read the settings globals and the source list. KeyCases pairs each options key with
 * a line that sets it away from its default, a reader that shows the setting as text, and the
 * expected and default texts, so one table serves both the full-options test and the shipped-file
 * test.
 */
#include "editor/document/resources/startup_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "editor/document/commands/shortcut_table.h"
#include "editor/document/resources/scr_values.h"
#include "level/services/settings_records.h"
#include "library/lod.h"
#include "tests/editor/document/resources/resource_fixture.h"
#include "tests/support/recorded_args.h"

namespace {

namespace fs = std::filesystem;
using resource_test::ResourceTest;

// Adds nothing; the fixture resets the globals before and after each test.
class StartupResourcesTest : public ResourceTest {};

struct SourceRow {
    const char* label;
    int kind;
    bool recurse;
    const char* folder;  // below the program folder; "" for the archives
};

TEST_F(StartupResourcesTest, BuildsTheSourcesInOrderBelowTheProgramFolder) {
    PackDataArchive({{"light.gem", "shape"}});
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(messages_.empty());
    // Fourteen sources in search order. Models, compiled levels, terrains, sprites and sounds all
    // start in the work folder and search sub-folders, as do prefabs.
    const SourceRow rows[] = {
        {"[work]", 3, false, "work"},          {"[models]", 5, true, "work"},
        {"[lvcs]", 6, true, "work"},           {"[terrains]", 7, true, "work"},
        {"[sprites]", 8, true, "work"},        {"[sounds]", 9, true, "work"},
        {"[prefabs]", 4, true, "prefabs"},     {"[wads]", 10, false, "wads"},
        {"[template]", 14, false, "template"}, {"[data]", 12, false, "data"},
        {"[data2]", 1, false, nullptr},        {"[kva]", 15, false, nullptr},
        {"[bin]", 11, false, "bin"},           {"[root]", 2, false, ""},
    };
    ASSERT_EQ(ResourceSourceCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < ResourceSourceCount(); ++i) {
        const SourceRow& row = rows[i];
        const CFolderSource* source = GetResourceSource(i);
        SCOPED_TRACE(row.label);
        EXPECT_STREQ(source->GetLabel(), row.label);
        EXPECT_EQ(source->kind, row.kind);
        EXPECT_EQ(source->recurse != 0, row.recurse);
        // A null folder expects an empty path, "" expects the program folder itself, and any other
        // value expects that folder below it.
        const std::string folder = !row.folder ? "" : *row.folder ? At(row.folder) : root_;
        EXPECT_EQ(source->GetPath(), folder);
    }
    // The work folder was made; kind 1 is the data archive.
    EXPECT_TRUE(fs::is_directory(At("work")));
    EXPECT_STREQ(FindResourceSource(1)->GetLabel(), "[data2]");
    EXPECT_STREQ(GetResourceFolder(3), At("work").c_str());
    // Kind 13 has no source, so it gets null.
    EXPECT_EQ(GetResourceFolder(13), nullptr);
    // The level model reaches the path through its file services.
    EXPECT_STREQ(::GetWorkFolder(), At("work").c_str());
    std::unique_ptr<file_t> shape(::OpenResourceFile("LIGHT.GEM", 0, nullptr));
    EXPECT_NE(shape, nullptr);
}

TEST_F(StartupResourcesTest, MissingOrEmptyDataArchiveFailsWithOneMessageAndStillBuildsTheList) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "no file");
        // The second pass leaves a zero-length ZIVS.DAT where the first had none.
        if (empty) testing_support::WriteText(At("ZIVS.DAT"), "");
        messages_.clear();
        EXPECT_FALSE(StartUp());
        // Exactly one message names the file, yet all 14 sources are still built, and a lookup
        // limited to the data archive's kind finds nothing.
        EXPECT_EQ(messages_, (std::vector<std::string>{"File not found 'ZIVS.DAT'"}));
        EXPECT_EQ(ResourceSourceCount(), 14);
        EXPECT_EQ(DataArchive(), nullptr);
        EXPECT_FALSE(
            ResourceExists("anything.gem", nullptr, nullptr, nullptr, std::vector<int>{1, 0}.data()));
    }
}

// An absolute work path is kept as given and is created together with its missing parent folders.
TEST_F(StartupResourcesTest, WorkFolderKeepsAnAbsolutePathAndIsCreatedWithEveryLevel) {
    PackDataArchive({{"a.txt", "a"}});
    const std::string work = At("deep/er/work");
    CopySettingsText(theSettings.folders.workFolder, work.c_str());
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(fs::is_directory(work));
    EXPECT_STREQ(GetResourceFolder(kSourceWork), work.c_str());
}

// Every key of options.scr, a line that sets it away from its default, and
// the value it reads back as text.
struct KeyCase {
    const char* line;
    // Read after StartUp, because the lambdas hold pointers to the globals rather than copies of
    // their values.
    std::function<std::string()> value;
    std::string expected;
    std::string defaultValue;
};

// Formats as unsigned upper-case hex, e.g. 238 gives "0xEE".
std::string Hex(int32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(v));
    return text;
}

std::vector<KeyCase> KeyCases(const std::string& root) {
    CFolderPrefs& f = theSettings.folders;
    CSessionPrefs& s = gSettings.session;
    // Appends " set" or " unset" from the folder's valid flag; folders without a flag pass null.
    auto folder = [](const char* text, const int32_t* set) {
        return [text, set] { return std::string(text) + (set ? (*set ? " set" : " unset") : ""); };
    };
    auto number = [](const int32_t* v) { return [v] { return std::to_string(*v); }; };
    auto bits = [](const int32_t* v) { return [v] { return Hex(*v); }; };
    // Relative folder values are joined to the program folder with "/", and absolute ones are
    // kept. Bit keys can read back less than their binary text: 11111111 (0xFF) reads back 0xEE
    // and 1 reads back 0, and ThinScrollBarWidth 11 reads back 10.
    return {
        {"ModelsFolder = \"mdl\"", folder(f.modelsFolder, &f.modelsValid), root + "/mdl set",
         root + "/work unset"},
        {"CompiledLevelsFolder = \"/abs/lvc\"", folder(f.lvcsFolder, &f.lvcsValid), "/abs/lvc set",
         root + "/work unset"},
        {"TerrainsFolder = \"ter\"", folder(f.terrainsFolder, &f.terrainsValid), root + "/ter set",
         root + "/work unset"},
        {"SpritesFolder = \"spr\"", folder(f.spritesFolder, &f.spritesValid), root + "/spr set",
         root + "/work unset"},
        {"SoundsFolder = \"snd\"", folder(f.soundsFolder, &f.soundsValid), root + "/snd set",
         root + "/work unset"},
        {"PrefabsFolder = \"My Prefabs\"", folder(f.prefabsFolder, nullptr), root + "/My Prefabs",
         root + "/prefabs"},
        {"WadsFolder = \"textures\\wads\"", folder(f.wadsFolder, nullptr), root + "/textures\\wads",
         root + "/wads"},
        {"CompilerOptions = \"-v -l\"", [] { return std::string(theSettings.build.compilerOptions); },
         "-v -l", "-solidsky -b -v -l -g"},
        {"WriteSourceVersion = off", number(&s.writeSourceVersion), "0", "1"},
        {"WriteSourceExtras = yes", number(&s.writeSourceExtras), "1", "0"},
        {"WadListing = TRUE", number(&s.wadListing), "1", "0"},
        {"ExtractMipLevels = 1", number(&s.extractMipLevels), "1", "0"},
        {"MoveRecompute = 11111111", bits(&s.moveRecompute), "0xEE", "0x0"},
        {"RotateRecompute = 1", bits(&s.rotateRecompute), "0x0", "0xC0000"},
        {"ScaleRecompute = '10'", bits(&s.scaleRecompute), "0x2", "0xC0000"},
        {"GroupMoveRecompute = 1000000000000000000000", bits(&s.groupMoveRecompute), "0x200000", "0x0"},
        {"GroupRotateRecompute = 0", bits(&s.groupRotateRecompute), "0x0", "0xC0002"},
        {"GroupScaleRecompute = 1110", bits(&s.groupScaleRecompute), "0xE", "0xC0002"},
        {"VertexRecompute = 1000000", bits(&s.vertexRecompute), "0x40", "0x20000"},
        {"ScopeRecompute = 11111111111111111111111111111111", bits(&s.scopeRecompute), "0xEE00EE", "0x0"},
        {"ProjectBarOption = on", number(&s.projectBarOption), "1", "0"},
        {"ViewList = NO", number(&s.viewListEnabled), "0", "1"},
        {"UndoDepth = 12", number(&s.undoDepth), "12", "8"},
        {"SortTextures = True", number(&s.sortTextures), "1", "0"},
        {"KeepNamedBlobs = false", number(&s.keepNamedBlobs), "0", "1"},
        {"KeepWindowPlacement = 0", number(&s.keepWindowPlacement), "0", "1"},
        {"KeepBarStates = Off", number(&s.keepBarStates), "0", "1"},
        {"ThinScrollBarWidth = 11", number(&gStartupOptions.thinScrollBarWidth), "10", "6"},
        {"PickSameType = 3", number(&gViewInput.pickSameType), "3", "0"},
        {"CopyDragShift = ON",
         [] {
             // CopyDragShift = ON sets the modifier to 0x20000 and clears the plain drag switch.
             return Hex(gStartupOptions.copyDragModifier) + " " +
                    std::to_string(gStartupOptions.plainDragSwitch);
         },
         "0x20000 0", "0x10000 1"},
    };
}

TEST_F(StartupResourcesTest, OptionsFileBesideTheProgramSetsEveryListedValue) {
    // The packed file says otherwise; the program folder's copy wins.
    PackDataArchive({{"options.scr", "UndoDepth = 2\r\nPickSameType = 9\r\n"}});
    const std::vector<KeyCase> cases = KeyCases(root_);
    std::string text = "; every key\r\n";
    // Each line is tab-indented and ends in CRLF, so leading blanks and CR are accepted.
    for (const KeyCase& c : cases) text += std::string("\t") + c.line + "\r\n";
    Write("options.scr", text);
    ASSERT_TRUE(StartUp());
    for (const KeyCase& c : cases) EXPECT_EQ(c.value(), c.expected) << c.line;
    // Derived folders that were set keep their place when the work folder moves.
    searchpath::SetWorkFolder("/elsewhere");
    EXPECT_STREQ(theSettings.folders.modelsFolder, At("mdl").c_str());
    EXPECT_STREQ(GetResourceFolder(kSourceModels), At("mdl").c_str());
    EXPECT_STREQ(GetResourceFolder(kSourceWads), At("textures\\wads").c_str());
    // Every key has a hash of its own.
    std::set<uint32_t> hashes;
    for (const ScrKeyword& key : ScrKeywords())
        hashes.insert(ScrKeyHash(key.word, int(std::strlen(key.word))));
    EXPECT_EQ(hashes.size(), ScrKeywords().size());
    // One keyword more than the cases, since CopyDragCtrl is only tried in the next test.
    EXPECT_EQ(ScrKeywords().size(), cases.size() + 1);  // CopyDragCtrl is tried below
}

TEST_F(StartupResourcesTest, OptionsFileInTheDataArchiveIsReadWhenNoneLiesBesideTheProgram) {
    PackDataArchive({{"options.scr", "UndoDepth = 2\nCopyDragCtrl = yes\n"}});
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(gSettings.session.undoDepth, 2);
    // CopyDragCtrl = yes selects the Ctrl modifier and clears the plain drag switch.
    EXPECT_EQ(gStartupOptions.copyDragModifier, kKeyCtrl);
    EXPECT_EQ(gStartupOptions.plainDragSwitch, 0);
}

TEST_F(StartupResourcesTest, WithoutOptionsEveryDerivedFolderFollowsTheWorkFolder) {
    PackDataArchive({{"a.txt", "a"}});
    ASSERT_TRUE(StartUp());
    // With no options, all five derived folders and the work folder follow the new work path.
    searchpath::SetWorkFolder("/levels/town");
    for (int kind : {kSourceModels, kSourceLvcs, kSourceTerrains, kSourceSprites, kSourceSounds})
        EXPECT_STREQ(GetResourceFolder(kind), "/levels/town") << kind;
    EXPECT_STREQ(GetResourceFolder(kSourceWork), "/levels/town");
}

TEST_F(StartupResourcesTest, ShippedOptionsFileStatesEveryKeyAndChangesNoDefault) {
    // The shipped file lies two folders above ZIV_TEST_DATA, in data/zivs.
    const char* testData = std::getenv("ZIV_TEST_DATA");
    ASSERT_NE(testData, nullptr);
    const std::string shipped = testing_support::ReadText(
        (fs::path(testData).parent_path().parent_path() / "data" / "zivs" / "options.scr").string());
    for (const ScrKeyword& key : ScrKeywords())
        EXPECT_NE(shipped.find(std::string(key.word) + " = "), std::string::npos) << key.word;
    // The archive the build packs carries the same file.
    lod_t packed((testing_support::BuildDir() + "/ZIVS.DAT").c_str());
    std::unique_ptr<file_t> file(packed.OpenRead("options.scr"));
    ASSERT_NE(file, nullptr);
    // The build's archive must carry a copy of the same length.
    EXPECT_EQ(file->GetLen(), static_cast<long>(shipped.size()));

    Write("options.scr", shipped);
    PackDataArchive({{"a.txt", "a"}});
    ASSERT_TRUE(StartUp());
    // With the shipped file every setting keeps its default.
    for (const KeyCase& c : KeyCases(root_)) EXPECT_EQ(c.value(), c.defaultValue) << c.line;
}

TEST_F(StartupResourcesTest, KeysNeedBlanksAroundTheEqualsSignAndLongLinesAreCut) {
    const std::string longValue(3000, 'x');
    Write("options.scr",
          "UndoDepth=12\n"
          "ThinScrollBarWidth = 7\n"
          "CompilerOptions = \"" +
              longValue +
              "\"\n"
              "PickSameType = 4\n"
              "; PickSameType = 5\n"
              "UnknownKey = 1\n");
    PackDataArchive({{"a.txt", "a"}});
    ASSERT_TRUE(StartUp());
    // "UndoDepth=12" lacks blanks and is skipped, so the default 8 stays.
    EXPECT_EQ(gSettings.session.undoDepth, 8);
    EXPECT_EQ(gStartupOptions.thinScrollBarWidth, 6);
    // The 3000-character value keeps only 127 characters.
    EXPECT_EQ(std::string(theSettings.build.compilerOptions), std::string(127, 'x'));
    // The commented line and the unknown key change nothing, so 4 stays.
    EXPECT_EQ(gViewInput.pickSameType, 4);
}

TEST(ScrValues, BooleansIntegersAndLimits) {
    struct BoolCase {
        const char* text;
        bool value;
    };
    const BoolCase bools[] = {{"= On", true}, {"= yes", true},    {"= TRUE", true}, {"= 1", true},
                              {"= 10", true}, {"= Off", false},   {"= no", false},  {"= Y", false},
                              {"= 2", false}, {"= maybe", false}, {"=", false},     {"On", false},
                              {"=On", false}, {nullptr, false},   {"= ONE", true}};
    // A value needs "= " before it and matches in any case; text that begins with a true word,
    // such as "10" or "ONE", is true as well.
    for (const BoolCase& c : bools) EXPECT_EQ(ScrBool(c.text), c.value) << (c.text ? c.text : "null");

    EXPECT_EQ(ScrInt("= 42"), 42);
    EXPECT_EQ(ScrInt("= -7"), -7);
    // Only a minus sign is taken, "+7" reads as 0, and without "= " the result is 0.
    EXPECT_EQ(ScrInt("= +7"), 0);
    EXPECT_EQ(ScrInt("= x1"), 0);
    EXPECT_EQ(ScrInt("42"), 0);
    EXPECT_EQ(ScrInt(nullptr), 0);

    char folder[8] = "old";
    // The value needs "= " and a double quote; on failure the buffer is left unchanged.
    EXPECT_FALSE(ScrString("= new", folder, sizeof folder));
    EXPECT_STREQ(folder, "old");
    EXPECT_FALSE(ScrString("\"new\"", folder, sizeof folder));
    EXPECT_TRUE(ScrString("= \"a b\" ; rest", folder, sizeof folder));
    EXPECT_STREQ(folder, "a b");
    // An unclosed quote runs to the line end and is cut to fit 8 bytes: "unclose" plus the
    // terminator.
    EXPECT_TRUE(ScrString("= \"unclosed\r\n", folder, sizeof folder));
    EXPECT_STREQ(folder, "unclose");

    int32_t word = 5;
    // The value needs "= " and only 0 or 1 digits, and 34 digits is too many; each failure leaves
    // the word unchanged.
    EXPECT_FALSE(ScrBits("101", word));
    EXPECT_FALSE(ScrBits("= 10x1", word));
    const std::string tooLong = "= " + std::string(34, '1');
    EXPECT_FALSE(ScrBits(tooLong.c_str(), word));
    EXPECT_FALSE(ScrBits("=", word));
    EXPECT_EQ(word, 5);
    EXPECT_TRUE(ScrBits("= 110", word));
    EXPECT_EQ(word, 6);

    // The hash: sum of (c + 26), first and last character on top.
    EXPECT_EQ(ScrKeyHash("ab", 2),
              uint32_t(('a' + 26) + ('b' + 26)) | uint32_t('a') << 24 | uint32_t('b') << 16);
    EXPECT_EQ(ScrKeyHash("a b", 3), uint32_t('a' + 26));
    EXPECT_EQ(ScrKeyHash(" a", 2), uint32_t('a' + 26) | uint32_t(' ') << 24 | uint32_t('a') << 16);
}

TEST_F(StartupResourcesTest, UndoDepthAndScrollBarWidthRanges) {
    struct Case {
        const char* line;
        int32_t undo;
        int32_t width;
    };
    // Undo depth is kept from 1 to 16 and becomes 1 outside that range; the width is kept from 4
    // to 16 and falls back to 6 outside it.
    const Case cases[] = {{"UndoDepth = 0\nThinScrollBarWidth = 3\n", 1, 6},
                          {"UndoDepth = 17\nThinScrollBarWidth = 18\n", 1, 6},
                          {"UndoDepth = 16\nThinScrollBarWidth = 16\n", 16, 16},
                          {"UndoDepth = 1\nThinScrollBarWidth = 4\n", 1, 4}};
    PackDataArchive({{"a.txt", "a"}});
    for (const Case& c : cases) {
        // Each case reads into the same globals, so they are reset before every StartUp.
        resource_test::ResetResourceGlobals();
        Write("options.scr", c.line);
        ASSERT_TRUE(StartUp());
        EXPECT_EQ(gSettings.session.undoDepth, c.undo) << c.line;
        EXPECT_EQ(gStartupOptions.thinScrollBarWidth, c.width) << c.line;
    }
}

}  // namespace
