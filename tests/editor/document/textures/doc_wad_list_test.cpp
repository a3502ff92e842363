// The document's WAD list: archives added, made, saved and removed, names
// resolved for the level objects, textures in the 3-D renderer, the build
// archive, the default and bookmark sets, the question about modified
// archives.

#include <filesystem>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/textures/renderer_textures.h"
#include "editor/document/textures/texture_set_edits.h"
#include "editor/document/textures/wad_texture_lookup.h"
#include "level/services/model_callbacks.h"
#include "tests/editor/document/textures/doc_texture_support.h"

namespace {

namespace fs = std::filesystem;
using doc_test::BoxRecorder;
using doc_texture_test::WadNames;
using doc_texture_test::WriteWad;

class DocWadListTest : public doc_texture_test::DocTextureTest {};

// default.wad is found because SetUp makes the work folder current, and the default archive is
// looked up there first.
TEST_F(DocWadListTest, NamesResolveInListOrderThenTheDefaultSetButNeverTheBookmarks) {
    WriteWad(dir.file("default.wad"), {"#default", "only_default", "wall"});
    WriteWad(dir.file("a.wad"), {"wall", "floor"});
    fs::create_directory(dir.file("other"));
    WriteWad(dir.file("b.wad"), {"WALL", "trim"});
    WriteWad(dir.file("other/a.wad"), {"elsewhere"});
    CZIVDoc* doc = NewLevel();
    ASSERT_NE(doc->defaultSet, nullptr);
    ASSERT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 1), 1);
    ASSERT_EQ(doc->AddWad(dir.file("b.wad").c_str(), 1), 1);
    // other/a.wad has the same file name as a.wad, so it is refused even though its path differs.
    // A missing file is refused with the same 0.
    EXPECT_EQ(doc->AddWad(dir.file("other/a.wad").c_str(), 1), 0)
        << "the same file name counts as one archive";
    EXPECT_EQ(doc->AddWad(dir.file("missing.wad").c_str(), 1), 0);
    ASSERT_EQ(doc->GetWadCount(), 2);
    EXPECT_TRUE(doc->IsModified());

    // "wall" is in a.wad, b.wad (as "WALL") and the default set. The lookup ignores case and
    // returns a.wad's entry, the first in list order.
    EXPECT_EQ(FindWadTexture("Wall"), doc->GetWadTextures(0)->GetAt(0));
    EXPECT_EQ(FindWadTexture("trim"), doc->GetWadTextures(1)->GetAt(1));
    EXPECT_EQ(FindWadTexture("only_default"), doc->defaultSet->GetAt(1));
    // "elsewhere" lives only in the refused archive, so nothing holds it.
    EXPECT_EQ(FindWadTexture("elsewhere"), nullptr);
    EXPECT_EQ(FindWadTexture(""), nullptr);
    // The bookmark set is given a name and a texture, yet the lookup still misses it, so bookmarks
    // are left out by the lookup itself and not for lack of a name.
    doc->bookmarkSet->SetName("bookmark");
    CTexImage image;
    texture_tests::MakeImage(image, "marked", 8, 8, 8, false, [](int, int, uint8_t* p) { p[0] = 1; });
    doc->bookmarkSet->AddTexture(&image, 'D', -1);
    EXPECT_EQ(FindWadTexture("marked"), nullptr);

    // What the level objects are given.
    EXPECT_EQ(FindTexture("floor"), doc->GetWadTextures(0)->GetAt(1));
    // Both outputs start as non-zero markers, so the failed lookup is seen to clear the handle to
    // 0 and the shades to null.
    uint32_t handle = 7;
    const uint8_t* shades = reinterpret_cast<const uint8_t*>(1);
    EXPECT_EQ(GetTextureRenderInfo("nothing", &handle, &shades), 0);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(shades, nullptr);
    EXPECT_EQ(GetTextureRenderInfo("floor", &handle, &shades), 1);
    EXPECT_EQ(shades, doc->GetWadTextures(0)->GetAt(1)->shades);

    // FindWad also reaches the bookmark and default sets, and the bookmark name matches regardless
    // of case.
    EXPECT_EQ(doc->FindWad("BOOKMARK"), doc->bookmarkSet.get());
    EXPECT_EQ(doc->FindWad("default.wad"), doc->defaultSet.get());
    EXPECT_EQ(doc->FindWad("b.wad"), doc->GetWadTextures(1));
}

