// The side file read back: each section into its part of the editor's state,
// malformed lines passed over, and a side file with every kind of saved
// state written again byte for byte after a load.

#include "editor/document/files/side_file_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/document/project_pages.h"
#include "editor/ui/controls/tree_item_record.h"
#include "level/files/side_file_writer.h"
#include "level/objects/group_object.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/textures/doc_texture_support.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteText;

std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class SideFileReaderTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        savedServices_ = LevelFileServices;
        gSettings.general.saveWinPositions = 1;
    }
    void TearDown() override {
        LevelFileServices = savedServices_;
        doc_test::DocTest::TearDown();
    }
    // Reads a side file of these lines for the level "lvl.lvx".
    void Read(const std::vector<std::string>& lines) {
        WriteText(dir.file("lvl.ziv"), CrLf(lines));
        ReadEditorFile(dir.file("lvl.lvx").c_str());
    }
    LevelFileServiceSet savedServices_;
};

TEST_F(SideFileReaderTest, MaterialsAndBookmarksComeBackInAnyOrder) {
    CZIVDoc doc;
    Read({"bookmarks {", "\tbrick_2 extra words", "", "\tstone1", "}", "MTRL {",
          "\t#default (#default  3.7 -2.2 2 2 90  5 45 9)",
          "\tstone1 (stone1  0 0 0.5 1 33.333  0 50 2147549189)", "\tbroken (stone1  0 0 0.5)",
          "\tnever (read  0 0 0 0 0  0 0 0)", "}"});
    ASSERT_EQ(doc.materials.size(), 2u) << "an unfinished line ends the section";
    EXPECT_STREQ(doc.materials[0].key, "#default");
    EXPECT_EQ(doc.materials[0].apply.xOffset, 3.7f);
    EXPECT_EQ(doc.materials[0].apply.angle, 90.0f);
    EXPECT_EQ(doc.materials[0].apply.albedo, 45.0f);
    EXPECT_EQ(doc.materials[0].apply.flags, 9);
    EXPECT_EQ(uint32_t(doc.materials[1].apply.flags), 2147549189u);
    EXPECT_EQ(doc.bookmarkNames, (std::vector<std::string>{"brick_2", "stone1"}));
}

// Any blank the names are read past ('\v' and '\f' too) may stand before
// the "}" that ends a section: no name read begins with the brace, which
// the writer would write as the section's end.
TEST_F(SideFileReaderTest, AnyBlankBeforeTheClosingBraceEndsTheSection) {
    for (const std::string blank : {"\v", "\f"}) {
        SCOPED_TRACE(int(blank[0]));
        CZIVDoc doc;
        Read({"bookmarks {", "\tstone1", blank + "}", "\tafter", "}", "mtrl {",
              blank + "} (stone1  0 0 1 1 0  0 50 0)", "}"});
        EXPECT_EQ(doc.bookmarkNames, std::vector<std::string>{"stone1"});
        EXPECT_TRUE(doc.materials.empty());
    }
}

// A section opens with its keyword, blanks and "{": a texture name, which
// is written without blanks, never opens one, even one that reads
// "bookmarks{" (here the key of a material, in a file without bookmarks).
TEST_F(SideFileReaderTest, ANameNeverOpensASection) {
    CZIVDoc doc;
    Read({"mtrl {", "\tbookmarks{ (stone1  0 0 1 1 0  0 50 0)", "\tstone1 (stone1  0 0 1 1 0  0 50 0)", "}"});
    EXPECT_EQ(doc.materials.size(), 2u);
    EXPECT_TRUE(doc.bookmarkNames.empty());
}

// Names longer than their fields are cut to 31 characters.
TEST_F(SideFileReaderTest, LongNamesAreCut) {
    CZIVDoc doc;
    const std::string longName(40, 'n');
    Read({"mtrl {", "\t" + longName + " (" + longName + "  0 0 1 1 0  0 50 0)", "}", "vlist {",
          "\t\"" + longName + "\" {", "\t\t1:1 (1 2 3) (0 0 0) (0 0 1) 1 (0 0) (0 0) [0]", "\t}", "}"});
    ASSERT_EQ(doc.materials.size(), 1u);
    EXPECT_EQ(std::string(doc.materials[0].key), longName.substr(0, 31));
    EXPECT_EQ(std::string(doc.materials[0].apply.name), longName.substr(0, 31));
    ASSERT_EQ(doc.savedViews.size(), 1u);
    EXPECT_EQ(std::string(doc.savedViews[0].name), longName.substr(0, 31));
}

