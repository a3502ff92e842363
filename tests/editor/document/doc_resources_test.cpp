// The document with the resource search path and the views: the game's
// archive opened while a document exists, the game's scripts scanned and
// the resources located and loaded after a load, the level model reaching
// the resource list, and the views' shared state at construction and close.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor/document/resources/project_archives.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/startup_resources.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "level/objects/group_object.h"
#include "level/services/model_callbacks.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/resources/resource_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::WriteText;

// A level source with the level record naming the script, and one model
// entity showing crate.mdl.
std::string LevelNaming(const std::string& script) {
    return "// LVX2\n\nblocks 0\nentities 2\nobjects 2\n\n"
           "level 0 {\n\t<town.$$w>\n\t<town.raw>\n\t0\n\t0\n\t90\n\t<" +
           script +
           ">\n\t0 0 0\n\t0 0 0\n\t0 0 0\n\t0 0 0\n\t0 0 0\n\t0 0 0\n}\n\n"
           "model 1 {   // crate\n\t1 1 1\n\t<crate.mdl>\n\tcrate\n\tswing\n"
           "\t1 0 0 0 0 0 0 0 0 2.5 0 0 0 0 0 0 0 0 0 0\n\t00000000\n\t0\n\t0\n}\n\n"
           "object 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n\tobject 1\n\tlevel 0\n}\n\n"
           "object 1 {  // crate\n\t(0 0 0) (0 0 0) (1 1 1)\n\tmodel 1\n}\n";
}

// A level source of one box.
const char kHut[] =
    "// LVX2\n\nblocks 1\nentities 0\nobjects 1\n\nblock 0 {\n\tvertices 8\n\tfaces 6\n"
    "\t-16 -16 0   -16 -16 32   -16 16 0\n\t-16 16 32   16 -16 0   16 -16 32\n\t16 16 0   16 16 32\n"
    "\t4  1 0 2 3\n\t4  4 5 7 6\n\t4  0 1 5 4\n\t4  3 2 6 7\n\t4  2 0 4 6\n\t4  1 3 7 5\n}\n\n"
    "object 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n\tblock 0\n}\n";

// The editor part started in a program folder of its own with a data
// archive, the resource path built from it; the game's archive rizodo.kva
// lies in the program folder, the levels in a folder of their own.
class DocResourcesTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        fs::create_directories(program);
        fs::create_directories(levels);
        resource_test::PackArchive((program / "ZIVS.DAT").string(), {{"light.gem", "shape"}}, false);
        ASSERT_EQ(chdir(program.c_str()), 0);
        CopySettingsText(theSettings.folders.programFolder, program.c_str());
        ASSERT_TRUE(InitResourceFolders());
    }
    void TearDown() override {
        doc_test::DocTest::TearDown();
        ClearResourceFolders();
        ResetViewTableForTests();
    }
    void PackGameArchive(const std::vector<std::pair<std::string, std::string>>& files) {
        resource_test::PackArchive((program / "rizodo.kva").string(), files, true);
    }
    CZIVDoc* Open(const std::string& name, const std::string& text) {
        WriteText((levels / name).string(), text);
        auto* doc = new CZIVDoc;
        std::string path = (levels / name).string();
        if (!doc->OnOpenDocument(path)) {
            delete doc;
            return nullptr;
        }
        doc->SetPathName(path.c_str(), false);
        doc->CompleteLoad();
        return doc;
    }

    fs::path program = dir.path() / "prog";
    fs::path levels = dir.path() / "levels";
};

TEST_F(DocResourcesTest, TheGameArchiveIsOpenWhileADocumentExists) {
    PackGameArchive({{"rizodo.skr", "ACTION a {}\n"}});
    EXPECT_EQ(ProjectArchiveCount(), 0);
    auto* doc = new CZIVDoc;
    EXPECT_EQ(ProjectArchiveCount(), 1);
    doc->OnCloseDocument();
    EXPECT_EQ(ProjectArchiveCount(), 0);
}

