// Textures imported from pictures, extracted to pictures, renamed and
// removed in the document's sets, the context menu's commands, and the
// material table kept to textures that exist.

#include "editor/document/textures/texture_set_edits.h"

#include <filesystem>

#include "editor/document/textures/anim_textures.h"
#include "editor/document/textures/texture_files.h"
#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/wad_texture_lookup.h"
#include "library/pictures_pcx.h"
#include "tests/editor/document/textures/doc_texture_support.h"

namespace {

namespace fs = std::filesystem;
using doc_test::BoxRecorder;
using doc_texture_test::WriteWad;

// Tests the texture set edits against a level whose set is loaded from a freshly written archive.
// WritePcx makes test pictures with a grey palette. LevelWithArchive writes a.wad, loads it into a
// new level and keeps the resulting set in set. Each test then drives AddTextureFromFile,
// RenameTexture, ExtractTexture, ShowTextureMenu or PurgeMaterials on that set. Refusals are
// checked through BoxRecorder, which collects the message box texts in order. The menu test
// replaces the UI hooks with lambdas that pick the command and answer the dialogs, so each hook
// must be set before the ShowTextureMenu call that uses it.
void WritePcx(const std::string& path, int width, int height, int bytes) {
    // The buffer holds width × height × bytes per pixel; bytes 3 gives the true colour picture
    // that later imports as 16 bits.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(bytes));
    // i * 7 wraps modulo 256, giving varied pixels, so a read-back comparison can tell them apart.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    const std::vector<uint8_t> palette = texture_tests::GreyPalette();
    // An ASSERT inside a void helper only returns from this helper, so the calling test goes on
    // after a failed save.
    ASSERT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), long(pixels.size()),
                               reinterpret_cast<const palentry_t*>(palette.data()), width, height, bytes),
              1);
}

class TextureSetEditsTest : public doc_texture_test::DocTextureTest {
protected:
    // Every test calls this first, so set stays nullptr until then.
    CZIVDoc* LevelWithArchive(const std::vector<std::string>& names) {
        WriteWad(dir.file("a.wad"), names);
        CZIVDoc* doc = NewLevel();
        EXPECT_EQ(doc->AddWad(dir.file("a.wad").c_str(), 0), 1);
        // The set is found by the archive's file name alone, not its full path.
        set = doc->FindWad("a.wad");
        return doc;
    }
    CBrowserTextureSet* set = nullptr;
};

TEST_F(TextureSetEditsTest, PicturesImportOrAreRefusedWithTheirMessage) {
    Open3DView();
    LevelWithArchive({"wall", "+0water"});
    WritePcx(dir.file("odd.pcx"), 102, 64, 1);
    WritePcx(dir.file("wall.pcx"), 64, 64, 1);
    WritePcx(dir.file("+0WATER.pcx"), 64, 64, 1);
    WritePcx(dir.file("grey.pcx"), 64, 32, 1);
    WritePcx(dir.file("true_colour.pcx"), 32, 16, 3);
    WritePcx(dir.file("quarter.pcx"), 36, 64, 1);
    fs::copy_file(dir.file("grey.pcx"), dir.file("grey.xyz"));
    {
        BoxRecorder boxes;
        EXPECT_EQ(AddTextureFromFile(dir.file("odd.pcx").c_str(), set), 0) << "102 is no multiple of 4";
        EXPECT_EQ(AddTextureFromFile(dir.file("wall.pcx").c_str(), set), 0);
        // The archive holds only +0water, yet +0WATER is refused, so the double-name check ignores
        // case and also covers animation frames.
        EXPECT_EQ(AddTextureFromFile(dir.file("+0WATER.pcx").c_str(), set), 0)
            << "a frame's name is taken too";
        EXPECT_EQ(AddTextureFromFile(dir.file("grey.xyz").c_str(), set), 0);
        // Each refused call adds one box text in call order: the size for odd.pcx, the double name
        // for wall and +0WATER, and the format for grey.xyz.
        EXPECT_EQ(boxes.texts,
                  (std::vector<std::string>{"'odd.pcx'\nBad Texture Size: 102x64", "Double name (wall)",
                                            "Double name (+0WATER)", "'grey.xyz'\nUnknown image format"}));
    }
    // After the four refusals the set still holds only its two archive entries, wall and the
    // animated water.
    EXPECT_EQ(set->GetCount(), 2);
    // Renderer handles are counted before the two imports, so the check below can show that each
    // import adds exactly one.
    const int handles = int(renderer.live.size());

    ASSERT_EQ(AddTextureFromFile(dir.file("grey.pcx").c_str(), set), 1);
    ASSERT_EQ(AddTextureFromFile(dir.file("true_colour.pcx").c_str(), set), 1);
    CTexture* grey = set->FindByName("grey");
    CTexture* colour = set->FindByName("true_colour");
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(colour, nullptr);
    // An 8-bit picture stays 8 bits with letter D, and a 3-byte picture becomes 16 bits with T,
    // the mip letters TextureTypeLetter gives for 8 and 16 bits.
    EXPECT_EQ(grey->bitsPerPixel, 8);
    EXPECT_EQ(grey->typeLetter, 'D');
    EXPECT_EQ(colour->bitsPerPixel, 16);
    EXPECT_EQ(colour->typeLetter, 'T');
    for (int level = 0; level < 4; ++level) EXPECT_TRUE(grey->HasLevel(level)) << level;
    // Level 3 is one eighth of the size: 64 / 8 = 8 wide.
    EXPECT_EQ(grey->levels[3].width, 8);
    EXPECT_NE(grey->DisplayPixels(), nullptr) << "thumbnail prepared";
    EXPECT_NE(grey->rendererHandle, 0u);
    EXPECT_EQ(int(renderer.live.size()), handles + 2);
    EXPECT_EQ(set->modified, 1);

    // Sides that are multiples of 4 but not of 8: the mips are cut to whole
    // pixels.
    ASSERT_EQ(AddTextureFromFile(dir.file("quarter.pcx").c_str(), set), 1);
    CTexture* quarter = set->FindByName("quarter");
    ASSERT_NE(quarter, nullptr);
    // 36 halves to 18 and then 9; level 3 is 9 / 2 = 4 with the half pixel dropped, while the
    // height 64 gives 8.
    EXPECT_EQ(quarter->levels[2].width, 9);
    EXPECT_EQ(quarter->levels[3].width, 4);
    EXPECT_EQ(quarter->levels[3].height, 8);
}