TEST_F(SideFileReaderTest, BrowserPanelsNeedTwoToThirtyOneAndSensibleSizes) {
    CZIVDoc doc;
    const struct {
        const char* count;
        std::vector<std::string> panels;
        int expected;
    } cases[] = {
        {"1", {"1 120 300"}, 0},
        {"40", {"1 120 300"}, 0},
        {"3", {"1 120 300", "0 64 10", "5 64 1024", "junk", "0 64 200", "1 1 11"}, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"texview {", std::string("\t0 0 0 0 0 ") + c.count};
        for (const std::string& p : c.panels) lines.push_back("\t" + p);
        lines.push_back("}");
        Read(lines);
        EXPECT_EQ(GetSavedPanelCount(), c.expected) << c.count;
    }
    int expanded = -1, size1 = -1, size2 = -1;
    ASSERT_EQ(GetSavedPanelLayout(1, &expanded, &size1, &size2), 1);
    EXPECT_EQ(expanded, 0);
    EXPECT_EQ(size1, 64);
    EXPECT_EQ(size2, 200) << "a third value of 10 or 1024 is passed over";
    EXPECT_EQ(GetSavedPanelLayout(3, &expanded, &size1, &size2), 0);
    EXPECT_EQ(GetSavedPanelLayout(-1, &expanded, &size1, &size2), 0);
    Read({"nothing"});
    EXPECT_EQ(GetSavedPanelCount(), 0) << "every read forgets the layout first";
}

TEST_F(SideFileReaderTest, ViewsTakeTheirKindsSlotsThenTheFreeOnes) {
    CZIVDoc doc;
    CViewStatePrefs& prefs = gSettings.viewState;
    Read({"view {",
          "\t\"Top (XY)\":1 (16 17 18.5) (0 0 0) (0 0 1) 0.75 (32 -16) (0 0) [4096] : 16cf0000 (1 2) (400 "
          "300)",
          "\t\"Camera\":1 (1 2 3) (4 5 6) (0 0 1) 1 (0 0) (0 0)",
          "\t\"xy plan\":2 (80 81 82.5) (0 0 0) (0 0 1) 0.5 (160 -80) (0 0) [bad] : 0 (10 20) (330 260)",
          "\tno caption", "\t\"Side\" (1 2 3)", "}"});
    EXPECT_EQ(prefs.viewStates[0].viewKind, kViewTop);
    EXPECT_EQ(prefs.viewStates[0].viewId, 1);
    EXPECT_EQ(prefs.viewStates[0].eye, CVec3(16, 17, 18.5f));
    EXPECT_EQ(prefs.viewStates[0].zoom, 0.75f);
    EXPECT_EQ(prefs.viewStates[0].scrollY, -16.0f);
    EXPECT_EQ(prefs.viewStates[0].viewDepth, 4096.0f);
    EXPECT_EQ(prefs.slots[0].left, 1);
    EXPECT_EQ(prefs.slots[0].bottom, 300);
    EXPECT_EQ(prefs.viewStates[3].viewKind, kView3D) << "a \"Camera\" is a 3-D view";
    EXPECT_EQ(prefs.viewStates[3].target, CVec3(4, 5, 6));
    EXPECT_EQ(prefs.viewStates[4].viewKind, kViewTop) << "the second top view takes slot 4";
    EXPECT_EQ(prefs.viewStates[4].viewId, 2);
    EXPECT_EQ(prefs.viewStates[4].viewDepth, 0.0f) << "an unreadable depth is 0";
    EXPECT_EQ(prefs.slots[4].kind, kViewTop);
    EXPECT_EQ(prefs.slots[4].right, 0) << "style 0 keeps the slot's rectangle";
    EXPECT_EQ(prefs.slotCount, 5);
    EXPECT_EQ(prefs.viewStates[1].viewId, 0);
    EXPECT_EQ(prefs.viewStates[2].viewId, 0);
}

