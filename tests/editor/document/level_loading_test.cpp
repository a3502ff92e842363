// Level loading: a level source becomes the document's level, and saving it
// again gives the same file.

#include "editor/document/level_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "editor/document/frame_hooks.h"
#include "editor/document/level_loaded_hooks.h"
#include "editor/document/map_properties.h"
#include "editor/document/project_pages.h"
#include "editor/document/string_ids.h"
#include "editor/ui/controls/tree_item_record.h"
#include "level/entities/light_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/start_entity.h"
#include "level/files/lvx_reader.h"
#include "level/files/lvx_writer.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteText;

// Ends each line with "\n". An empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// "line N" for the first line that is exactly text.
std::string LineOf(const std::vector<std::string>& lines, const std::string& text) {
    // A text that is missing is recorded as a failure, and the result is then "line" followed by
    // the list size plus one.
    const auto at = std::find(lines.begin(), lines.end(), text);
    EXPECT_NE(at, lines.end()) << text;
    return "line " + std::to_string(at - lines.begin() + 1);
}

// The box is 32 units on each side, with x and y from -16 to 16 and z from 0 to 32. Each face
// lists four vertex indices, and only the first face has texture fields after the colon.
const std::vector<std::string> kBox = {
    "\tvertices 8",
    "\tfaces 6",
    "\t-16 -16 0   -16 -16 32   -16 16 0",
    "\t-16 16 32   16 -16 0   16 -16 32",
    "\t16 16 0   16 16 32",
    "\t4  1 0 2 3 : stone 0 0 0 1 1 : 0000 0 50 ndef",
    "\t4  4 5 7 6",
    "\t4  0 1 5 4",
    "\t4  3 2 6 7",
    "\t4  2 0 4 6",
    "\t4  1 3 7 5",
};

// A root holding one object that has a block and a light, with the level's
// record; objects beyond 1 are named in objectCount but not written.
std::string TwoPartLevel(int objectCount, const std::string& rootChildren) {
    // The header declares objectCount objects, but only records 0 and 1 are written. For example,
    // TwoPartLevel(9, "7, 1, 8") gives root children 7 and 8 that cannot be read.
    std::vector<std::string> lines = {
        "// LVX2", "", "blocks 1", "entities 2", "objects " + std::to_string(objectCount), "", "block 0 {"};
    lines.insert(lines.end(), kBox.begin(), kBox.end());
    for (const char* line : {"}",
                             "",
                             "level 0 {",
                             "\t<t.$$w>",
                             "\t<t.raw>",
                             "\t12",
                             "\t370",
                             "\t95",
                             "\t<main.skr>",
                             "\t100 0 0",
                             "\t0 0 0",
                             "\t0 0 0",
                             "\t0 50 100",
                             "\t10 20 30",
                             "\t0 0 0",
                             "}",
                             "",
                             "light 1 {   // lamp",
                             "\t100 50 0 250 101",
                             "}",
                             "",
                             "object 0 {  // Root",
                             "\t(0 0 0) (0 0 0) (1 1 1)"})
        lines.push_back(line);
    // rootChildren is written after "object " as the list for object 0, so "1, 2" becomes
    // "\tobject 1, 2".
    lines.push_back("\tobject " + rootChildren);
    for (const char* line : {"\tlevel 0", "}", "", "object 1 {  // both", "\t(8 4 2) (0 0 0) (1 1 1)",
                             "\tblock 0", "\tlight 1", "}"})
        lines.push_back(line);
    return Lines(lines);
}