TEST_F(DocResourcesTest, AfterALoadTheGameScriptsAreScannedAndTheResourcesLocated) {
    PackGameArchive({{"rizodo.skr", "INCLUDE <lib.skr>;\nACTION open_door {\n  model = <door.mdl>;\n}\n"},
                     {"lib.skr", "ACTION close_door {\n}\n"},
                     {"door.mdl", "x"}});
    CZIVDoc* doc = Open("town.lvx", LevelNaming("rizodo.skr"));
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetMainScriptName(), "rizodo.skr");
    ASSERT_NE(doc->scripts.GetMainScript(), nullptr);
    EXPECT_EQ(doc->scripts.ActionCount(), 2);
    EXPECT_NE(doc->scripts.FindAction("open_door"), nullptr);
    EXPECT_NE(doc->scripts.FindAction("close_door"), nullptr) << "the include was scanned";
    // What the scripts name is looked up in the archives; the level's model
    // file lies in none.
    CResourceEntry* door = doc->resources.FindResource("door.mdl");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->found, 1);
    EXPECT_EQ(door->inArchive, 1);
    CResourceEntry* crate = doc->resources.FindResource("crate.mdl");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->refCount, 1);
    EXPECT_EQ(crate->found, 0);
    EXPECT_EQ(doc->IsModified(), 0) << "naming the script while loading leaves the level unmodified";

    // The level model reaches the list through the document.
    EXPECT_EQ(::AddResource("Crate.MDL"), crate);
    EXPECT_EQ(crate->refCount, 2);
    ::ReleaseResourceByName("crate.mdl");
    ::ReleaseResource(crate);
    EXPECT_EQ(doc->resources.FindResource("crate.mdl"), nullptr);

    // The saved level names its script again.
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_NE(ReadText((levels / "town.lvx").string()).find("\t<rizodo.skr>"), std::string::npos);

    doc->OnCloseDocument();
    EXPECT_EQ(ProjectArchiveCount(), 0);
    EXPECT_EQ(::AddResource("crate.mdl"), nullptr) << "no document, no list";
}

TEST_F(DocResourcesTest, ALevelNamingAnotherScriptKeepsItWithoutScanningIt) {
    PackGameArchive({{"castle.skr", "ACTION a {}\n"}});
    CZIVDoc* doc = Open("town.lvx", LevelNaming("castle.skr"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->scripts.GetMainScript(), nullptr) << "only the game's main script is scanned";
    EXPECT_EQ(doc->scripts.ActionCount(), 0);
    EXPECT_STREQ(doc->GetMainScriptName(), "castle.skr");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_NE(ReadText((levels / "town.lvx").string()).find("\t<castle.skr>"), std::string::npos)
        << "the level's script is not lost";
}

TEST_F(DocResourcesTest, ACompiledLevelIsShownFromItsLevelSource) {
    WriteText((levels / "hut.lvx").string(), kHut);
    CZIVDoc* doc = Open("town.lvx", LevelNaming("ndef"));
    ASSERT_NE(doc, nullptr);
    CResourceEntry* hut = ::AddResource("hut.lvc");
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(theDocument->LoadResource(hut, 0), 1);
    CLevelObj* shown = ModelCallbacks.FindLoadedResource("HUT.lvc");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, hut->GetLoadedObject());
    auto* group = dynamic_cast<CGroupObj*>(shown);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetChildCount(), 1) << "the hut's box";
    EXPECT_EQ(ModelCallbacks.IsLoadedResource(shown), 1);
    EXPECT_FLOAT_EQ(shown->worldMatrix.m[3][2], -shown->boxMin.z) << "it stands on height 0";
    // The open level itself is never shown as a map entity.
    WriteText((levels / "town.lvc").string(), "");
    EXPECT_EQ(theDocument->LoadResource(::AddResource("town.lvc"), 0), 0);
}

TEST_F(DocResourcesTest, ADocumentResetsTheViewsSharedStateAndDrawsUntilItCloses) {
    LinkedPoint(3) = CVec3(1, 2, 3);
    gViews.cameraHandlesShown = 1;
    SuppressViewRedraw();
    auto* doc = new CZIVDoc;
    EXPECT_EQ(LinkedPoint(3).x, 0.0f);
    EXPECT_EQ(gViews.cameraHandlesShown, 0);
    EXPECT_EQ(gViewSwitches.redrawSuppressed.load(), 0);
    doc->OnCloseDocument();
    EXPECT_EQ(gViewSwitches.redrawSuppressed.load(), 1);
}

}  // namespace
