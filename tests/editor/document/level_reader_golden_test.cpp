// Opening a level of each reader's format gives the tree its golden text
// holds; the reader is chosen by the file's extension; names in level files
// find their files whatever their case and separators.
//
// ZIV_UPDATE_GOLDEN=1 writes the golden texts anew (check them by eye).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include "editor/document/level_loading.h"
#include "level/files/lvx_reader.h"
#include "level/imports/brush_map_reader.h"
#include "level/imports/text_dump_reader.h"
#include "level/services/level_state.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/textures/doc_texture_support.h"
#include "tests/editor/document/tree_dump.h"
#include "tests/level/map_test_texts.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::WriteText;

int gBoxes = 0;
int CountBox(const char*, int, int, int) {
    ++gBoxes;
    return 0;
}

class LevelReaderGoldenTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        SetButtonBoxRunner(&CountBox);
        gBoxes = 0;
    }
    void TearDown() override {
        if (doc_) doc_->OnCloseDocument();
        SetButtonBoxRunner(nullptr);
        doc_test::DocTest::TearDown();
    }
    // The tree of the file opened as a level; "" when it did not open.
    std::string OpenTree(const std::string& name) {
        if (doc_) doc_->OnCloseDocument();
        doc_ = new CZIVDoc;
        std::string path = dir.file(name);
        if (!doc_->OnOpenDocument(path)) {
            delete doc_;
            doc_ = nullptr;
            return "";
        }
        doc_->CompleteLoad();
        return doc_test::DumpTree(gLevelState.root);
    }
    CZIVDoc* doc_ = nullptr;
    // The fixtures name WAD files that are not there.
    doc_test::BoxRecorder messages_{{plat::IDOK}};
};

TEST_F(LevelReaderGoldenTest, EachReadersFixtureGivesItsTree) {
    const fs::path data = doc_test::SourceRoot() / "tests" / "data";
    const struct {
        const char* file;    // in the work folder
        const char* golden;  // in tests/data/loading
    } cases[] = {
        {"castle.lvx", "castle_lvx.tree"},    {"castle_3pt.lvx", "castle_3pt_lvx.tree"},
        {"castle.$$M", "castle_export.tree"}, {"small.map", "small_map.tree"},
        {"small.qle", "small_dump.tree"},     {"hall_prefab.lvx", "hall_prefab_lvx.tree"},
    };
    for (const char* file : {"castle.lvx", "castle_3pt.lvx", "castle.$$M", "hall_prefab.lvx"})
        fs::copy_file(data / "level" / file, dir.path() / file);
    WriteText(dir.file("small.map"), map_test::Lines(map_test::SmallMap()));
    WriteText(dir.file("small.qle"), map_test::Lines(map_test::SmallDump()));
    const bool update = std::getenv("ZIV_UPDATE_GOLDEN") != nullptr;
    for (const auto& c : cases) {
        const std::string tree = OpenTree(c.file);
        ASSERT_FALSE(tree.empty()) << c.file;
        const fs::path golden = data / "loading" / c.golden;
        if (update) WriteText(golden.string(), tree);
        EXPECT_EQ(tree, ReadText(golden.string())) << c.file;
    }
    EXPECT_EQ(gBoxes, 0);
}

TEST_F(LevelReaderGoldenTest, TheExtensionChoosesTheReader) {
    const struct {
        const char* path;
        const std::type_info* reader;
    } cases[] = {
        {"a.qle", &typeid(CTextDumpReader)},
        {"a.QLE", &typeid(CTextDumpReader)},
        {"a.map", &typeid(CBrushMapReader)},
        {"a.$$m", &typeid(CBrushMapReader)},
        {"a.$$M", &typeid(CBrushMapReader)},
        {"a.lvx", &typeid(CLvxReader)},
        {"dir.lvx/a.Lvx", &typeid(CLvxReader)},
        {"a.txt", nullptr},
        {"a", nullptr},
        {"a.lvc", nullptr},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CLevelReader> reader = MakeLevelReader(c.path);
        if (!c.reader) {
            EXPECT_EQ(reader, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(reader, nullptr) << c.path;
        EXPECT_EQ(typeid(*reader), *c.reader) << c.path;
    }
}

// A level made on a system that ignores case names its WAD file
// "Textures\WALL.WAD"; here the file is textures/wall.wad.
TEST_F(LevelReaderGoldenTest, NamesInLevelFilesIgnoreCaseAndSeparators) {
    fs::create_directories(dir.path() / "textures");
    doc_texture_test::WriteWad(dir.file("textures/wall.wad"), {"stone"});
    WriteText(dir.file("cased.lvx"),
              map_test::Lines({"// LVX2", "blocks 0", "entities 0", "objects 1", "ziv {", "\twad {",
                               "\t\t0 0 0 0 0", "\t\t<Textures\\WALL.WAD> 1", "\t}", "}", "object 0 {",
                               "\t(0 0 0) (0 0 0) (1 1 1)", "}"}));
    WriteText(dir.file("cased.ZIV"), "mtrl {\r\n\tstone (stone  0 0 1 1 0  0 50 0)\r\n}\r\n");
    ASSERT_EQ(OpenTree("cased.lvx"), "Group \"Root\"\n");
    ASSERT_EQ(doc_->GetWadCount(), 1);
    EXPECT_STREQ(doc_->GetWadEntry(0)->GetFullPath(), dir.file("textures/wall.wad").c_str());
    EXPECT_EQ(doc_->materials.size(), 1u) << "the side file is found whatever its case";
}

}  // namespace