class LevelLoadingTest : public doc_test::DocTest {
protected:
    // The recorded boxes and the answer are function-local statics that outlive a test, so each
    // test clears them here.
    void SetUp() override {
        doc_test::DocTest::SetUp();
        SetButtonBoxRunner(&RecordBox);
        boxes().clear();
        answer() = 0;
    }
    // A recorded box holds its text and its three button ids, with 0 where no button is given.
    struct Box {
        std::string text;
        int ids[3];
    };
    static std::vector<Box>& boxes() {
        static std::vector<Box> b;
        return b;
    }
    static int& answer() {
        static int a = 0;
        return a;
    }
    // Records the box and returns the current answer, which is 0 unless a test sets one.
    static int RecordBox(const char* text, int id1, int id2, int id3) {
        boxes().push_back({text, {id1, id2, id3}});
        return answer();
    }
    // The document with the file's level; null when the open failed.
    CZIVDoc* Open(const std::string& name, const std::string& text) {
        WriteText(dir.file(name), text);
        auto* doc = new CZIVDoc;
        std::string path = dir.file(name);
        if (!doc->OnOpenDocument(path)) {
            delete doc;
            return nullptr;
        }
        doc->CompleteLoad();
        return doc;
    }
};

TEST_F(LevelLoadingTest, TheSampleLevelSavesBackUnchanged) {
    testing_support::ScopedEnv env;
    // A fixed time is needed because the written level is compared byte for byte with the sample.
    env.Set("SOURCE_DATE_EPOCH", "1767268800");  // the sample's "Created" date
    const fs::path samples = doc_test::SourceRoot() / "samples";
    for (const char* file : {"sample.lvx", "sample.ziv", "sample.wad", "sample.raw"})
        fs::copy_file(samples / file, dir.path() / file);
    const std::vector<uint8_t> original = ReadBytes(dir.file("sample.lvx"));
    const std::vector<uint8_t> originalSide = ReadBytes(dir.file("sample.ziv"));

    auto* doc = new CZIVDoc;
    std::string path = dir.file("sample.lvx");
    ASSERT_TRUE(doc->OnOpenDocument(path));
    // The path name is set so that DoFileSave below writes to sample.lvx.
    doc->SetPathName(path.c_str(), false);
    doc->CompleteLoad();
    // An empty box list means the sample loads without a single load error.
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(doc->GetTitle(), "sample.lvx");
    EXPECT_STREQ(doc->GetPaletteFileName(), "sample.raw");
    ASSERT_EQ(doc->GetWadCount(), 1);
    EXPECT_STREQ(doc->GetWadEntry(0)->GetFullPath(), dir.file("sample.wad").c_str());
    EXPECT_EQ(GetSunAzimuth(), 45.0f);
    EXPECT_EQ(GetNexus(), 0);
    EXPECT_EQ(gLevelState.root->CountKind(OBJ_BLOCK, kObjFamilyMask), 50);
    EXPECT_EQ(fs::current_path(), dir.path()) << "the level's folder is the current folder";
    // The side file's materials and saved views are back.
    ASSERT_EQ(doc->materials.size(), 2u);
    EXPECT_STREQ(doc->materials[0].key, "brick_red");
    EXPECT_EQ(doc->materials[0].apply.xScale, 2.0f);
    EXPECT_EQ(doc->materials[1].apply.angle, 45.0f);
    ASSERT_EQ(doc->savedViews.size(), 2u);
    EXPECT_STREQ(doc->savedViews[0].name, "Overview");
    EXPECT_STREQ(doc->savedViews[1].name, "First room");
    EXPECT_EQ(doc->savedViews[1].states[3].viewKind, kView3D);
    EXPECT_EQ(doc->savedViews[1].states[3].zoom, 1.5f);

    // Save finds the file holding the level and leaves it; written anew, the
    // level has the same bytes.
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(ReadBytes(dir.file("sample.lvx")), original);
    // The absence of sample.bak shows that saving an unchanged level makes no backup.
    EXPECT_FALSE(fs::exists(dir.file("sample.bak")));
    // The level is also written to a new file, which must match the original bytes.
    ASSERT_TRUE(WriteLevelSource(dir.file("again.lvx").c_str()));
    EXPECT_EQ(ReadBytes(dir.file("again.lvx")), original);
    // The side file is removed so that SaveModified has to write it again rather than leave the
    // old one in place.
    fs::remove(dir.path() / "sample.ziv");
    ASSERT_TRUE(doc->SaveModified());
    EXPECT_EQ(ReadBytes(dir.file("sample.ziv")), originalSide)
        << "closing writes the side file as it was read";
}

