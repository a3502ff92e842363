/*
 * Provides the level, document and editor services that the writer tests write from. The editor
 * services are captureless lambdas that read the ServiceAnswers reached through the global answers
 * pointer. LevelWriterTest::SetUp saves the session and general settings and resets them to
 * defaults. It then installs the services before filling the document and building the level,
 * because FillDocument writes into the view slots and BuildFixtureLevel marks Hall as expanded
 * only when answers is set. TearDown frees the level and document, resets both callback sets to
 * default-constructed ones, clears answers and restores the saved settings, so no test sees
 * another's state. ExpectGolden compares a written file with a stored golden file.
 */
#pragma once
// The level the writer tests write: a document with its files, map values,
// WAD list, materials, bookmarks, browser panels and stored view sets; the
// editor services the writers read (folders, palette, open views, tree
// items, a fixed date); textures the document knows; and a level tree with
// every kind of record:
//
//   Root
//     Hall (group, placed and turned)
//       Pillar (textured block, moved inside the group)
//       Block (untextured wedge)
//     light (colour, range, flags)
//     oak (model with extended record)
//     route (path of three nodes)
//     player1 (start)
//     my{odd}//name (entity of an unknown kind with free text)
//     Group (25 children: a sound, a mesh, 23 empty groups)

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/level/block_test_shapes.h"
#include "level/blocks/block_object.h"
#include "level/entities/entity_object.h"
#include "level/objects/group_object.h"
#include "level/services/level_document.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/entities/light_entity.h"
#include "level/objects/mesh_object.h"
#include "level/services/model_callbacks.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/services/settings_records.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "level/services/view_state.h"
#include "library/file_name.h"
#include "tests/level/test_level_objects.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace writer_test {

