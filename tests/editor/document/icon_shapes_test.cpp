// The entity icon shapes of the resource search path: the data archive's
// and a folder's shape files registered under their base names, files that
// break the format passed over.

#include "editor/document/icon_shapes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/document/resources/startup_resources.h"
#include "level/entities/entity_shapes.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/resources/resource_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"

namespace {

namespace fs = std::filesystem;

// A shape file: the magic, the counts as written and the bytes that follow.
std::string Shape(const char* magic, int vertices, int edges, const std::string& body) {
    // The four magic bytes are copied exactly as given. A file shorter than that, such as "GEO",
    // is written directly rather than built here.
    std::string bytes(magic, 4);
    // Each count is written as two bytes, low byte first. For example, 257 becomes 0x01 0x01 and
    // 1001 becomes 0xE9 0x03. Bits above 16 are dropped.
    for (int v : {vertices, edges}) {
        bytes += char(v & 0xFF);
        bytes += char(v >> 8);
    }
    return bytes + body;
}

// Three vertices (16, 0, 0), (-16, 0, 0), (0, 20, -6) and two edges.
const std::string kTriangle =
    std::string("\x10\x00\x00\xF0\x00\x00\x00\x14\xFA", 9) + std::string("\x00\x01\x01\x02", 4);

// TearDown clears the registered shapes and the resource folders, so the shape counts in the next
// test start from zero.
class IconShapesTest : public doc_test::DocTest {
protected:
    void TearDown() override {
        CEntityShape::ClearAll();
        ClearResourceFolders();
        doc_test::DocTest::TearDown();
    }
};

TEST_F(IconShapesTest, ShapeFilesOfThePathBecomeTheKindsShapes) {
    const fs::path program = dir.path() / "prog";
    // The body sizes suggest 3 bytes per vertex and 2 per edge. For example, many.gem has 6 + 2 ×
    // 1001 bytes for 2 vertices and 1001 edges. short.gem drops the last of kTriangle's 13 bytes.
    resource_test::PackArchive(
        (program / "ZIVS.DAT").string(),
        {{"light.gem", Shape("GEOM", 3, 2, kTriangle)},
         {"big.gem", Shape("GEOM", 257, 0, std::string(3 * 257, '\0'))},
         {"many.gem", Shape("GEOM", 2, 1001, std::string(6 + 2 * 1001, '\0'))},
         {"short.gem", Shape("GEOM", 3, 2, kTriangle.substr(0, 12))},
         {"other.gem", Shape("GEOS", 3, 2, kTriangle)},
         {"tiny.gem", "GEO"},
         // an edge to vertex 3 of three
         {"badedge.gem", Shape("GEOM", 3, 2, kTriangle.substr(0, 9) + "\x00\x01\x01\x03")}},
        false);
    // The work folder's file has an upper-case name and extension, while the lookups below use
    // lower case.
    testing_support::WriteText(dir.file("Player.GEM"), Shape("GEOM", 3, 2, kTriangle));  // the work folder
    // The process is moved into the program folder, and the settings point there too, before the
    // resource path is built from them.
    ASSERT_EQ(chdir(program.c_str()), 0);
    CopySettingsText(theSettings.folders.programFolder, program.c_str());
    ASSERT_TRUE(InitResourceFolders());

    // Two shapes load: light from the archive and Player from the folder. Each of the other six
    // archive entries is passed over.
    EXPECT_EQ(LoadIconShapes(), 2);
    EXPECT_EQ(CEntityShape::RegisteredCount(), 2);
    CEntityShape* light = CEntityShape::Find("light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kLight), light);
    EXPECT_EQ(CEntityShape::KindShape(EntityShapeKind::kPlayer), CEntityShape::Find("player"));
    EXPECT_NE(CEntityShape::Find("player"), nullptr) << "a folder's file, found without regard to case";
    // The file's units are halved.
    EXPECT_FLOAT_EQ(light->boxMin.x, -8.0f);
    EXPECT_FLOAT_EQ(light->boxMax.x, 8.0f);
    EXPECT_FLOAT_EQ(light->boxMax.y, 10.0f);
    for (const char* skipped : {"big", "many", "short", "other", "tiny", "badedge"})
        EXPECT_EQ(CEntityShape::Find(skipped), nullptr) << skipped;
}

TEST_F(IconShapesTest, StartUpLoadsTheShapesOfTheEditorsDataArchive) {
    const fs::path program = dir.path() / "prog";
    fs::create_directories(program);
    // The editor's real data archive from the build is used, not one packed by the test.
    fs::copy_file(testing_support::BuildDir() + "/ziv/ZIVS.DAT", program / "ZIVS.DAT");
    ASSERT_EQ(chdir(program.c_str()), 0);
    CopySettingsText(theSettings.folders.programFolder, program.c_str());
    ASSERT_TRUE(InitResourceFolders());
    EditorStartup();
    // Each of the five kinds must get a shape loaded at start-up, not the shared default shape.
    for (EntityShapeKind kind : {EntityShapeKind::kLight, EntityShapeKind::kPlayer, EntityShapeKind::kSound,
                                 EntityShapeKind::kMdl, EntityShapeKind::kPath})
        EXPECT_NE(CEntityShape::KindShape(kind), &CEntityShape::DefaultShape()) << int(kind);
    EditorShutdown();
    // Shutdown removes every registered shape.
    EXPECT_EQ(CEntityShape::RegisteredCount(), 0);
}

}  // namespace