// The record's colours pass through PercentToByte. For example, the sun colour bytes 26, 51 and 77
// are 10, 20 and 30 percent.
TEST_F(LevelLoadingTest, TheLevelRecordSetsTheMapProperties) {
    CZIVDoc* doc = Open("t.lvx", TwoPartLevel(2, "1"));
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetPaletteFileName(), "t.raw");
    EXPECT_EQ(GetNexus(), 12);
    EXPECT_EQ(GetSunAzimuth(), 10.0f);
    EXPECT_EQ(GetSunElevation(), 90.0f);
    EXPECT_STREQ(doc->GetMainScriptName(), "main.skr");
    EXPECT_EQ(GetFogColor(0), 0x0000FFu);
    EXPECT_EQ(GetFogColor(3), 0xFF8000u);
    EXPECT_EQ(GetSunColor(), uint32_t(26 | 51 << 8 | 77 << 16));
    EXPECT_EQ(GetAmbientColor(), 0u);
    EXPECT_EQ(doc->GetWadCount(), 0) << "the build WAD of the record is no WAD entry";
}

TEST_F(LevelLoadingTest, ABlockAndALightBecomeAGroupOfTheTwo) {
    // The group takes its name "both" from the comment on object 1's record, and the light takes
    // "lamp" from its own record's comment.
    CZIVDoc* doc = Open("t.lvx", TwoPartLevel(2, "1"));
    ASSERT_NE(doc, nullptr);
    CGroupObj* root = gLevelState.root;
    ASSERT_EQ(root->GetChildCount(), 1);
    auto* group = dynamic_cast<CGroupObj*>(root->GetChild(0));
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->name, "both");
    // The group's x of 8 comes from the "(8 4 2)" placement of object 1.
    EXPECT_EQ(group->GetPosition()->x, 8.0f) << "the group takes the placement";
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_TRUE(IsObjFamily(group->GetChild(0)->type, OBJ_BLOCK));
    auto* light = dynamic_cast<CLightEntity*>(group->GetChild(1));
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->name, "lamp");
    EXPECT_EQ(light->GetColor(), uint32_t(255 | 128 << 8));
    EXPECT_EQ(light->range, 250.0f);
    EXPECT_EQ(light->lightFlags, 5u);
    EXPECT_EQ(gLevelState.currentGroup, group) << "the one top group is the scope";
}

TEST_F(LevelLoadingTest, AnItemThatCannotBeReadAsks) {
    // The level declares nine objects, but the root lists 7, 1 and 8. Under Yes, one box appears
    // for 7 and one for 8, and object 1 still loads. Under Yes to all, only the first box appears.
    // Under Cancel, nothing loads.
    const struct {
        int answer;
        int boxes;
        int children;
    } cases[] = {
        {kStrYes, 2, 1},       // each missing object asks, the rest loads
        {kStrYesToAll, 1, 1},  // no further boxes
        {kStrCancel, 1, 0},    // the level is empty
        {0, 2, 1},             // Escape counts as "Yes"
    };
    for (const auto& c : cases) {
        boxes().clear();
        answer() = c.answer;
        CZIVDoc* doc = Open("t.lvx", TwoPartLevel(9, "7, 1, 8"));
        // ASSERT ends the whole test on the first failing case.
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(int(boxes().size()), c.boxes) << c.answer;
        EXPECT_EQ(gLevelState.root->GetChildCount(), c.children) << c.answer;
        ASSERT_FALSE(boxes().empty());
        // The first box is about object 7, the first entry in the list that cannot be read.
        EXPECT_EQ(boxes()[0].text.rfind("Load error  object #7\n", 0), 0u) << boxes()[0].text;
        EXPECT_EQ(boxes()[0].ids[0], kStrYes);
        EXPECT_EQ(boxes()[0].ids[1], kStrYesToAll);
        EXPECT_EQ(boxes()[0].ids[2], kStrCancel);
        // Each case closes its document before the next Open.
        doc->OnCloseDocument();
    }
}