TEST_F(TextureSetEditsTest, RenamingToACyclingNameRebuildsTheTextureInItsPlace) {
    LevelWithArchive({"a", "plain", "c"});
    CTexture* plain = set->GetAt(1);
    // The name c is already in the set, so the rename is refused.
    EXPECT_EQ(RenameTexture(plain, set, "c"), 0) << "taken";
    // A leading * makes a cycling texture, so the entry is rebuilt as a CCycleTexture at the same
    // index 1 and the count stays 3.
    ASSERT_EQ(RenameTexture(plain, set, "*plain"), 1);
    ASSERT_EQ(set->GetCount(), 3);
    EXPECT_STREQ(set->GetAt(1)->GetName(), "*plain");
    EXPECT_NE(dynamic_cast<CCycleTexture*>(set->GetAt(1)), nullptr);
    ASSERT_EQ(RenameTexture(set->GetAt(0), set, "b"), 1);
    EXPECT_STREQ(set->GetAt(0)->GetName(), "b");
    // FindWadTexture sees the new name as soon as the rename is done.
    EXPECT_EQ(FindWadTexture("b"), set->GetAt(0));
}

TEST_F(TextureSetEditsTest, AnAnimatedTextureExtractsFromTheChosenFrameNumber) {
    LevelWithArchive({"+0water", "+1water", "+2water", "wall"});
    fs::create_directory(dir.file("out"));
    // The first frame is numbered 3 in the file name, so the three frames are written as +3, +4
    // and +5.
    ASSERT_EQ(ExtractTexture(set->GetAt(0), dir.file("out/+3water.pcx").c_str(), 0), 1);
    EXPECT_TRUE(fs::exists(dir.file("out/+3water.pcx")));
    EXPECT_TRUE(fs::exists(dir.file("out/+4water.pcx")));
    EXPECT_TRUE(fs::exists(dir.file("out/+5water.pcx")));
    // A name without an extension gets .pcx.
    ASSERT_EQ(ExtractTexture(set->GetAt(1), dir.file("out/water").c_str(), 0), 1) << "plain: pcx added";
    EXPECT_TRUE(fs::exists(dir.file("out/water.pcx")));
    // With 1 as the last argument, mip levels are written too, named #mip plus the level; the name
    // has no number, so frames count from 0.
    ASSERT_EQ(ExtractTexture(set->GetAt(0), dir.file("out/anim.bmp").c_str(), 1), 1);
    EXPECT_TRUE(fs::exists(dir.file("out/+0anim.bmp"))) << "no number in the name: from 0";
    EXPECT_TRUE(fs::exists(dir.file("out/+2anim#mip3.bmp")));

    // The files read back as the frames' pixels.
    CBrowserTextureSet other;
    // +4water.pcx is the second frame, since numbering began at 3, so it is compared with frame 1.
    ASSERT_EQ(AddTextureFromFile(dir.file("out/+4water.pcx").c_str(), &other), 1);
    CTexture* back = other.GetAt(0)->GetFrame(0);
    ASSERT_NE(back, nullptr);
    CTexture* frame = set->GetAt(0)->GetFrame(1);
    EXPECT_EQ(0, std::memcmp(back->levels[0].pixels, frame->levels[0].pixels, frame->LevelBytes(0)));

    BoxRecorder boxes;
    // The tga extension is refused before anything is written. The folder none does not exist, so
    // the second write fails and its message shows the full path.
    EXPECT_EQ(ExtractTexture(set->GetAt(1), dir.file("out/w.tga").c_str(), 0), 0);
    EXPECT_EQ(ExtractTexture(set->GetAt(1), dir.file("none/w.pcx").c_str(), 0), 0);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"'tga'\nUnknown image format",
                                                     "Can't write: '" + dir.file("none/w.pcx") + "'"}));
}