TEST_F(DocWadListTest, EveryTextureHandedToTheRendererIsTakenBackOnce) {
    WriteWad(dir.file("default.wad"), {"#default"});
    WriteWad(dir.file("a.wad"), {"+0water", "+1water", "*lava", "sky1", "wall"});
    WriteWad(dir.file("b.wad"), {"floor"});
    Open3DView();
    CZIVDoc* doc = NewLevel();
    // With no archive in the list, only the default set's single texture is uploaded.
    UploadRendererTextures(nullptr);
    EXPECT_EQ(renderer.live.size(), 1u) << "the default set";
    ASSERT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 1), 1);
    ASSERT_EQ(doc->AddWad(dir.file("b.wad").c_str(), 1), 1);
    // Six names are added, but +0water and +1water are frames of one texture. That gives 4 from
    // a.wad, 1 from b.wad and 1 from the default set: 6 live handles.
    EXPECT_EQ(renderer.live.size(), 6u) << "top-level textures: the frames share one";
    UploadRendererTextures(nullptr);
    // The created count does not move on a second upload, because textures that already hold a
    // handle are skipped.
    EXPECT_EQ(renderer.created, 6) << "a texture holding a handle gets no second one";

    CTexture* wall = doc->FindWad("a.wad")->FindByName("wall");
    SelectTexture(wall);
    // Renaming to "*wall" rebuilds the texture as a new object. The live count stays 6 because the
    // old handle is released as the new one is created.
    ASSERT_EQ(RenameTexture(wall, doc->FindWad("a.wad"), "*wall"), 1);
    EXPECT_EQ(gTextureSelection.current, nullptr) << "the rebuilt texture is another object";
    EXPECT_EQ(renderer.live.size(), 6u);

    // Removing b.wad gives back floor's handle: 6 - 1 = 5.
    doc->RemoveWad("b.wad");
    EXPECT_EQ(renderer.live.size(), 5u);
    // Releasing with null empties the renderer, and an explicit upload to the same renderer brings
    // back all 5.
    ReleaseDocumentTextures(nullptr);
    EXPECT_TRUE(renderer.live.empty());
    UploadRendererTextures(&renderer);
    EXPECT_EQ(renderer.live.size(), 5u);
    doc->OnCloseDocument();
    EXPECT_TRUE(renderer.live.empty());
    // The renderer fails on any release of an unknown or already released handle, so equal counts
    // mean each handle went back exactly once.
    EXPECT_EQ(renderer.created, renderer.released);
}

TEST_F(DocWadListTest, RemovingAnArchiveForgetsItsTexturesEverywhere) {
    WriteWad(dir.file("a.wad"), {"wall"});
    WriteWad(dir.file("b.wad"), {"floor"});
    CZIVDoc* doc = NewLevel();
    doc->AddWad(dir.file("a.wad").c_str(), 1);
    doc->AddWad(dir.file("b.wad").c_str(), 1);
    // The flag is cleared so the check at the end shows that the removal itself marks the level
    // modified.
    doc->SetModifiedFlag(0);
    CTexture* wall = FindWadTexture("wall");
    SelectTexture(wall);
    ShowHoverTexture(wall);
    // Every reference the selection can hold points into a.wad, so the checks after removal cover
    // each of them.
    gTextureSelection.clickedSet = doc->FindWad("a.wad");
    {
        BoxRecorder boxes;
        int asked = 0;
        // A Cancel answer makes OnRemoveWad return 0 and keep the archive, so the second call
        // below still finds it to remove.
        SetButtonBoxRunner([](const char*, int, int, int) { return int(kStrCancel); });
        EXPECT_EQ(doc->OnRemoveWad("a.wad"), 0);
        // The second answer is Ok. The runner also checks the question text and that Ok and Cancel
        // are the two buttons offered.
        SetButtonBoxRunner([](const char* text, int first, int second, int) {
            EXPECT_STREQ(text, "a.wad will be removed from Project\nContinue ?");
            EXPECT_EQ(first, kStrOk);
            EXPECT_EQ(second, kStrCancel);
            return int(kStrOk);
        });
        EXPECT_EQ(doc->OnRemoveWad("a.wad"), 1);
        (void)asked;
    }
    EXPECT_EQ(gTextureSelection.current, nullptr);
    EXPECT_EQ(gTextureSelection.hover, nullptr);
    EXPECT_EQ(gTextureSelection.clickedSet, nullptr);
    EXPECT_EQ(FindWadTexture("wall"), nullptr);
    ASSERT_EQ(doc->GetWadCount(), 1);
    EXPECT_STREQ(doc->GetWadEntry(0)->GetFileName(), "b.wad");
    EXPECT_TRUE(doc->IsModified());
}