TEST_F(LevelLoadingTest, AFileTheReaderCannotOpenSaysSoWithYesOnly) {
    CLvxReader reader;
    // The reader is used directly, without a document, so the box comes straight from
    // LoadLevelFromReader.
    EXPECT_EQ(LoadLevelFromReader(dir.file("missing.lvx").c_str(), reader, kLoadLevel), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    // The box starts "Load error" with no item named, then names the file, and offers Yes only.
    EXPECT_EQ(boxes()[0].text.rfind("Load error\n", 0), 0u) << boxes()[0].text;
    EXPECT_NE(boxes()[0].text.find("missing.lvx"), std::string::npos);
    EXPECT_EQ(boxes()[0].ids[0], kStrYes);
    EXPECT_EQ(boxes()[0].ids[1], 0);
    EXPECT_EQ(boxes()[0].ids[2], 0);
}

// An object holding only a block has no group of its own, so the block ends up directly under the
// root named "Root".
TEST_F(LevelLoadingTest, ASingleBlockIsWrappedIntoTheRoot) {
    std::vector<std::string> lines = {"// LVX2", "blocks 1", "entities 0", "objects 1", "block 0 {"};
    lines.insert(lines.end(), kBox.begin(), kBox.end());
    for (const char* line : {"}", "object 0 {", "\t(0 0 0) (0 0 0) (1 1 1)", "\tblock 0", "}"})
        lines.push_back(line);
    CZIVDoc* doc = Open("b.lvx", Lines(lines));
    ASSERT_NE(doc, nullptr);
    CGroupObj* root = gLevelState.root;
    EXPECT_EQ(root->type, OBJ_ROOT);
    EXPECT_STREQ(root->name, "Root");
    ASSERT_EQ(root->GetChildCount(), 1);
    EXPECT_TRUE(IsObjFamily(root->GetChild(0)->type, OBJ_BLOCK));
    EXPECT_STREQ(doc->GetPaletteFileName(), "palette.pcx") << "a level naming no palette gets the default";
}

// A child list naming an item built already (here an ancestor, and the block
// listed under two groups) gets the load-error box for that item instead of
// building it again without end; the box says where and why.
TEST_F(LevelLoadingTest, AnItemIsBuiltOnceEvenWhenChildListsNameItAgain) {
    // Object 0 lists 1 and 2, object 1 lists 2 and 0, and object 2 holds the block. The build goes
    // 0, then 1, then 2, which becomes the block. Object 1's 0 is still open above, so the first
    // box appears. Back in object 0, object 2 is already built, so the second box appears.
    std::vector<std::string> lines = {"// LVX2", "blocks 1", "entities 0", "objects 3", "block 0 {"};
    lines.insert(lines.end(), kBox.begin(), kBox.end());
    for (const char* line : {"}", "object 0 {", "\t(0 0 0) (0 0 0) (1 1 1)", "\tobject 1, 2", "}",
                             "object 1 {", "\t(0 0 0) (0 0 0) (1 1 1)", "\tobject 2, 0", "}", "object 2 {",
                             "\t(0 0 0) (0 0 0) (1 1 1)", "\tblock 0", "}"})
        lines.push_back(line);
    answer() = kStrYes;
    CZIVDoc* doc = Open("loop.lvx", Lines(lines));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text,
              "Load error  object #0\n" + LineOf(lines, "\tobject 2, 0") + ": object 0 would hold itself\n");
    EXPECT_EQ(boxes()[1].text, "Load error  object #2\n" + LineOf(lines, "\tobject 1, 2") +
                                   ": object 2 is named a second time\n");
    // The root has one child, the group for object 1, and that group holds only the block built
    // for object 2.
    CGroupObj* root = gLevelState.root;
    ASSERT_EQ(root->GetChildCount(), 1);
    auto* inner = dynamic_cast<CGroupObj*>(root->GetChild(0));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->GetChildCount(), 1);
    EXPECT_TRUE(IsObjFamily(inner->GetChild(0)->type, OBJ_BLOCK));
    EXPECT_EQ(gLevelState.root->CountKind(OBJ_BLOCK, kObjFamilyMask), 1);
}

