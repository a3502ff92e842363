// Level sources read back into a tree and written again come out as they
// were written, whatever the order of their records, their comments, their
// indentation, their line ends and the body form of each block.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "level/files/compiler_export.h"
#include "level/files/lvx_reader.h"
#include "level/files/lvx_writer.h"
#include "level/math/matrix.h"
#include "tests/level/level_tree_builder.h"
#include "tests/level/level_writer_fixture.h"

namespace writer_test {
namespace {

using testing_support::ReadText;
using testing_support::WriteText;

std::string GoldenPath(const std::string& name) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return std::string(data ? data : "") + "/level/" + name;
}

// The records of a level source: the text before the first record (header
// and editor section), then each record from its opening line to the empty
// line after it.
struct SourceParts {
    std::string head;
    std::vector<std::string> records;
};

SourceParts SplitRecords(const std::string& text) {
    SourceParts parts;
    const size_t firstBlock = text.find("\nblock 0 {");
    EXPECT_NE(firstBlock, std::string::npos);
    parts.head = text.substr(0, firstBlock + 1);
    size_t start = firstBlock + 1;
    while (start < text.size()) {
        size_t end = text.find("\n}\r\n", start);
        EXPECT_NE(end, std::string::npos);
        end += 4;
        parts.records.push_back(text.substr(start, end - start));
        start = end;
        while (start < text.size() && (text[start] == '\r' || text[start] == '\n')) ++start;
    }
    return parts;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class LvxRoundTripTest : public LevelWriterTest {
protected:
    void TearDown() override {
        delete read_;
        read_ = nullptr;
        gLevelState.root = root_;
        LevelWriterTest::TearDown();
    }

    // Reads the file into a tree that becomes the level.
    void ReadLevel(const std::string& path) {
        CLvxReader reader;
        ASSERT_TRUE(reader.Open(path.c_str())) << path;
        reader_test::TreeBuildLog log;
        read_ = reader_test::BuildLevelTree(reader, &log);
        EXPECT_TRUE(log.failedItems.empty());
        gLevelState.root = read_;
    }

    std::string WriteSource() {
        const std::string path = temp_.file("castle.lvx");
        EXPECT_TRUE(WriteLevelSource(path.c_str()));
        return path;
    }

    std::string WriteExport() {
        gLevelState.replaceUntexturedFaces = gLevelState.replaceMissingTextures = 1;
        const std::string path = temp_.file("castle.$$M");
        EXPECT_TRUE(WriteBuildExport(path.c_str()));
        gLevelState.replaceUntexturedFaces = gLevelState.replaceMissingTextures = 0;
        return path;
    }

    // Saves the level, loads what was saved and makes it the level; the
    // text saved.
    std::string SaveAndLoad() {
        const std::string path = WriteSource();
        const std::string text = ReadText(path);
        CGroupObj* previous = read_;
        ReadLevel(path);
        delete previous;
        return text;
    }

    // Object i of the level, in pre-order from the root.
    static CLevelObj* ObjectNumber(CLevelObj* root, int i) {
        root->Renumber();
        struct Find {
            int wanted;
            CLevelObj* found = nullptr;
        } find{i};
        root->ForEach(
            [](CLevelObj* o, void* user) {
                auto& f = *static_cast<Find*>(user);
                if (int(o->index) != f.wanted) return 1;
                f.found = o;
                return 0;
            },
            &find);
        return find.found;
    }

    CGroupObj* read_ = nullptr;
};

TEST_F(LvxRoundTripTest, VertexListLevelWritesAgainByteForByte) {
    ReadLevel(GoldenPath("castle.lvx"));
    ExpectGolden(WriteSource(), "castle.lvx");
}

TEST_F(LvxRoundTripTest, ThreePointLevelWritesAgainByteForByte) {
    gSettings.session.writeSourceVersion = 0;
    ReadLevel(GoldenPath("castle_3pt.lvx"));
    ExpectGolden(WriteSource(), "castle_3pt.lvx");
}

TEST_F(LvxRoundTripTest, PrefabWritesAgainByteForByte) {
    CLvxReader reader;
    ASSERT_TRUE(reader.Open(GoldenPath("hall_prefab.lvx").c_str()));
    CLevelObj* hall = reader_test::BuildObjectTree(reader, 0);
    ASSERT_NE(hall, nullptr);
    read_ = new CGroupObj;
    read_->AppendChild(hall);
    const std::string path = temp_.file("hall.lvx");
    ASSERT_TRUE(WritePrefabSource(path.c_str(), hall, 1));
    ExpectGolden(path, "hall_prefab.lvx");
}

// The compiler exports are written from the tree too: the level read back
// gives the same exports as the level it was written from.
// (castle_3pt.$$M cannot come back this way: the three-point source does
// not keep bits 8-11 of the face flags, and the planes a vertex list gives
// differ from the built ones in their last digits.)
TEST_F(LvxRoundTripTest, ExportsOfTheLevelReadBackMatchTheirGoldens) {
    ReadLevel(GoldenPath("castle.lvx"));
    ExpectGolden(WriteExport(), "castle.$$M");
    gSettings.session.writeSourceExtras = 1;
    ExpectGolden(WriteExport(), "castle_axes.$$M");
}

// Records shuffled, comments and blank lines between them, indentation
// dropped, LF line ends, and the untextured block in the three-point form
// beside a vertex-list block: the same tree, so the same file comes out.
TEST_F(LvxRoundTripTest, ShuffledCommentedMixedFileLoadsTheSameTree) {
    SourceParts vertexList = SplitRecords(ReadText(GoldenPath("castle.lvx")));
    const SourceParts threePoint = SplitRecords(ReadText(GoldenPath("castle_3pt.lvx")));
    ASSERT_EQ(vertexList.records.size(), threePoint.records.size());
    // Record 1 is block 1, the untextured wedge.
    ASSERT_EQ(vertexList.records[1].rfind("block 1 {", 0), 0u);
    ASSERT_EQ(threePoint.records[1].rfind("block 1 {", 0), 0u);
    vertexList.records[1] = threePoint.records[1];

    std::vector<std::string> records = vertexList.records;
    std::mt19937 random(1234);
    std::shuffle(records.begin(), records.end(), random);
    std::string text = "// moved about by hand\n" + vertexList.head;
    int n = 0;
    for (const std::string& record : records) {
        text += (n % 3 == 0) ? "\n// record " + std::to_string(n) + "\n\n" : "\n   \t\n";
        text += Replace(record, "\n\t", n % 2 ? "\n    " : "\n");
        ++n;
    }
    text = Replace(text, "\r\n", "\n");
    const std::string mixed = temp_.file("mixed.lvx");
    WriteText(mixed, text);

    ReadLevel(mixed);
    ExpectGolden(WriteSource(), "castle.lvx");
}

// File references keep their blanks: the sound, the model, the palette and
// the level's own build WAD come back under the names they had.
TEST_F(LvxRoundTripTest, FileNamesKeepTheirBlanks) {
    doc_->levelPath.Set("/levels/my level.lvx");
    doc_->palette = "/levels/pal/castle pal.pcx";
    auto* many = dynamic_cast<CGroupObj*>(root_->GetChild(6));
    auto* sound = dynamic_cast<CSoundEntity*>(many->GetChild(0));
    ASSERT_NE(sound, nullptr);
    sound->SetFileName("a b.wav");
    auto* model = dynamic_cast<CModelEntity*>(root_->GetChild(2));
    model->SetFileName("old oak.mdl");

    const std::string text = SaveAndLoad();
    for (const char* line :
         {"\t<my level.$$w>\r\n", "\t<castle pal.pcx>\r\n", "\t<a b.wav>\r\n", "\t<old oak.mdl>\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const auto* readSound =
        dynamic_cast<CSoundEntity*>(dynamic_cast<CGroupObj*>(read_->GetChild(6))->GetChild(0));
    ASSERT_NE(readSound, nullptr);
    EXPECT_STREQ(readSound->GetFileName(), "a b.wav");
    const auto* readModel = dynamic_cast<CModelEntity*>(read_->GetChild(2));
    ASSERT_NE(readModel, nullptr);
    EXPECT_STREQ(readModel->GetFileName(), "old oak.mdl");
    EXPECT_EQ(ReadText(WriteSource()), text);
}

// Names that are whole numbers are names too: a block "42", a group "2024",
// an entity "-7" read back as they were.
TEST_F(LvxRoundTripTest, NamesThatAreNumbersComeBack) {
    auto* hall = dynamic_cast<CGroupObj*>(root_->GetChild(0));
    hall->SetName("2024");
    hall->GetChild(0)->SetName("42");
    root_->GetChild(1)->SetName("-7");
    const std::string text = SaveAndLoad();
    EXPECT_NE(text.find("object 1 {  // 1 2024\r\n"), std::string::npos);
    EXPECT_NE(text.find("block 0 {   // 0 42\r\n"), std::string::npos);
    EXPECT_NE(text.find("light 1 {   // 1 -7\r\n"), std::string::npos);
    auto* readHall = dynamic_cast<CGroupObj*>(read_->GetChild(0));
    ASSERT_NE(readHall, nullptr);
    EXPECT_STREQ(readHall->name, "2024");
    EXPECT_STREQ(readHall->GetChild(0)->name, "42");
    EXPECT_STREQ(read_->GetChild(1)->name, "-7");
    EXPECT_EQ(ReadText(WriteSource()), text);
}

// A model without an action keeps the skills beyond the eighth.
TEST_F(LvxRoundTripTest, ModelsWithoutActionKeepEverySkill) {
    auto* model = dynamic_cast<CModelEntity*>(root_->GetChild(2));
    model->SetAction(nullptr);
    model->albedo = 50.0f;
    model->skills[11] = 3.5f;
    model->skills[19] = -1.0f;
    SaveAndLoad();
    const auto* readModel = dynamic_cast<CModelEntity*>(read_->GetChild(2));
    ASSERT_NE(readModel, nullptr);
    EXPECT_STREQ(readModel->GetAction(), "ndef");
    for (int i = 0; i < CModelEntity::kSkillCount; ++i)
        EXPECT_EQ(readModel->skills[i], model->skills[i]) << "SKILL" << i + 1;
}

// Blocks whose planes lie at odd angles and places: once saved and loaded,
// the level saves byte for byte the same every time after, in both forms.
TEST_F(LvxRoundTripTest, ASavedLevelSavesTheSameAfterOneCycle) {
    std::mt19937 random(361);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f), place(-2000.0f, 2000.0f);
    for (int k = 0; k < 24; ++k) {
        CMat4 turn, move, m;
        turn.RotationXYZ(CVec3(angle(random), angle(random), angle(random)));
        move.Translation(place(random), place(random), place(random) / 8.0f);
        m.SetProduct(move, turn);
        std::vector<CPlane> planes = BoxPlanes({-16.25f, -40.125f, 0}, {16.5f, 40.0f, 96.75f});
        for (CPlane& plane : planes) plane.Transform(m);
        auto* block = new CBlockObj;
        ASSERT_TRUE(block->BuildFromPlanes(planes, std::vector<CSurface>(6, MakeSurface("stone1"))));
        block->position.Set(361.75116f, -12.5f * float(k), 0.001f * float(k));
        root_->AppendChild(block);
    }
    root_->Refresh(-1);
    for (int vertexList : {1, 0}) {
        SCOPED_TRACE(vertexList ? "vertex lists" : "three points");
        gSettings.session.writeSourceVersion = vertexList;
        SaveAndLoad();
        const std::string once = SaveAndLoad();
        EXPECT_EQ(SaveAndLoad(), once);
        EXPECT_EQ(ReadText(WriteSource()), once);
    }
}

// Long thin blocks (a slab typed 25600 long, a plank of 1 by 4096) come
// back with the faces they were saved with: a face far longer than it is
// wide still gives its plane when read.
TEST_F(LvxRoundTripTest, LongThinBlocksLoadWithTheirPlanes) {
    const struct {
        CVec3 min, max;
    } shapes[] = {
        {{-12800, -8, 0}, {12800, 8, 160}},
        {{0, -12800, -8}, {160, 12800, 8}},
        {{-2048, 0, 0}, {2048, 1, 64}},
    };
    for (const auto& shape : shapes) {
        auto* block = new CBlockObj;
        ASSERT_TRUE(block->BuildFromPlanes(BoxPlanes(shape.min, shape.max),
                                           std::vector<CSurface>(6, MakeSurface("stone1"))));
        block->position.Set(555.0f, -40.0f, 16.0f);
        root_->AppendChild(block);
    }
    root_->Refresh(-1);
    const int count = root_->GetChildCount();
    const std::string text = SaveAndLoad();
    ASSERT_EQ(read_->GetChildCount(), count);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto* saved = dynamic_cast<CBlockObj*>(root_->GetChild(count - 3 + k));
        const auto* read = dynamic_cast<CBlockObj*>(read_->GetChild(count - 3 + k));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->planes.size(), saved->planes.size());
        for (size_t i = 0; i < saved->planes.size(); ++i) {
            EXPECT_GT(read->planes[i].normal.Dot(saved->planes[i].normal), 0.99999f) << "face " << i;
            EXPECT_NEAR(read->planes[i].d, saved->planes[i].d, 0.01f) << "face " << i;
        }
    }
    EXPECT_EQ(ReadText(WriteSource()), text);
}

}  // namespace
}  // namespace writer_test