TEST_F(SideFileReaderTest, WithoutSavedWindowPositionsViewsAreLeftAlone) {
    CZIVDoc doc;
    gSettings.general.saveWinPositions = 0;
    Read({"view {", "\t\"Top (XY)\":1 (16 17 18.5) (0 0 0) (0 0 1) 0.75 (32 -16) (0 0) [4096]",
          "\t\"Top\":2 (1 1 1) (0 0 0) (0 0 1) 1 (0 0) (0 0)", "}"});
    EXPECT_EQ(gSettings.viewState.viewStates[0].viewId, 0);
    EXPECT_EQ(gSettings.viewState.slotCount, 4);
}

TEST_F(SideFileReaderTest, SavedViewsNeedANameAndALine) {
    CZIVDoc doc;
    Read({"vlist {", "\t{", "\t\t1:1 (1 2 3) (0 0 0) (0 0 1) 1 (0 0) (0 0) [0]", "\t}", "\t\"Empty\" {",
          "\t}", "\t\"Two\" {", "\t\t1:1 (10 -10 64) (1 2 3) (0 0 1) 1.5 (110 -50) (7 8) [2048]",
          "\t\t8:1 (40.5 -40.5 64) (1 2 3) (0 0 1) 1.5 (140 -50) [2048]", "\t}", "}"});
    ASSERT_EQ(doc.savedViews.size(), 1u);
    const SavedViewSetting& set = doc.savedViews[0];
    EXPECT_STREQ(set.name, "Two");
    EXPECT_EQ(set.valid, 1);
    EXPECT_EQ(set.id, -1);
    EXPECT_EQ(set.states[0].viewKind, kViewTop);
    EXPECT_EQ(set.states[0].eye, CVec3(10, -10, 64));
    EXPECT_EQ(set.states[0].scrollX, 110.0f);
    EXPECT_EQ(set.states[0].reserved1[1], 8);
    EXPECT_EQ(set.states[0].viewDepth, 2048.0f);
    EXPECT_EQ(set.states[1].viewKind, 0) << "a line short of its 17 values leaves its record zeroed";
}

TEST_F(SideFileReaderTest, AMissingOrEmptyFileChangesNothing) {
    CZIVDoc doc;
    ReadEditorFile(dir.file("none.lvx").c_str());
    WriteText(dir.file("empty.ziv"), "");
    ReadEditorFile(dir.file("empty.lvx").c_str());
    EXPECT_TRUE(doc.materials.empty());
    EXPECT_TRUE(doc.savedViews.empty());
    EXPECT_EQ(gSettings.viewState.slotCount, 4);
}

// --- Object states and the round trip, over a loaded level.

const char* const kCaptions[] = {"", "Top (XY)", "Side (YZ)", "", "Back (XZ)", "", "", "", "3D View"};

// The Objects tree as the project pages would keep it: every object gets an
// item when the pages are made; what was opened and marked is recorded.
struct TreeRecord {
    std::set<TreeItemRecord*> expanded;
    std::vector<CLevelObj*> marked;
    std::vector<std::unique_ptr<TreeItemRecord>> items;
};
TreeRecord* gTree = nullptr;

void InstallTreeHooks(TreeRecord& tree) {
    gTree = &tree;
    ProjectPageHooks.isObjectsTreeShown = [] { return 1; };
    ProjectPageHooks.createProjectPages = [] {
        gLevelState.root->ForEach(
            [](CLevelObj* object, void*) {
                gTree->items.push_back(std::make_unique<TreeItemRecord>());
                object->treeItem = gTree->items.back().get();
                return 1;
            },
            nullptr);
    };
    ProjectPageHooks.expandTreeItem = [](TreeItemRecord* item) { gTree->expanded.insert(item); };
    ProjectPageHooks.updateObjectTreeMarks = [](CLevelObj* object) { gTree->marked.push_back(object); };
}

// The views of the layout slots as open views would describe themselves: a
// frame style of 0x16cf0000 where the slot has a rectangle.
int OpenViewOfSlot(int slot, OpenViewInfo& out) {
    const CViewStatePrefs& prefs = gSettings.viewState;
    const ViewState& s = prefs.viewStates[size_t(slot)];
    if (s.viewId == 0) return 0;
    const LayoutSlot& frame = prefs.slots[size_t(slot)];
    out = OpenViewInfo();
    out.caption = kCaptions[s.viewKind];
    out.kind = s.viewKind;
    out.eye = s.eye;
    out.target = s.target;
    out.up = s.up;
    out.zoom = s.zoom;
    out.scrollX = int32_t(s.scrollX);
    out.scrollY = int32_t(s.scrollY);
    out.viewDepth = s.viewDepth;
    if (frame.right != 0 || frame.bottom != 0) {
        out.frameStyle = 0x16cf0000;
        out.left = frame.left;
        out.top = frame.top;
        out.right = frame.right;
        out.bottom = frame.bottom;
    }
    return 1;
}