TEST_F(TextureSetEditsTest, TheContextMenuRunsItsCommandsOnTheClickedSet) {
    CZIVDoc* doc = LevelWithArchive({"wall", "floor"});
    // Static, so the hook lambdas can read these values without captures.
    static int chosen = 0;
    TextureUiHooks.trackTextureMenu = [](int, int) { return chosen; };
    static int paused = 0, resumed = 0;
    // Reset here because statics keep their values past a single run of the test.
    paused = resumed = 0;
    TextureUiHooks.pauseBrowserAnimation = [] { return ++paused; };
    TextureUiHooks.resumeBrowserAnimation = [] { ++resumed; };

    CTexture* wall = set->FindByName("wall");
    chosen = int(kCmdAddToBookmarks);
    EXPECT_EQ(ShowTextureMenu(10, 20, set, wall), kCmdAddToBookmarks);
    EXPECT_EQ(doc->GetBookmarkCount(), 1);
    // Equal counts show the browser animation was resumed as often as it was paused.
    EXPECT_EQ(paused, resumed);

    chosen = int(kCmdRemoveTexture);
    // The runner checks that the question names both the texture and the archive, then answers OK.
    SetButtonBoxRunner([](const char* text, int, int, int) {
        EXPECT_STREQ(text, "wall will be removed from a.wad\nContinue ?");
        return int(kStrOk);
    });
    ShowTextureMenu(0, 0, set, wall);
    EXPECT_EQ(set->FindByName("wall"), nullptr);
    // Clearing hover and clickedSet after the removal leaves nothing pointing at the removed
    // texture.
    EXPECT_EQ(gTextureSelection.hover, nullptr);
    EXPECT_EQ(gTextureSelection.clickedSet, nullptr);

    // The default set takes no removal; the bookmark set removes without asking.
    SetButtonBoxRunner([](const char*, int, int, int) {
        ADD_FAILURE() << "no question";
        return 0;
    });
    // The command is still kCmdRemoveTexture; the bookmark drops to 0 without the runner being
    // asked.
    ShowTextureMenu(0, 0, doc->bookmarkSet.get(), doc->bookmarkSet->GetAt(0));
    EXPECT_EQ(doc->GetBookmarkCount(), 0);

    chosen = int(kCmdRenameTexture);
    // The hook receives the current name, and the edited text becomes the new name when it returns
    // 1.
    TextureUiHooks.enterName = [](std::string& text) {
        EXPECT_EQ(text, "floor");
        text = "tiles";
        return 1;
    };
    ShowTextureMenu(0, 0, set, set->FindByName("floor"));
    EXPECT_NE(set->FindByName("tiles"), nullptr);

    chosen = int(kCmdTextureSettings);
    // The dialog gets a record keyed by the texture's name with albedo 50. Setting xScale and
    // returning 1 stores the record in the document.
    TextureUiHooks.textureSettingDialog = [](CMaterialEntry& record) {
        EXPECT_STREQ(record.key, "tiles");
        EXPECT_EQ(record.apply.albedo, 50.0f);
        record.apply.xScale = 2.0f;
        return 1;
    };
    ShowTextureMenu(0, 0, set, set->FindByName("tiles"));
    // The lookup finds the material under both TILES and tiles, so it ignores case.
    ASSERT_NE(doc->FindMaterial("TILES"), nullptr);
    EXPECT_EQ(doc->FindMaterial("tiles")->apply.xScale, 2.0f);
    EXPECT_EQ(BuildMaterialRecord(*set->FindByName("tiles")).apply.xScale, 2.0f);
    // ClickedSetKind gives 3 while the archive set is the clicked set, and 2 once the bookmark set
    // is.
    EXPECT_EQ(ClickedSetKind(), 3);
    gTextureSelection.clickedSet = doc->bookmarkSet.get();
    EXPECT_EQ(ClickedSetKind(), 2);
    EXPECT_FALSE(RunTextureCommand(1));
}

TEST_F(TextureSetEditsTest, MaterialsOfTexturesNoArchiveHoldsAreDropped) {
    CZIVDoc* doc = LevelWithArchive({"wall"});
    // Both materials are stored, but only wall exists in the archive.
    for (const char* name : {"WALL", "gone"}) {
        CMaterialEntry entry;
        CopyNameField(entry.key, name, sizeof entry.key);
        entry.apply.Init(name);
        doc->SetMaterial(entry);
    }
    // PurgeMaterials returns the number dropped: only gone is removed, and WALL matches wall
    // regardless of case.
    EXPECT_EQ(doc->PurgeMaterials(), 1);
    EXPECT_NE(doc->FindMaterial("wall"), nullptr);
    EXPECT_EQ(doc->FindMaterial("gone"), nullptr);
}

}  // namespace