TEST_F(LevelLoadingTest, NestingDeeperThanAnyLevelNeedsIsRefused) {
    // Object i holds object i + 1, and only object 299 holds the block, so the chain is 300 levels
    // deep.
    const int count = 300;
    std::vector<std::string> lines = {"// LVX2", "blocks 1", "entities 0", "objects " + std::to_string(count),
                                      "block 0 {"};
    lines.insert(lines.end(), kBox.begin(), kBox.end());
    lines.push_back("}");
    for (int i = 0; i < count; ++i) {
        lines.push_back("object " + std::to_string(i) + " {");
        lines.push_back("\t(0 0 0) (0 0 0) (1 1 1)");
        lines.push_back(i + 1 < count ? "\tobject " + std::to_string(i + 1) : "\tblock 0");
        lines.push_back("}");
    }
    answer() = kStrYes;
    CZIVDoc* doc = Open("deep.lvx", Lines(lines));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    // The first entry past the limit is object 256, named in object 255's record. There is only
    // one box, and the block at the bottom is never built.
    EXPECT_EQ(boxes()[0].text, "Load error  object #256\n" + LineOf(lines, "\tobject 256") +
                                   ": groups nested deeper than 256\n");
    EXPECT_EQ(gLevelState.root->CountKind(OBJ_BLOCK, kObjFamilyMask), 0);
}

// A child list naming an object the level does not have loses that
// reference only: the box says so for the list's object, the rest of the
// level loads and is saved.
TEST_F(LevelLoadingTest, AChildBeyondTheCountLosesOnlyTheReference) {
    // Object 0 lists 1 and 2, but only two objects are declared, so 2 is out of range.
    answer() = kStrYes;
    const std::string text = TwoPartLevel(2, "1, 2");
    CZIVDoc* doc = Open("t.lvx", text);
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> lines;
    // Splits the text at each newline. The text ends with a newline, so no line is lost.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Load error  object #0\n" + LineOf(lines, "\tobject 1, 2") +
                                   ": object 2 beyond the object count 2\n");
    EXPECT_EQ(gLevelState.root->CountKind(OBJ_BLOCK, kObjFamilyMask), 1);
    EXPECT_EQ(gLevelState.root->CountKind(OBJ_LIGHT, 0xFFFFFFFF), 1);
    // The path name is set so that DoFileSave writes back to t.lvx.
    doc->SetPathName(dir.file("t.lvx").c_str(), false);
    {
        // Saving over a level that had errors is confirmed first.
        doc_test::BoxRecorder yes({plat::IDYES});
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(yes.texts.size(), 1u);
    }
    doc->OnCloseDocument();
    CLvxReader reader;
    // The saved file is read back to check that the lost reference did not drop anything else.
    ASSERT_TRUE(reader.Open(dir.file("t.lvx").c_str()));
    EXPECT_EQ(reader.GetObjectCount(), 4) << "root, the group of the two, the block and the light";
}