std::vector<std::string> FullSideFile(int objectCount) {
    return {
        "",
        "mtrl {",
        "\t#default (#default  3.700000 -2.200000 2.000000 2.000000 90.000000  5.000000 45.000000 9)",
        "\tstone1 (stone1  0.000000 0.000000 0.500000 1.000000 33.333000  0.000000 50.000000 2147549189)",
        "}",
        "",
        "bookmarks {",
        "\tstone1",
        "\tbrick_2",
        "}",
        "",
        "texview {",
        "\t0 0 0 0 0 3",
        "\t1 120 300",
        "\t0 64 200",
        "\t1 64 96",
        "}",
        "",
        "view {",
        "\t\"Top (XY)\":1 (16 17 18.5) (0 0 0) (0 0 1) 0.75 (32 -16) (0 0) [4096] : 16cf0000 (0 0) (400 300)",
        "\t\"Back (XZ)\":1 (32 33 34.5) (0 0 0) (0 0 1) 0.75 (64 -32) (0 0) [4096]",
        "\t\"Side (YZ)\":1 (48 49 50.5) (0 0 0) (0 0 1) 0.75 (96 -48) (0 0) [4096]",
        "\t\"3D View\":1 (64 65 66.5) (0 0 0) (0 0 1) 0.75 (128 -64) (0 0) [4096]",
        "\t\"Top (XY)\":2 (80 81 82.5) (0 0 0) (0 0 1) 0.75 (160 -80) (0 0) [4096] : 16cf0000 (10 20) (330 "
        "260)",
        "}",
        "",
        "vlist {",
        "\t\"Overview\" {",
        "\t\t1:1 (10 -10 64) (1 2 3) (0 0 1) 1.5 (110 -50) (0 0) [2048]",
        "\t\t4:1 (20 -20 64) (1 2 3) (0 0 1) 1.5 (120 -50) (0 0) [2048]",
        "\t\t2:1 (30 -30 64) (1 2 3) (0 0 1) 1.5 (130 -50) (0 0) [2048]",
        "\t\t8:1 (40.5 -40.5 64) (1 2 3) (0 0 1) 1.5 (140 -50) (0 0) [2048]",
        "\t}",
        "\t\"Close up\" {",
        "\t\t1:1 (1 2 3) (4 5 6) (0 0 1) 0.25 (-7 9) (0 0) [0]",
        "\t\t4:1 (0 0 0) (0 0 0) (0 0 0) 0 (0 0) (0 0) [0]",
        "\t\t2:1 (0 0 0) (0 0 0) (0 0 0) 0 (0 0) (0 0) [0]",
        "\t\t8:1 (0 0 0) (0 0 0) (0 0 0) 0 (0 0) (0 0) [0]",
        "\t}",
        "}",
        "",
        "objects {",
        "\t" + std::to_string(objectCount),
        "\t1 1 0 ; 4 0 2097152 ; 7 0 65536 ; ",
        "}",
        ""};
}

// The level's objects by their numbers.
std::vector<CLevelObj*> ObjectsByNumber(int count) {
    std::vector<CLevelObj*> byNumber(static_cast<size_t>(count), nullptr);
    gLevelState.root->ForEach(
        [](CLevelObj* object, void* user) {
            (*static_cast<std::vector<CLevelObj*>*>(user))[size_t(object->index)] = object;
            return 1;
        },
        &byNumber);
    return byNumber;
}

