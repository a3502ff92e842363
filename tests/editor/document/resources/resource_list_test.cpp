/*
 * Tests a resource list that counts entries by file name and reports adds and removals to a host,
 * along with the resource-kind table and the WAD entry. A recording host stands in for the
 * document side: it logs events, status texts and messages, and answers model imports and level
 * loads with small meshes that lie between given heights. Before each test, the fixture packs a
 * data archive and a project archive, writes model and level files into the prefabs and work
 * folders, runs start-up, and opens the project archive, so lookups can reach both archives. Each
 * test first calls AddResource, then locates, loads, releases or queries the entries it got back.
 */
#include "editor/document/resources/resource_list.h"

#include <gtest/gtest.h>

#include "editor/document/resources/resource_kinds.h"
#include "editor/document/textures/texture_set.h"
#include "level/objects/group_object.h"
#include "level/objects/mesh_object.h"
#include "level/services/level_document.h"
#include "level/services/model_callbacks.h"
#include "tests/editor/document/resources/resource_fixture.h"

namespace {

using resource_test::ResourceTest;

// A mesh that counts texture refreshes.
class CountingMesh : public CMeshObj {
public:
    // Logs each flags value and reports success, so tests can see which texture refreshes reached
    // a loaded model and with what flags.
    int RefreshTextures(int flags) override {
        refreshes.push_back(flags);
        return 1;
    }
    std::vector<int> refreshes;
};

// Builds one triangle whose first vertex sits at z = low and whose other two sit at z = high;
// MeshBetween(5, 9) therefore has boxMin.z 5, which the ground test relies on.
std::unique_ptr<CountingMesh> MeshBetween(float low, float high) {
    auto mesh = std::make_unique<CountingMesh>();
    mesh->AddVertex(0, 0, low);
    mesh->AddVertex(10, 0, high);
    mesh->AddVertex(0, 10, high);
    mesh->AddTriangle(0, 1, 2, -1, -1, -1);
    return mesh;
}

// The document's side, recorded.
class RecordingHost : public IResourceHost {
public:
    // Null unless a test fills level, so by default the list sees no open level.
    const char* LevelPath() const override { return level.empty() ? nullptr : level.c_str(); }
    // The "+" and "-" prefixes keep adds and removals apart in one ordered log.
    void ResourceAdded(CResourceEntry* entry) override {
        events.push_back(std::string("+") + entry->GetFileName());
    }
    void ResourceRemoved(CResourceEntry* entry) override {
        events.push_back(std::string("-") + entry->GetFileName());
    }
    void SetStatusText(int pane, const char* text) override {
        status.push_back(std::to_string(pane) + ":" + text);
    }
    // Logs "id:argument" and answers 1 to every message box.
    int MessageBoxId(int id, const char* argument) override {
        messages.push_back(std::to_string(id) + ":" + argument);
        return 1;
    }
    // Every import, whatever its path, yields a mesh from z 5 to 9; only the path is logged.
    std::unique_ptr<CLevelObj> ImportModel(const char* path) override {
        imported.push_back(path);
        return MeshBetween(5.0f, 9.0f);
    }
    // Level loads yield a group holding one mesh from z -3 to 4.
    std::unique_ptr<CLevelObj> LoadLevelGroup(const char* path) override {
        loadedLevels.push_back(path);
        auto group = std::make_unique<CGroupObj>();
        group->AppendChild(MeshBetween(-3.0f, 4.0f).release());
        return group;
    }