// Generated levels, their records in random order, whose child lists also
// name objects beyond the count, the object itself, an ancestor or an
// object named already: every object that a reference reaches which the
// tree can take is kept once, under the first such reference met.
TEST_F(LevelLoadingTest, EveryObjectAGoodReferenceReachesIsKept) {
    answer() = kStrYes;
    // The fixed seed makes every round the same on each run.
    std::mt19937 random(20260105);
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 60; ++round) {
        // Each round has 2 to 25 objects.
        const int count = 2 + below(24);
        // A tree first, so that every object can be reached; then references
        // that cannot all be taken, anywhere in the lists.
        std::vector<std::vector<int>> lists(static_cast<size_t>(count));
        // Each object from 1 up is put into the list of an object numbered below it, so every
        // object can be reached from 0.
        for (int n = 1; n < count; ++n) lists[size_t(below(n))].push_back(n);
        for (int k = below(10); k > 0; --k) {
            std::vector<int>& list = lists[size_t(below(count))];
            // Adds up to nine extra references anywhere in any list, with values from -2 to count
            // + 1. For count 5, these are -2 to 6, of which -2, -1, 5 and 6 are out of range.
            list.insert(list.begin() + below(int(list.size()) + 1), below(count + 4) - 2);
        }
        // An object is a group only if its list has at least one reference in range. One whose
        // list holds only out-of-range references holds a light instead.
        auto isGroup = [&](int n) {
            const std::vector<int>& list = lists[size_t(n)];
            return std::any_of(list.begin(), list.end(), [count](int c) { return c >= 0 && c < count; });
        };

        // The records; an object without a list holds a light of its own.
        std::vector<std::string> records;
        int lights = 0;
        for (int n = 0; n < count; ++n) {
            std::string record = "object " + std::to_string(n) + " {  // o" + std::to_string(n) +
                                 "\n\t(0 0 0) (0 0 0) (1 1 1)\n";
            if (!lists[size_t(n)].empty()) {
                record += "\tobject ";
                for (size_t k = 0; k < lists[size_t(n)].size(); ++k)
                    record += (k ? ", " : "") + std::to_string(lists[size_t(n)][k]);
                record += "\n";
            }
            if (!isGroup(n)) {
                // Lights are numbered in the order of their objects, and the header's entity count
                // is their total.
                record += "\tlight " + std::to_string(lights) + "\n";
                records.push_back("light " + std::to_string(lights++) + " {\n\t100 50 0 300\n}\n");
            }
            records.push_back(record + "}\n");
        }
        // Shuffling the records checks that each one is found by its number, not by its position
        // in the file.
        std::shuffle(records.begin(), records.end(), random);
        std::string text =
            "blocks 0\nentities " + std::to_string(lights) + "\nobjects " + std::to_string(count) + "\n";
        for (const std::string& record : records) text += record;

        // What the tree must be: depth first, a reference taken when its
        // object is in range, neither open above it nor built already.
        std::set<int> built, open;
        // Builds the expected tree with the loader's rule, where open holds the ancestors of n and
        // built holds every object placed so far. For example, with lists 0:[1, 1] and 1:[], the
        // result is "o0(o1 )", because the second 1 is already built.
        std::function<std::string(int)> expect = [&](int n) {
            built.insert(n);
            std::string out = "o" + std::to_string(n);
            if (!isGroup(n)) return out;
            open.insert(n);
            out += "(";
            for (int c : lists[size_t(n)])
                if (c >= 0 && c < count && !open.count(c) && !built.count(c)) out += expect(c) + " ";
            open.erase(n);
            return out + ")";
        };
        // Prints the loaded tree in the same form. The root is printed as o0, and every other
        // object by the name taken from its record's "// oN" comment.
        std::function<std::string(const CLevelObj*)> dump = [&](const CLevelObj* object) {
            std::string out = object == gLevelState.root ? "o0" : object->name;
            if (!IsObjFamily(object->type, OBJ_GROUP) && object->type != OBJ_ROOT) return out;
            out += "(";
            for (const CLevelObj* child : static_cast<const CGroupObj*>(object)->children)
                out += dump(child) + " ";
            return out + ")";
        };

        CZIVDoc* doc = Open("random.lvx", text);
        ASSERT_NE(doc, nullptr) << text;
        EXPECT_EQ(dump(gLevelState.root), expect(0)) << text;
        doc->OnCloseDocument();
    }
}