class SideFileRoundTripTest : public SideFileReaderTest {
protected:
    // The castle level with the side file, opened and set up; the document.
    // Damaged, one of its blocks cannot be read: the load drops its object.
    CZIVDoc* Open(const std::string& sideFile, bool damaged = false) {
        if (doc_) doc_->OnCloseDocument();
        doc_ = nullptr;
        tree_ = TreeRecord();
        fs::remove(dir.path() / "castle.lvx");
        fs::copy_file(doc_test::SourceRoot() / "tests" / "data" / "level" / "castle.lvx",
                      dir.path() / "castle.lvx");
        if (damaged) {
            std::string level = testing_support::ReadText(dir.file("castle.lvx"));
            const size_t at = level.find("\tvertices 6");
            EXPECT_NE(at, std::string::npos);
            if (at != std::string::npos) level.replace(at, 11, "\tvertices 2");
            WriteText(dir.file("castle.lvx"), level);
        }
        WriteText(dir.file("castle.ziv"), sideFile);
        // The textures of the materials and bookmarks, in the default WAD:
        // materials and bookmarks of textures no archive holds are dropped.
        if (!fs::exists(dir.path() / gSettings.session.defaultWad))
            doc_texture_test::WriteWad(dir.file(gSettings.session.defaultWad),
                                       {"#default", "stone1", "brick_2"});
        InstallTreeHooks(tree_);
        auto* doc = new CZIVDoc;
        std::string path = dir.file("castle.lvx");
        if (!doc->OnOpenDocument(path)) {
            delete doc;
            return nullptr;
        }
        doc->CompleteLoad();
        return doc_ = doc;
    }
    void TearDown() override {
        if (doc_) doc_->OnCloseDocument();
        ProjectPageHooks = ProjectPageHookSet();
        gTree = nullptr;
        SideFileReaderTest::TearDown();
    }
    CZIVDoc* doc_ = nullptr;
    TreeRecord tree_;
    // The castle names WAD files that are not there.
    doc_test::BoxRecorder messages_{{plat::IDOK}};
};

TEST_F(SideFileRoundTripTest, EveryKindOfSavedStateReadsBackAndWritesAgainTheSame) {
    // The level's object count, from a first open without a side file.
    CZIVDoc* doc = Open("");
    ASSERT_NE(doc, nullptr);
    const int count = gLevelState.root->CountKind(0, 0);

    const std::string text = CrLf(FullSideFile(count));
    doc = Open(text);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->materials.size(), 2u);
    EXPECT_EQ(doc->GetBookmarkCount(), 2);
    EXPECT_EQ(GetSavedPanelCount(), 3);
    EXPECT_EQ(gSettings.viewState.slotCount, 5);
    ASSERT_EQ(doc->savedViews.size(), 2u);
    EXPECT_STREQ(doc->savedViews[1].name, "Close up");

    // Object 1 (a group) open, 4 locked, 7 hidden; each marked in the tree.
    const std::vector<CLevelObj*> byNumber = ObjectsByNumber(count);
    EXPECT_EQ(tree_.expanded.count(byNumber[1]->treeItem), 1u);
    EXPECT_EQ(byNumber[4]->flags, 0x200000u);
    EXPECT_EQ(byNumber[7]->flags, 0x10000u);
    EXPECT_EQ(tree_.marked, (std::vector<CLevelObj*>{byNumber[4], byNumber[7]}));

    LevelFileServices.GetOpenView = &OpenViewOfSlot;
    LevelFileServices.IsTreeItemExpanded = [](const CLevelObj* object) {
        return object->treeItem && gTree->expanded.count(object->treeItem) ? 1 : 0;
    };
    fs::remove(dir.path() / "castle.ziv");
    ASSERT_TRUE(WriteEditorFile(dir.file("castle.lvx").c_str()));
    EXPECT_EQ(testing_support::ReadText(dir.file("castle.ziv")), text);
}

// The file gives every object its own flags, as the writer found them: a
// group's are not handed on to its members (a block locked before its group
// was hidden stays shown, and one shown again in a hidden group stays so).
TEST_F(SideFileRoundTripTest, ObjectFlagsAreEachObjectsOwn) {
    CZIVDoc* doc = Open("");
    ASSERT_NE(doc, nullptr);
    const int count = gLevelState.root->CountKind(0, 0);

    // Object 1 is the group of blocks 2 and 3.
    doc = Open(CrLf({"objects {", "\t" + std::to_string(count), "\t1 0 65536 ; 2 0 2097152 ; ", "}"}));
    ASSERT_NE(doc, nullptr);
    const std::vector<CLevelObj*> byNumber = ObjectsByNumber(count);
    ASSERT_EQ(byNumber[2]->parent, byNumber[1]);
    ASSERT_EQ(byNumber[3]->parent, byNumber[1]);
    EXPECT_EQ(byNumber[1]->flags, kObjHidden);
    EXPECT_EQ(byNumber[2]->flags, kObjLocked);
    EXPECT_EQ(byNumber[3]->flags, 0u);
}