    std::string level;
    std::vector<std::string> events, status, messages, imported, loadedLevels;
};

class ResourceListTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // The data archive holds Box.mdl and hill.hmp, and the work folder's rizodo.kva holds
        // Main.skr. The project archive is opened by bare name only after StartUp has set up the
        // work folder it was packed into.
        PackDataArchive({{"Box.mdl", "box"}, {"hill.hmp", "hill"}});
        resource_test::PackArchive(At("work/rizodo.kva"), {{"Main.skr", "x"}}, true);
        Write("prefabs/trees/Oak.mdl", "oak");
        Write("work/only_here.mdl", "here");
        Write("work/other.lvx", "level");
        ASSERT_TRUE(StartUp());
        OpenProjectArchives("rizodo.kva");
    }

    // Formats each entry as "name:refCount" in list order, so one comparison checks both order and
    // counts.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(list.At(i)->GetFileName() + std::string(":") +
                            std::to_string(list.At(i)->refCount));
        return names;
    }

    RecordingHost host;
    // Declared after host, so host is constructed first and destroyed after the list that points
    // to it.
    CResourceList list{&host};
};

TEST_F(ResourceListTest, EntriesAreCountedByNameAndGroupedByKind) {
    CResourceEntry* box = list.AddResource("models\\Box.mdl");
    ASSERT_NE(box, nullptr);
    // Lookup ignores case and folder, so this returns the same entry and raises its count to 2.
    EXPECT_EQ(list.AddResource("box.MDL"), box);
    list.AddResource("shot.wav");
    list.AddResource("tree.mdl");
    list.AddResource("main.skr");
    list.AddResource("notes.txt");
    // "NDEF" is refused with null and adds no entry and no event.
    EXPECT_EQ(list.AddResource("NDEF"), nullptr);
    // Entries are grouped by kind, not by add order: the script (kind 0), then the models (kind 5)
    // in add order, then the sound, then notes.txt (kind 9). Main.skr takes the archive's
    // spelling, not the "main.skr" that was asked for.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Main.skr:1", "Box.mdl:2", "tree.mdl:1", "shot.wav:1",
                                                 "notes.txt:1"}));
    // One event per new entry; the second Box add raised none.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"+Box.mdl", "+shot.wav", "+tree.mdl", "+Main.skr", "+notes.txt"}));
    int index = -2;
    // The folder is dropped and case ignored; the index is written on a hit and -1 on a miss.
    EXPECT_EQ(list.FindResource("C:\\any\\folder\\TREE.MDL", &index), list.At(2));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.FindResource("missing.mdl", &index), nullptr);
    EXPECT_EQ(index, -1);
    int created = -1;
    // A refused name returns null and sets the created flag to 0.
    EXPECT_EQ(list.FindOrCreateResource("ndef", &created), nullptr);
    EXPECT_EQ(created, 0);
    // Ids rise in order of creation.
    EXPECT_LT(list.At(1)->id, list.At(2)->id);  // Box.mdl was made before tree.mdl
}

// Names that are too long or contain a blank for their kind raise one message, yet the entry is
// still added. A .skr name may be 22 characters and a .pcx name 32; a .txt name has no such limit.
TEST_F(ResourceListTest, NamesBreakingTheirKindsRulesAreReportedAndKept) {
    struct Case {
        std::string name;
        bool reported;
    };
    const Case cases[] = {
        {std::string(18, 's') + ".skr", false},  // 22 characters
        {std::string(19, 's') + ".skr", true},   // 23
        {"my script.skr", true},
        {std::string(28, 'p') + ".pcx", false},  // 32
        {std::string(29, 'p') + ".pcx", true},   // 33
        {std::string(60, 'm') + " x.txt", false},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        ASSERT_NE(list.AddResource(c.name.c_str()), nullptr) << c.name;
        EXPECT_EQ(host.messages.size(), c.reported ? 1u : 0u) << c.name;
        if (c.reported) {
            EXPECT_EQ(host.messages[0], "61424:" + c.name);
        }
    }
    EXPECT_EQ(list.Count(), static_cast<int>(std::size(cases)));
}