// The one texture every WAD of the test knows.
class FakeTexture : public ITextureEntry {
public:
    // The texture is always 64 x 64, and its renderer handle is always 0.
    int32_t GetTextureWidth() const override { return 64; }
    int32_t GetTextureHeight() const override { return 64; }
    const uint8_t* GetDisplayBytes() const override { return bytes_; }
    uint32_t GetRendererHandle() const override { return 0; }

private:
    uint8_t bytes_[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

// A single static instance answers every lookup. Only the exact, case-sensitive name "stone1" is
// found, so "brick_2", "glow" and "#default" give null, as does "Stone1".
inline const ITextureEntry* FindStoneTexture(const char* name) {
    static FakeTexture stone;
    return std::string(name) == "stone1" ? &stone : nullptr;
}

// Red goes in the low byte and blue in the third, so Rgb(255, 128, 0) is 0x0080FF and Rgb(1, 2, 3)
// is 0x030201. Each component must be 0..255 to stay in its own byte.
inline uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// When valid is 0, GetBrowserPanelState returns 0 and leaves the caller's three outputs untouched.
struct PanelState {
    int valid, expanded, height1, height2;
};

// The fields are public so that a test can change an answer, such as dropping the level path,
// before it writes.
class WriterTestDocument : public CLevelDocument {
public:
    fname_t levelPath{"/levels/castle.lvx"};
    // When this is false, GetLevelPath returns null. SetLevelPath sets it back to true.
    bool hasLevelPath = true;
    std::string palette = "/levels/pal/castle.pcx";
    std::vector<fname_t> wads;
    std::vector<std::string> bookmarks;
    std::vector<PanelState> panels;
    int objectsTreeShown = 1;

    const fname_t* GetLevelPath() const override { return hasLevelPath ? &levelPath : nullptr; }
    void SetLevelPath(const char* path) override {
        levelPath.Set(path);
        hasLevelPath = true;
    }
    const char* GetPaletteFileName() const override { return palette.c_str(); }
    const char* GetMainScriptName() const override { return "castle.skr"; }
    int GetNexus() const override { return 7; }
    float GetSunAzimuth() const override { return 45.5f; }
    float GetSunElevation() const override { return 30.25f; }
    // The index must be 0..3, because it reads a fixed table of four entries. Entry 1 is black
    // (0), and entry 2 is white.
    uint32_t GetFogColor(int index) const override {
        static const uint32_t fogs[4] = {Rgb(128, 64, 32), 0, Rgb(255, 255, 255), Rgb(1, 2, 3)};
        return fogs[index];
    }
    uint32_t GetSunColor() const override { return Rgb(255, 240, 200); }
    uint32_t GetAmbientColor() const override { return Rgb(20, 20, 30); }
    int GetWadCount() const override { return int(wads.size()); }
    // The index must be below wads.size(); it is not checked.
    const fname_t* GetWadEntry(int index) const override { return &wads[size_t(index)]; }
    int GetBookmarkCount() const override { return int(bookmarks.size()); }
    const char* GetBookmarkName(int index) const override { return bookmarks[size_t(index)].c_str(); }
    int GetBrowserPanelCount() const override { return int(panels.size()); }
    // Returns 1 and fills the three outputs only for a valid panel. The comma expression assigns
    // all three in turn.
    int GetBrowserPanelState(int index, int& expanded, int& height1, int& height2) const override {
        const PanelState& p = panels[size_t(index)];
        if (!p.valid) return 0;
        expanded = p.expanded, height1 = p.height1, height2 = p.height2;
        return 1;
    }
    int IsObjectsTreeShown() const override { return objectsTreeShown; }
};

// What the editor services of the test answer.
struct ServiceAnswers {
    std::string workFolder = "/work";
    std::string wadFolder = "/games/wads/";
    std::vector<std::string> changedTo;
    uint8_t palette[768];
    OpenViewInfo views[kViewTableSlots];
    bool viewOpen[kViewTableSlots] = {};
    const CLevelObj* expanded = nullptr;
};

// The service lambdas capture nothing and reach the test's answers only through this pointer. It
// must point at live ServiceAnswers whenever a service is called.
inline ServiceAnswers* answers = nullptr;

// Entry i of the palette is (i, 255 - i, i * 7 mod 256). For example, i = 40 gives (40, 215, 24),
// since 280 wraps to 24.
inline void InstallServices(ServiceAnswers& a) {
    answers = &a;
    for (int i = 0; i < 256; ++i) {
        a.palette[3 * i] = uint8_t(i);
        a.palette[3 * i + 1] = uint8_t(255 - i);
        a.palette[3 * i + 2] = uint8_t(i * 7);
    }
    LevelFileServices.GetWorkFolder = [] { return answers->workFolder.c_str(); };
    LevelFileServices.SetWorkFolder = [](const char* folder) { answers->workFolder = folder; };
    // Each folder asked for is recorded in order, and the change always reports success.
    LevelFileServices.ChangeDirectory = [](const char* folder) {
        answers->changedTo.push_back(folder);
        return 1;
    };
    LevelFileServices.GetWadFolder = [] { return answers->wadFolder.c_str(); };
    LevelFileServices.GetLevelPalette = []() -> const uint8_t* { return answers->palette; };
    // The slot must be below kViewTableSlots. Closed slots return 0 and leave out untouched.
    LevelFileServices.GetOpenView = [](int slot, OpenViewInfo& out) {
        if (!answers->viewOpen[slot]) return 0;
        out = answers->views[slot];
        return 1;
    };
    LevelFileServices.IsTreeItemExpanded = [](const CLevelObj* object) {
        return object == answers->expanded ? 1 : 0;
    };
    // A fixed date keeps the written files the same from run to run, so they can match golden
    // files.
    LevelFileServices.GetDateText = [] { return std::string("14.12.2026"); };
}

// The base number spreads over the eye and the scroll. Base 16 gives eye (16, 17, 18.5) and scroll
// (32, -16). Callers set frameStyle and the rectangle themselves where a view needs them.
inline OpenViewInfo MakeView(const char* caption, int32_t kind, float base) {
    OpenViewInfo v;
    v.caption = caption;
    v.kind = kind;
    v.eye.Set(base, base + 1.0f, base + 2.5f);
    v.target.Set(0.0f, 0.0f, 0.0f);
    v.up.Set(0.0f, 0.0f, 1.0f);
    v.zoom = 0.75f;
    v.scrollX = int32_t(base) * 2;
    v.scrollY = -int32_t(base);
    v.viewDepth = 4096.0f;
    return v;
}

// Base 40.5 gives eye (40.5, -40.5, 64) and scrollX 140.5. Every state gets view id 1.
inline ViewState MakeViewState(int32_t kind, float base) {
    ViewState s;
    s.viewId = 1;
    s.viewKind = kind;
    s.eye.Set(base, -base, 64.0f);
    s.target.Set(1.0f, 2.0f, 3.0f);
    s.up.Set(0.0f, 0.0f, 1.0f);
    s.zoom = 1.5f;
    s.scrollX = 100.0f + base;
    s.scrollY = -50.0f;
    s.reserved1[0] = 0;
    s.reserved1[1] = 0;
    s.viewDepth = 2048.0f;
    return s;
}

// The document, services and textures of the fixture.
inline void FillDocument(WriterTestDocument& doc, ServiceAnswers& a) {
    // One WAD lies under the work folder "/work" and two under the WAD folder "/games/wads/", one
    // of those with an upper-case name. The fourth lies elsewhere, with a space in its folder
    // name.
    doc.wads = {fname_t("/work/castle.wad"), fname_t("/games/wads/common.wad"),
                fname_t("/other/extra wads/Extra.WAD"), fname_t("/games/wads/DEFAULT.WAD")};
    doc.bookmarks = {"stone1", "brick_2"};
    // The third panel is invalid, so the document's state query fails for it.
    doc.panels = {{1, 1, 120, 300}, {1, 0, 64, 200}, {0, 0, 0, 0}};

    // The "#default" material sets every mapping field, including flags 9.
    CMaterialEntry def;
    CopyNameField(def.key, "#default", sizeof def.key);
    CopyNameField(def.apply.name, "#default", sizeof def.apply.name);
    def.apply.xOffset = 3.7f;
    def.apply.yOffset = -2.2f;
    def.apply.xScale = 2.0f;
    def.apply.yScale = 2.0f;
    def.apply.angle = 90.0f;
    def.apply.ambient = 5.0f;
    def.apply.albedo = 45.0f;
    def.apply.flags = 9;
    doc.SetMaterial(def);
    CMaterialEntry stone;
    CopyNameField(stone.key, "stone1", sizeof stone.key);
    CopyNameField(stone.apply.name, "stone1", sizeof stone.apply.name);
    stone.apply.xScale = 0.5f;
    stone.apply.angle = 33.3333f;
    // The cast keeps the bit pattern, so the stored flags are the negative value -2147418107.
    stone.apply.flags = int32_t(0x80010005u);
    doc.SetMaterial(stone);

    SavedViewSetting overview;
    CopyNameField(overview.name, "Overview", sizeof overview.name);
    overview.states[0] = MakeViewState(kViewTop, 10.0f);
    overview.states[1] = MakeViewState(kViewFront, 20.0f);
    overview.states[2] = MakeViewState(kViewSide, 30.0f);
    overview.states[3] = MakeViewState(kView3D, 40.5f);
    doc.savedViews.push_back(overview);
    // This copy keeps all four states but is named "Old" and has valid set to 0.
    SavedViewSetting unused = overview;
    CopyNameField(unused.name, "Old", sizeof unused.name);
    unused.valid = 0;
    doc.savedViews.push_back(unused);

    // Slot 4 stays closed, so GetOpenView returns 0 for it. Slots 0 and 5 are both top views, with
    // different frame styles and rectangles. Slot 2 has a frame style but no rectangle of its own.
    a.views[0] = MakeView("Top (XY)", kViewTop, 16.0f);
    a.views[0].frameStyle = 0x56CF0000;
    a.views[0].left = 0, a.views[0].top = 0, a.views[0].right = 400, a.views[0].bottom = 300;
    a.views[1] = MakeView("Back (XZ)", kViewFront, 32.0f);
    a.views[2] = MakeView("Side (YZ)", kViewSide, 48.0f);
    a.views[2].frameStyle = 0x56CF0000;
    a.views[3] = MakeView("3D View", kView3D, 64.0f);
    a.views[5] = MakeView("Top (XY)", kViewTop, 80.0f);
    a.views[5].frameStyle = 0x16CF0000;
    a.views[5].left = 10, a.views[5].top = 20, a.views[5].right = 330, a.views[5].bottom = 260;
    for (int slot : {0, 1, 2, 3, 5}) a.viewOpen[slot] = true;
}

inline CSurface MakeSurface(const char* texture) {
    CSurface s;
    s.SetTexture(texture);
    return s;
}

// The textured pillar: a box with six mappings that between them use every
// field of the face lines.
inline CBlockObj* MakePillar() {
    // All six faces start as "stone1" with default mapping. Face 0 then gets every mapping field,
    // and face 3 gets a texture FindStoneTexture does not know, a rotation far past one turn and a
    // single flag.
    std::vector<CSurface> surfaces(6, MakeSurface("stone1"));
    surfaces[0].xOffset = 8;
    surfaces[0].yOffset = -4;
    surfaces[0].rotation = 15.0f;
    surfaces[0].xScale = 0.5f;
    surfaces[0].yScale = 2.0f;
    // Sky shading, bits 8-11, mirror and flag 1.
    surfaces[0].faceFlags = 0x00012305;
    surfaces[0].ambient = 12.5f;
    surfaces[0].albedo = 40.0f;
    surfaces[0].SetName2("glow");
    surfaces[3].SetTexture("brick_2");
    surfaces[3].rotation = 1234.56f;
    surfaces[3].faceFlags = 0x00400000;
    auto* block = new CBlockObj;
    // EXPECT_TRUE records a failed build but lets the fixture go on.
    EXPECT_TRUE(block->BuildFromPlanes(BoxPlanes({-16, -16, 0}, {16, 16, 128}), surfaces));
    block->SetName("Pillar");
    block->blockFlags = kBlockDetail | kBlockTextureLock;
    block->SetPropertyName("door");
    block->position.Set(32.0f, 0.0f, 0.0f);
    return block;
}

// Five default surfaces, one per wedge plane, with no texture and no name.
inline CBlockObj* MakeWedge() {
    auto* block = new CBlockObj;
    EXPECT_TRUE(block->BuildFromPlanes(WedgePlanes(), std::vector<CSurface>(5)));
    return block;
}

// CLevelObj::Create makes the object for the code. The dynamic_cast gives null, with a test
// failure, when that object is not a T.
template <typename T>
T* Make(uint32_t code) {
    T* object = dynamic_cast<T*>(CLevelObj::Create(code));
    EXPECT_NE(object, nullptr);
    return object;
}

// The fixture level; it becomes the global root.
inline CGroupObj* BuildFixtureLevel() {
    auto* root = new CGroupObj;
    // Marked as the root type, unlike the other groups, which keep the default type of a new
    // CGroupObj.
    root->type = OBJ_ROOT;
    root->SetName("Root");

    auto* hall = new CGroupObj;
    hall->SetName("Hall");
    hall->position.Set(128.0f, 64.0f, 0.0f);
    hall->rotation.Set(0.5f, 0.0f, 0.0f);
    hall->AppendChild(MakePillar());
    hall->AppendChild(MakeWedge());
    root->AppendChild(hall);

    auto* light = Make<CLightEntity>(OBJ_LIGHT);
    light->position.Set(64.0f, 32.0f, 96.0f);
    light->SetColor(255, 128, 0);
    light->SetRange(456.789f);
    light->lightFlags = kLightHiRes | 0x4;
    root->AppendChild(light);

    auto* model = Make<CModelEntity>(OBJ_MODEL);
    model->SetFileName("tree.mdl");
    model->SetEntityName("oak");
    model->SetAction("swing");
    model->skills[0] = 1.0f;
    model->skills[9] = 2.5f;
    model->modelFlags = 0x21;
    model->ambient = 10.0f;
    model->albedo = 60.0f;
    model->entityScale.Set(1.5f, 1.5f, 1.5f);
    model->position.Set(0.0f, 200.0f, 8.0f);
    model->rotation.Set(1.0f, 0.0f, 0.0f);
    root->AppendChild(model);

    auto* path = Make<CPathEntity>(OBJ_PATH);
    path->SetEntityName("route");
    path->AddNode(CVec3(64.0f, 0.0f, 0.0f));
    path->AddNode(CVec3(64.0f, 64.0f, 16.0f));
    path->pathParameter = 2.5f;
    path->position.Set(-100.0f, 0.0f, 0.0f);
    path->rotation.Set(0.25f, 0.0f, 0.0f);
    root->AppendChild(path);

    auto* start = Make<CStartEntity>(OBJ_START);
    start->SetEntityName("player1");
    start->position.Set(16.0f, 16.0f, 24.0f);
    // 1.5707964 is pi / 2 in single precision.
    start->rotation.Set(1.5707964f, 0.0f, 0.0f);
    start->flags = kObjHidden;
    root->AppendChild(start);

    auto* odd = Make<CEntityObj>(OBJ_ENTITY);
    odd->SetName("my{odd}//name");
    // The text mixes CRLF and LF endings, blank lines, lines of only spaces or tabs, a comment
    // line, braces, a quoted value, leading whitespace and a last line without a newline.
    odd->SetFreeText(
        "  key1 value1\r\n\n// a comment\nsomething { bad }\n\t key2  \"two words\"\r\n   \n\t\nlast line");
    odd->position.Set(1.0f, 2.0f, 3.0f);
    root->AppendChild(odd);

    auto* many = new CGroupObj;
    auto* sound = Make<CSoundEntity>(OBJ_SOUND);
    sound->SetFileName("wind.wav");
    sound->soundFlags = 0x3;
    sound->volume = 80;
    sound->pitch = 2;
    sound->time = 10;
    sound->range = 1500;
    sound->position.Set(5.0f, 6.0f, 7.0f);
    many->AppendChild(sound);
    many->AppendChild(new CMeshObj);
    // The sound, the mesh and these 23 groups make the 25 children.
    for (int i = 0; i < 23; ++i) many->AppendChild(new CGroupObj);
    many->position.Set(0.0f, 0.0f, -64.0f);
    root->AppendChild(many);

    light->flags = kObjLocked;
    // The global root is set before Refresh runs on the tree.
    gLevelState.root = root;
    root->Refresh(-1);
    root->RefreshTextures(3);
    // answers is null when the level is built without InstallServices. In that case no tree item
    // is expanded.
    if (answers) answers->expanded = hall;
    return root;
}

// Runs each writer test with the fixture's document, services and level in
// place, the switches at their defaults, and leaves everything as it was.
class LevelWriterTest : public LevelStateTest {
protected:
    // InstallServices must come before FillDocument and BuildFixtureLevel, because both write
    // through the services' answers.
    void SetUp() override {
        LevelStateTest::SetUp();
        savedSession_ = gSettings.session;
        savedGeneral_ = gSettings.general;
        gSettings.session.SetDefaults();
        gSettings.general.SetDefaults();
        doc_ = new WriterTestDocument;
        InstallServices(services_);
        FillDocument(*doc_, services_);
        ModelCallbacks.FindTexture = FindStoneTexture;
        root_ = BuildFixtureLevel();
    }
    void TearDown() override {
        delete root_;
        gLevelState.root = nullptr;
        delete doc_;
        // Assigning default-constructed sets drops every lambda and lookup the fixture installed.
        LevelFileServices = LevelFileServiceSet();
        ModelCallbacks = ModelCallbackSet();
        answers = nullptr;
        gSettings.session = savedSession_;
        gSettings.general = savedGeneral_;
        LevelStateTest::TearDown();
    }

    // The file equals the golden file of that name (tests/data/level/...).
    // With ZIV_UPDATE_GOLDEN set the golden file is written instead, to be
    // checked by hand.
    static void ExpectGolden(const std::string& writtenPath, const std::string& goldenName) {
        // ZIV_TEST_DATA must name the test data folder, or the test stops.
        const char* data = std::getenv("ZIV_TEST_DATA");
        ASSERT_NE(data, nullptr);
        const std::string golden = std::string(data) + "/level/" + goldenName;
        const std::string written = testing_support::ReadText(writtenPath);
        // The golden file is written before it is read, so in update mode the comparison that
        // follows always passes.
        if (std::getenv("ZIV_UPDATE_GOLDEN")) testing_support::WriteText(golden, written);
        const std::string expected = testing_support::ReadText(golden);
        ASSERT_FALSE(expected.empty()) << golden;
        std::istringstream a(written), b(expected);
        std::string la, lb;
        // Comparing line by line names the first line that differs. The whole-text comparison at
        // the end still catches what getline hides, such as "a\n" written against "a" expected.
        for (int line = 1; std::getline(b, lb); ++line) {
            ASSERT_TRUE(std::getline(a, la)) << goldenName << ": written file ends before line " << line;
            ASSERT_EQ(la, lb) << goldenName << ": line " << line;
        }
        EXPECT_FALSE(std::getline(a, la)) << goldenName << ": written file has more lines";
        EXPECT_EQ(written, expected) << goldenName;
    }

    // The test owns the document and the root, and TearDown deletes both.
    WriterTestDocument* doc_ = nullptr;
    ServiceAnswers services_;
    CGroupObj* root_ = nullptr;
    testing_support::TempDir temp_;

private:
    CSessionPrefs savedSession_;
    CGeneralPrefs savedGeneral_;
};

}  // namespace writer_test