// Written for another tree: the states are left alone; an id that names
// no object ends the section.
TEST_F(SideFileRoundTripTest, ObjectStatesOfAnotherTreeAreNotApplied) {
    CZIVDoc* doc = Open("");
    ASSERT_NE(doc, nullptr);
    const int count = gLevelState.root->CountKind(0, 0);

    doc = Open(CrLf({"objects {", "\t" + std::to_string(count + 1), "\t4 0 2097152 ;", "}"}));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(tree_.marked.empty());

    doc =
        Open(CrLf({"objects {", "\t" + std::to_string(count), "\t4 0 2097152 ; 4 ; x 1 2 ; 7 0 65536", "}"}));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(tree_.marked.size(), 2u) << "short and unreadable groups are passed over";
}

// The side file written as the level closes describes the level file on
// disk, which the next open reads: when the tree is not that file's level
// (changes dropped with "No" or without a question, objects dropped as the
// file was read) it keeps the object states already there; saved, or
// unchanged, it takes those of the level as it is. A side file another
// editor wrote since is not written at all.
TEST_F(SideFileRoundTripTest, TheObjectStatesWrittenAtCloseAreThoseOfTheLevelOnDisk) {
    CZIVDoc* doc = Open("");
    ASSERT_NE(doc, nullptr);
    const int count = gLevelState.root->CountKind(0, 0);
    const std::string onDisk =
        CrLf({"objects {", "\t" + std::to_string(count), "\t4 0 2097152 ; 7 0 65536 ; ", "}"});
    enum Change { kNone, kCube, kFileChanged };
    const struct {
        const char* name;
        bool damaged;
        Change change;
        int ask;
        int answer;
        int written;  // the object count of the section written; 0: the one on disk
    } cases[] = {
        {"cube added, No", false, kCube, 1, plat::IDNO, 0},
        {"cube added, no question", false, kCube, 0, 0, 0},
        {"cube added, Yes", false, kCube, 1, plat::IDYES, count + 1},
        {"read with errors", true, kNone, 1, 0, 0},
        {"file changed on disk", false, kFileChanged, 1, 0, 0},
        {"as it was read", false, kNone, 1, 0, count},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = Open(onDisk, c.damaged);
        ASSERT_NE(doc, nullptr);
        doc->SetPathName(dir.file("castle.lvx").c_str(), false);
        if (c.change == kCube) {
            ASSERT_EQ(doc->AddCube(CVec3(), CVec3(), 0), 1);
        }
        std::string expected = onDisk;
        if (c.change == kFileChanged) {
            // Another editor saves the level with its side file; this one
            // keeps the level it read.
            expected = CrLf({"objects {", "\t" + std::to_string(count), "\t2 0 65536 ; ", "}"});
            WriteText(dir.file("castle.ziv"), expected);
            WriteText(dir.file("castle.lvx"), testing_support::ReadText(dir.file("castle.lvx")) + "\r\n");
            fs::last_write_time(dir.file("castle.lvx"),
                                fs::last_write_time(dir.file("castle.lvx")) + std::chrono::seconds(2));
        }
        ASSERT_EQ(doc->IsModified(), c.change == kCube ? 1 : 0);
        gSettings.general.unsavedQuery = c.ask;
        doc_test::BoxRecorder question({c.answer});
        ASSERT_TRUE(doc->SaveModified());
        const std::string text = testing_support::ReadText(dir.file("castle.ziv"));
        if (c.change == kFileChanged) {
            // This editor has no work of its own for it: the other's side
            // file stays whole.
            EXPECT_EQ(text, expected);
            continue;
        }
        const size_t at = text.find("objects {");
        ASSERT_NE(at, std::string::npos);
        const std::string section = text.substr(at, text.find("}\r\n", at) + 3 - at);
        if (c.written == 0)
            EXPECT_EQ(section, expected);
        else
            EXPECT_EQ(section.rfind("objects {\r\n\t" + std::to_string(c.written) + "\r\n", 0), 0u)
                << section;
        EXPECT_NE(text.find("texview {"), std::string::npos) << "the rest is written as always";
    }
}

}  // namespace