TEST_F(LevelLoadingTest, OpeningRefusesOtherFiles) {
    doc_test::BoxRecorder messages({plat::IDOK});
    // A text file that is no level fails to open, and no document becomes theDocument.
    EXPECT_EQ(Open("notes.txt", "hello\n"), nullptr);
    EXPECT_EQ(theDocument, nullptr);
    auto* doc = new CZIVDoc;
    std::string missing = dir.file("gone.lvx");
    EXPECT_FALSE(doc->OnOpenDocument(missing));
    delete doc;
    // Each says so: a file of no level kind as well as one that cannot be read.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_NE(messages.texts[0].find("notes.txt\nFailed to open document."), std::string::npos);
    EXPECT_NE(messages.texts[1].find("gone.lvx"), std::string::npos);
}

TEST_F(LevelLoadingTest, PathNodesOfThePlainAndTheBracedForm) {
    CZIVDoc doc;
    CPathEntity path;
    const std::string plain = "path 3 {\n\twalk\n\t2.5\n\t2\n\t10 0 0\n\t10 5 0\n}\n";
    CVec3 position(1.0f, 1.0f, 1.0f);
    // The first argument 6 is the path kind. The plain form reads the walk name, the parameter
    // 2.5, the node count 2 and then the nodes.
    EXPECT_EQ(ParseEditorSection(6, plain.c_str(), int(plain.size()), &path, kLoadLevel, &position, nullptr,
                                 nullptr, nullptr),
              1);
    ASSERT_EQ(path.GetNodeCount(), 2);
    EXPECT_EQ(*path.GetNode(0), CVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(*path.GetNode(1), CVec3(-5.0f, 0.0f, 0.0f));
    EXPECT_EQ(path.pathParameter, 2.5f);
    EXPECT_EQ(position, CVec3(1.0f, 1.0f, 1.0f)) << "the plain form leaves the position";

    const std::string braced = "{\n6\nwalk\n0\n2\n10 0 0\n10 5 0\n}\n";
    EXPECT_EQ(ParseEditorSection(6, braced.c_str(), int(braced.size()), &path, kLoadLevel, &position, nullptr,
                                 nullptr, nullptr),
              1);
    ASSERT_EQ(path.GetNodeCount(), 2);
    EXPECT_EQ(*path.GetNode(1), CVec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(position, CVec3(10.0f, 0.0f, 0.0f)) << "the braced form places the path on its first node";

    const std::string cut = "path 3 {\n\twalk\n\t0\n\t2\n\t10 0 0\n\t10 5\n}\n";
    EXPECT_EQ(ParseEditorSection(6, cut.c_str(), int(cut.size()), &path, kLoadLevel, &position, nullptr,
                                 nullptr, nullptr),
              0)
        << "a node line with two numbers ends the block";
    // This braced text names kind 4 while the call asks for 6, so the section is refused.
    const std::string wrongKind = "{\n4\nwalk\n}\n";
    EXPECT_EQ(ParseEditorSection(6, wrongKind.c_str(), int(wrongKind.size()), &path, kLoadLevel, &position,
                                 nullptr, nullptr, nullptr),
              0);
    // A start section with no closing brace is refused, but the name already read is kept.
    const std::string unended = "start 1 {\n\thero\n";
    CStartEntity start;
    EXPECT_EQ(ParseEditorSection(1, unended.c_str(), int(unended.size()), &start, kLoadLevel, &position,
                                 nullptr, nullptr, nullptr),
              0);
    EXPECT_STREQ(start.GetEntityName(), "hero");
}

TEST_F(LevelLoadingTest, UnknownKindsKeepTheirTextReindented) {
    CZIVDoc doc;
    // Kind -1 matches no known section, so the whole text is kept on the entity as free text.
    auto* entity = dynamic_cast<CEntityObj*>(CLevelObj::Create(OBJ_ENTITY));
    ASSERT_NE(entity, nullptr);
    const std::string text = "mystery 4 {\n  key 1\n      {\nnested\n  }\n}\n";
    EXPECT_EQ(ParseEditorSection(-1, text.c_str(), int(text.size()), entity, kLoadLevel, nullptr, nullptr,
                                 nullptr, nullptr),
              1);
    // Lines are re-indented by four spaces for each open brace. "key 1" is at depth 1 and gets 4
    // spaces, and "nested" is at depth 2 and gets 8.
    EXPECT_STREQ(entity->GetFreeText(), "mystery 4 {\n    key 1\n    {\n        nested\n    }\n}\n");
    delete entity;
}

TEST(PercentToByte, RoundsUpFromHundredths) {
    const struct {
        float percent;
        int byte;
    } cases[] = {{0.0f, 0},     {50.0f, 128}, {100.0f, 255}, {100.00000164f, 255}, {10.0f, 26},
                 {-3.0f, 0},    {0.39f, 1},   {1.0f, 3},     {99.9f, 255},         {101.0f, 255},
                 {200.0f, 255}, {1e30f, 255}};  // above 100 is full, not wrapped to a dark byte
    for (const auto& c : cases) EXPECT_EQ(PercentToByte(c.percent), c.byte) << c.percent;
    // The outputs start at -1 so a write is visible.
    int r = -1, g = -1, b = -1;
    EXPECT_TRUE(PercentToByte("100 50 0", &r, &g, &b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 0);
    // The three-value form needs three numbers and returns false for two.
    EXPECT_FALSE(PercentToByte("100 50", &r, &g, &b));
}

}  // namespace

namespace {

// The hooks below append their names here, so the test can compare the order of the calls.
std::vector<std::string> gSetUpSteps;

void Step(const char* name) {
    gSetUpSteps.push_back(name);
}

// The tree item given to the top group, so the expand hook has an item to open.
TreeItemRecord gScopeItem;

TEST_F(LevelLoadingTest, TheSetUpAfterALoadKeepsItsOrder) {
    gSetUpSteps.clear();
    // Every hook is swapped for one that only records its step. The status step is recorded only
    // for "Create Textures" in the status pane.
    LevelLoadedHooks.refreshAddMenus = [] { Step("add menus"); };
    ProjectPageHooks.isObjectsTreeShown = [] { return 1; };
    ProjectPageHooks.expandTreeItem = [](TreeItemRecord*) { Step("expand"); };
    ProjectPageHooks.createProjectPages = [] {
        Step("pages");
        // The one top group is the scope; its item is opened.
        gLevelState.root->GetChild(0)->treeItem = &gScopeItem;
    };
    LevelLoadedHooks.detachToolModesFromViews = [] { Step("tool modes"); };
    FrameHooks.setStatusPaneText = [](int pane, const char* text) {
        if (pane == kStrPaneStatus && text && std::string(text) == "Create Textures") Step("status");
    };
    WriteText(dir.file("t.lvx"), TwoPartLevel(2, "1"));
    auto* doc = new CZIVDoc;
    std::string path = dir.file("t.lvx");
    ASSERT_TRUE(doc->OnOpenDocument(path));
    // The document is marked modified so the check below shows that CompleteLoad clears the flag.
    doc->SetModifiedFlag(1);
    EXPECT_TRUE(gSetUpSteps.empty()) << "the set-up waits for CompleteLoad";
    doc->CompleteLoad();
    EXPECT_EQ(gSetUpSteps,
              (std::vector<std::string>{"add menus", "status", "pages", "expand", "tool modes"}));
    EXPECT_EQ(doc->levelReady, 1);
    EXPECT_EQ(doc->IsModified(), 0);
    // The group's pointer to the global item is cleared before the close.
    gLevelState.root->GetChild(0)->treeItem = nullptr;
    doc->OnCloseDocument();
    // Restores the default project-page hooks for the tests that follow.
    ProjectPageHooks = ProjectPageHookSet();
}

}  // namespace