// An entry leaves the list only when its last reference is released.
TEST_F(ResourceListTest, TheLastReleaseRemovesExactlyItsEntry) {
    CResourceEntry* a = list.AddResource("a.mdl");
    list.AddResource("b.mdl");
    list.AddResource("c.mdl");
    list.AddResource("b.mdl");
    // Release by name ignores case and, while the count is above 1, only counts down.
    list.ReleaseResourceByName("B.MDL");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.mdl:1", "b.mdl:1", "c.mdl:1"}));
    list.ReleaseResourceByName("b.mdl");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.mdl:1", "c.mdl:1"}));
    EXPECT_EQ(host.events.back(), "-b.mdl");
    // A count already at 0 or below goes too.
    a->refCount = 0;
    // An entry whose count is already 0 is removed on release.
    list.ReleaseResource(a);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c.mdl:1"}));
    // Hands the entry out of the list; a second remove of the same entry returns null because it
    // is no longer listed.
    std::unique_ptr<CResourceEntry> taken = list.RemoveResourceEntry(list.At(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.RemoveResourceEntry(taken.get()), nullptr);
    // An entry of another owner only counts down.
    taken->refCount = 1;
    // An entry the list no longer holds is only counted down, and nothing is removed.
    list.ReleaseResource(taken.get());
    EXPECT_EQ(taken->refCount, 0);
}

TEST_F(ResourceListTest, EntriesAreLocatedInTheArchivesOnly) {
    CResourceEntry* box = list.AddResource("BOX.MDL");
    // Box.mdl comes from the data archive, so its full path is just the archive's entry name.
    EXPECT_EQ(box->found, 1);
    EXPECT_EQ(box->inArchive, 1);
    EXPECT_STREQ(box->GetFullPath(), "Box.mdl");
    EXPECT_EQ(box->Locate(false), 1);
    CResourceEntry* main = list.AddResource("main.skr");
    EXPECT_EQ(main->found, 1);
    // On disk in the work folder, but not in an archive.
    CResourceEntry* here = list.AddResource("only_here.mdl");
    EXPECT_EQ(here->found, 0);
    EXPECT_EQ(here->OpenFile(), nullptr);
    ASSERT_NE(main->OpenFile(), nullptr);
    // Main.skr was packed with the one-character text "x".
    EXPECT_EQ(main->openFile->GetLen(), 1);
    main->CloseFile();
    EXPECT_EQ(main->openFile, nullptr);
    // The archive goes: the next look-up finds nothing.
    CloseProjectArchives();
    list.LocateResources();
    EXPECT_EQ(main->found, 0);
    EXPECT_EQ(box->found, 1);
}

TEST_F(ResourceListTest, DefinitionsAndReferences) {
    CResourceEntry* entry = list.AddResource("tree.mdl");
    CResourceEntry* script = list.AddResource("main.skr");
    EXPECT_EQ(entry->GetDefinition(), nullptr);
    entry->AddDefinition("Scripts\\Main.SKR", 12);
    entry->AddDefinition("B.skr", 0);
    entry->AddDefinition(nullptr, 3);
    EXPECT_STREQ(entry->GetDefinition(), "scripts\\main.skr, line 12, b.skr");
    entry->AddReference(script, 12);
    // References store the entry's id; a null entry is stored as id 0.
    entry->AddReference(nullptr, -1);
    ASSERT_EQ(entry->References().size(), 2u);
    EXPECT_EQ(entry->References()[0].entryId, script->id);
    EXPECT_EQ(entry->References()[0].line, 12);
    EXPECT_EQ(entry->References()[1].entryId, 0);
    // A true third argument clears every definition.
    entry->AddDefinition(nullptr, 0, true);
    EXPECT_EQ(entry->GetDefinition(), nullptr);
}

TEST_F(ResourceListTest, ModelsAndCompiledLevelsLoadStandingOnTheGround) {
    // With the level at work/town.lvx, town.lvc is the open level itself and is not loaded.
    host.level = At("work/town.lvx");
    CResourceEntry* oak = list.AddResource("oak.mdl");         // prefabs, in a sub-folder
    CResourceEntry* hill = list.AddResource("HILL.hmp");       // data archive
    CResourceEntry* here = list.AddResource("only_here.mdl");  // models folder (the work folder) only
    CResourceEntry* other = list.AddResource("other.lvc");     // its source lies in the work folder
    CResourceEntry* self = list.AddResource("town.lvc");       // the open level itself
    CResourceEntry* picture = list.AddResource("sky.pcx");
    list.LoadAllResources();
    // The loading text and the blank that clears it go to the same pane.
    EXPECT_EQ(host.status, (std::vector<std::string>{"61384:Loading... Project files", "61384: "}));
    // Oak is imported by its disk path from a prefabs sub-folder, and hill.hmp by its archive
    // name. other.lvc is loaded from its source other.lvx, while only_here.mdl and sky.pcx are not
    // loaded.
    EXPECT_EQ(host.imported, (std::vector<std::string>{At("prefabs/trees/Oak.mdl"), "hill.hmp"}));
    EXPECT_EQ(host.loadedLevels, (std::vector<std::string>{At("work/other.lvx")}));
    EXPECT_EQ(here->GetLoadedObject(), nullptr);
    EXPECT_EQ(self->GetLoadedObject(), nullptr);
    EXPECT_EQ(picture->GetLoadedObject(), nullptr);

    CLevelObj* model = oak->GetLoadedObject();
    ASSERT_NE(model, nullptr);
    // The lowest point (0, 0, 5) lands at z 0 after the world matrix, so the model stands on the
    // ground. Loading refreshes its textures once, with flags 3.
    EXPECT_FLOAT_EQ(model->boxMin.z, 5.0f);
    CVec3 lowest(0, 0, 5);
    model->worldMatrix.TransformPoint(lowest);
    EXPECT_FLOAT_EQ(lowest.z, 0.0f);
    EXPECT_EQ(static_cast<CountingMesh*>(model)->refreshes, std::vector<int>{3});
    EXPECT_NE(model->boxMesh, nullptr);

    CLevelObj* level = other->GetLoadedObject();
    ASSERT_NE(level, nullptr);
    // The level group is turned -pi/2 about x, has its texture lock set, and is lifted by minus
    // its box minimum z.
    EXPECT_FLOAT_EQ(level->GetRotation()->x, -1.5707964f);
    EXPECT_EQ(level->GetTextureLock(), 1);
    EXPECT_FLOAT_EQ(level->worldMatrix.m[3][2], -level->boxMin.z);

    // Loading again leaves loaded objects alone.
    EXPECT_EQ(list.LoadResource(oak), 1);
    EXPECT_EQ(host.imported.size(), 2u);

    // The level model's services.
    EXPECT_EQ(list.FindLoadedResource("OAK.MDL"), model);
    // A name with a folder is compared with the entry's whole path.
    EXPECT_EQ(list.FindLoadedResource("trees\\oak.mdl"), nullptr);
    // An entry with no loaded object, or a null name, finds nothing.
    EXPECT_EQ(list.FindLoadedResource("sky.pcx"), nullptr);
    EXPECT_EQ(list.FindLoadedResource(nullptr), nullptr);
    EXPECT_TRUE(list.IsLoadedResource(model));
    EXPECT_TRUE(list.IsLoadedResource(level));
    EXPECT_FALSE(list.IsLoadedResource(nullptr));
    // The flags are passed to each loaded object's refresh, so oak now holds 3 then 8.
    list.RefreshResourceTextures(8);
    EXPECT_EQ(static_cast<CountingMesh*>(model)->refreshes, (std::vector<int>{3, 8}));
    EXPECT_NE(hill->GetLoadedObject(), nullptr);
    // Releasing the last reference drops the entry, and its object is no longer found.
    list.ReleaseResource(oak);
    EXPECT_EQ(list.FindLoadedResource("oak.mdl"), nullptr);
}

// Read by the installed callbacks; while it is null there is no list to search.
CResourceList* gList = nullptr;

TEST_F(ResourceListTest, TheLevelModelFindsLoadedObjectsOfTheOpenDocument) {
    CResourceEntry* oak = list.AddResource("oak.mdl");
    ASSERT_EQ(list.LoadResource(oak), 1);
    // A captureless lambda cannot hold the list, so it returns this global.
    InstallResourceModelCallbacks([] { return gList; });
    // Without a document the level model's functions answer nothing.
    EXPECT_EQ(::FindLoadedResource("oak.mdl"), nullptr);
    CLevelDocument document;
    // A document alone gives no list while gList is null.
    EXPECT_EQ(::FindLoadedResource("oak.mdl"), nullptr);  // no list yet
    gList = &list;
    EXPECT_EQ(::FindLoadedResource("OAK.mdl"), oak->GetLoadedObject());
    EXPECT_EQ(::IsLoadedResource(oak->GetLoadedObject()), 1);
    CMeshObj stranger;
    EXPECT_EQ(::IsLoadedResource(&stranger), 0);
    // Clears both globals so later tests start without callbacks.
    gList = nullptr;
    ModelCallbacks = ModelCallbackSet();
}

TEST(ResourceKinds, KindsFromNamesAndTheirEntityTypes) {
    struct Case {
        const char* name;
        int kind;
    };
    // Extensions match in any case, and "mdlx" also counts as a model. "md", no extension, or an
    // extension inside a folder part falls to kind 9.
    const Case cases[] = {{"a.skr", 0},  {"A.LVX", 1},      {"b.qle", 1}, {"c.$$M", 2}, {"d.map", 2},
                          {"e.Pcx", 3},  {"f.tga", 3},      {"g.$$w", 4}, {"h.WAD", 4}, {"i.mdl", 5},
                          {"i.mdlx", 5}, {"j.hmp", 6},      {"k.ogg", 7}, {"l.lvc", 8}, {"m.md", 9},
                          {"noext", 9},  {"dir.mdl\\x", 9}, {"n.txt", 9}};
    for (const Case& c : cases) EXPECT_EQ(ResourceKindFromName(c.name), c.kind) << c.name;
    EXPECT_EQ(EntityTypeForResourceKind(3), 0x80810u);
    EXPECT_EQ(EntityTypeForResourceKind(5), 0x80820u);
    EXPECT_EQ(EntityTypeForResourceKind(6), 0x80880u);
    EXPECT_EQ(EntityTypeForResourceKind(7), 0x81000u);
    EXPECT_EQ(EntityTypeForResourceKind(8), 0x80840u);
    // A kind without an entity type maps to 0.
    EXPECT_EQ(EntityTypeForResourceKind(0), 0u);
    // Kind 9 is "misc"; no kind past it is found.
    EXPECT_STREQ(FindResourceKind(9)->description, "misc");
    EXPECT_EQ(FindResourceKind(10), nullptr);
    static int item;
    // The fake pointer is only compared; clearing sets every kind's group item back to null.
    FindResourceKind(4)->groupItem = reinterpret_cast<TreeItemRecord*>(&item);
    ClearResourceTreeItems();
    EXPECT_EQ(FindResourceKind(4)->groupItem, nullptr);
}

TEST(WadEntry, TheTextureSetIsNamedAfterTheFileAndNotOwned) {
    CBrowserTextureSet set;
    {
        // The set is named after the file part of the path, with either separator. It keeps its
        // last name after the entry is gone, and ReleaseObject only drops the entry's pointer to
        // it.
        CWadEntry entry("C:\\wads\\Town.wad", &set);
        EXPECT_EQ(entry.kind, 4);
        EXPECT_STREQ(set.name, "Town.wad");
        entry.Set("/other/Forest.WAD");
        EXPECT_STREQ(set.name, "Forest.WAD");
        entry.ReleaseObject();
        EXPECT_EQ(entry.GetTextureSet(), nullptr);
    }
    EXPECT_STREQ(set.name, "Forest.WAD");
}

}  // namespace