// A level names an archive that is not where it says; the archive added
// from elsewhere joins that entry, which then names the file it came from,
// and Save WAD writes it there.
TEST_F(DocWadListTest, AnArchiveJoiningAMissingEntryTakesThePathItWasLoadedFrom) {
    fs::create_directory(dir.file("found"));
    WriteWad(dir.file("found/a.wad"), {"wall"});
    CZIVDoc* doc = NewLevel();
    // An entry for a folder that doesn't exist stands in the list with no textures.
    CWadEntry* entry = doc->FindOrAddWadEntry(dir.file("gone/a.wad").c_str());
    ASSERT_NE(entry, nullptr);
    // The archive loaded from found/ has the same file name, so it fills that entry instead of
    // adding one. The count stays 1 and the entry takes the found path.
    ASSERT_EQ(doc->AddWad(dir.file("found/a.wad").c_str(), 0), 1);
    ASSERT_EQ(doc->GetWadCount(), 1);
    EXPECT_STREQ(entry->GetFullPath(), dir.file("found/a.wad").c_str());

    ASSERT_EQ(RenameTexture(FindWadTexture("wall"), doc->FindWad("a.wad"), "brick"), 1);
    // A null target saves to the entry's own path, now found/a.wad. The gone folder is never
    // created.
    EXPECT_EQ(doc->SaveWadAs("a.wad", nullptr), 1);
    EXPECT_EQ(WadNames(dir.file("found/a.wad")), std::vector<std::string>{"brick"});
    EXPECT_FALSE(fs::exists(dir.file("gone")));
}

TEST_F(DocWadListTest, ANewArchiveIsWrittenWithTheExtensionWadAndItsListing) {
    // With the listing setting on, making an archive also writes a .txt beside it.
    gSettings.session.wadListing = 1;
    CZIVDoc* doc = NewLevel();
    // A name without an extension gets ".wad" appended.
    const std::string made = doc->NewWad(dir.file("fresh").c_str());
    EXPECT_EQ(made, dir.file("fresh.wad"));
    EXPECT_TRUE(fs::exists(dir.file("fresh.wad")));
    EXPECT_TRUE(fs::exists(dir.file("fresh.txt")));
    bool palette = false;
    EXPECT_TRUE(WadNames(dir.file("fresh.wad"), &palette).empty());
    EXPECT_TRUE(palette) << "a new archive carries the level palette";
    ASSERT_NE(doc->FindWad("fresh.wad"), nullptr);
    EXPECT_EQ(doc->NewWad(dir.file("fresh.wad").c_str()), "") << "already in the list";
    // "x.txt" has its extension replaced by ".wad". "y.WAD2" is kept because only its first three
    // letters are compared, and they match without regard to case.
    EXPECT_EQ(doc->NewWad(dir.file("x.txt").c_str()), dir.file("x.wad"));
    EXPECT_EQ(doc->NewWad(dir.file("y.WAD2").c_str()), dir.file("y.WAD2"))
        << "only three letters are looked at";

    BoxRecorder boxes;
    // A path whose folders don't exist yields an empty result and one message box. The count stays
    // 3: fresh, x and y.
    EXPECT_EQ(doc->NewWad((dir.file("no/such/folder") + "/n.wad").c_str()), "");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Can't write: '" + dir.file("no/such/folder") + "/n.wad'");
    EXPECT_EQ(doc->GetWadCount(), 3);
}

TEST_F(DocWadListTest, AModifiedArchiveAsksBeforeTheLevelClosesAndSaveWritesIt) {
    WriteWad(dir.file("a.wad"), {"wall"});
    WriteWad(dir.file("b.wad"), {"floor"});
    CZIVDoc* doc = NewLevel();
    doc->AddWad(dir.file("a.wad").c_str(), 0);
    doc->AddWad(dir.file("b.wad").c_str(), 0);
    ASSERT_EQ(RenameTexture(FindWadTexture("wall"), doc->FindWad("a.wad"), "brick"), 1);
    ASSERT_EQ(RenameTexture(FindWadTexture("floor"), doc->FindWad("b.wad"), "tiles"), 1);
    // The runner lambda captures nothing, so the record of questions lives in a static, cleared
    // first for repeated runs.
    static std::vector<std::string> asked;
    asked.clear();
    SetButtonBoxRunner([](const char* text, int first, int second, int third) {
        asked.push_back(text);
        EXPECT_EQ(first, kStrOk);
        EXPECT_EQ(second, kStrSave);
        EXPECT_EQ(third, 0);
        // The first archive asked about is answered Save, and each later one Ok.
        return asked.size() == 1 ? int(kStrSave) : int(kStrOk);
    });
    gSettings.general.unsavedQuery = 0;
    // True means closing may go on; each modified archive was asked about in list order.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(asked,
              (std::vector<std::string>{dir.file("a.wad") + "\nUnsaved changes made, close anyway ?",
                                        dir.file("b.wad") + "\nUnsaved changes made, close anyway ?"}));
    EXPECT_EQ(WadNames(dir.file("a.wad")), std::vector<std::string>{"brick"});
    EXPECT_EQ(WadNames(dir.file("b.wad")), std::vector<std::string>{"floor"})
        << "Ok keeps the change unsaved";
    EXPECT_EQ(doc->FindWad("a.wad")->modified, 0);
    // Save clears a.wad's modified flag, while b.wad, answered Ok, keeps its flag and its old
    // contents on disk.
    EXPECT_EQ(doc->FindWad("b.wad")->modified, 1);

    // Save As gives the entry the new path.
    ASSERT_EQ(doc->SaveWadAs("b.wad", dir.file("c.wad").c_str()), 1);
    EXPECT_EQ(doc->FindWad("b.wad"), nullptr);
    EXPECT_STREQ(doc->FindWad("c.wad")->GetName(), "c.wad");
    EXPECT_EQ(WadNames(dir.file("c.wad")), std::vector<std::string>{"tiles"});
}

TEST_F(DocWadListTest, TheBuildArchiveOfALevelWithoutTexturesHoldsOnlyTheDefaultTexture) {
    WriteWad(dir.file("default.wad"), {"#default", "other"});
    CZIVDoc* doc = NewLevel();
    const std::string path = dir.file("level.$$w");
    bool palette = true;
    // With arguments (0, 1) the archive holds just "#default" and no palette; with (1, 0) it holds
    // no texture but carries the palette.
    ASSERT_EQ(doc->BuildLevelWad(path.c_str(), 0, 1), 1);
    EXPECT_EQ(WadNames(path, &palette), std::vector<std::string>{"#default"});
    EXPECT_FALSE(palette);
    ASSERT_EQ(doc->BuildLevelWad(path.c_str(), 1, 0), 1);
    EXPECT_TRUE(WadNames(path, &palette).empty());
    EXPECT_TRUE(palette);
    doc->OnCloseDocument();
    // Closing leaves no document open.
    EXPECT_EQ(ZivDocument(), nullptr);
}

TEST_F(DocWadListTest, BookmarksAreCopiesRestoredByNameAndWrittenFromTheSet) {
    WriteWad(dir.file("a.wad"), {"+0water", "+1water", "wall"});
    CZIVDoc* doc = NewLevel();
    doc->AddWad(dir.file("a.wad").c_str(), 0);
    // "WATER" and "gone" name no texture, so only "+0water" and "wall" can be restored.
    doc->bookmarkNames = {"WATER", "+0water", "gone", "wall"};
    // Before restoring, the count includes the pending names, here all 4.
    EXPECT_EQ(doc->GetBookmarkCount(), 4) << "names not yet restored are kept for the side file";
    doc->RestoreBookmarks();
    EXPECT_TRUE(doc->bookmarkNames.empty());
    ASSERT_EQ(doc->GetBookmarkCount(), 2);
    EXPECT_STREQ(doc->GetBookmarkName(0), "+0water");
    EXPECT_STREQ(doc->GetBookmarkName(1), "wall");
    EXPECT_EQ(doc->bookmarkSet->GetAt(0)->GetFrameCount(), 2) << "an animated texture stays animated";
    EXPECT_NE(doc->bookmarkSet->GetAt(1), FindWadTexture("wall")) << "a copy";
    // Adding a texture whose name is already bookmarked keeps one copy, so the count stays 2.
    doc->AddBookmark(FindWadTexture("wall"));
    EXPECT_EQ(doc->GetBookmarkCount(), 2) << "one copy of a name";
}

}  // namespace
