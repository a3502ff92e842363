// The editor's services as the level model reaches them: with nothing
// installed and no document every caller does nothing and answers 0 or null;
// once a document and the services are there, the calls reach them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "level/services/editor_services.h"
#include "level/services/model_callbacks.h"
#include "library/file_name.h"
#include "tests/level/test_level_objects.h"

namespace {

// Everything the services received, in order.
std::vector<std::string> calls;

// Fixed answers: a 64 by 32 texture, display bytes 1 to 8 and renderer handle 17. The handle 17
// shows up in the expected answers.
class FakeTexture : public ITextureEntry {
public:
    uint8_t display[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int32_t GetTextureWidth() const override { return 64; }
    int32_t GetTextureHeight() const override { return 32; }
    const uint8_t* GetDisplayBytes() const override { return display; }
    uint32_t GetRendererHandle() const override { return 17; }
};
// One shared instance: FindTexture hands out its address and GetTextureRenderInfo reads from it.
FakeTexture texture;
// The object that the resource hooks treat as loaded. It is null except while one test runs.
TestLeaf* loadedModel = nullptr;

// Every hook appends a line naming itself and its argument to calls, so tests can compare the
// exact order in which the wrappers reached them. Return values come from the fixed fake data.
void InstallServices() {
    ModelCallbacks.FindLoadedResource = [](const char* name) -> CLevelObj* {
        calls.push_back(std::string("FindLoadedResource ") + name);
        return loadedModel;
    };
    ModelCallbacks.IsLoadedResource = [](const CLevelObj* object) {
        calls.push_back("IsLoadedResource");
        // Reports 1 only for loadedModel.
        return object == loadedModel ? 1 : 0;
    };
    ModelCallbacks.FindTexture = [](const char* name) -> const ITextureEntry* {
        calls.push_back(std::string("FindTexture ") + name);
        return &texture;
    };
    // Fills each out-pointer only if it is given and answers 1 for any name that reaches it.
    ModelCallbacks.GetTextureRenderInfo = [](const char* name, uint32_t* handle, const uint8_t** display) {
        calls.push_back(std::string("GetTextureRenderInfo ") + name);
        if (handle) *handle = texture.GetRendererHandle();
        if (display) *display = texture.GetDisplayBytes();
        return 1;
    };
    EditorServices.RedrawAllViews = [] { calls.push_back("RedrawAllViews"); };
    EditorServices.Redraw3DViews = [] { calls.push_back("Redraw3DViews"); };
    EditorServices.UpdateAllCommands = [] { calls.push_back("UpdateAllCommands"); };
    EditorServices.CenterViewsOnObject = [](CLevelObj*, int redraw) {
        calls.push_back("CenterViewsOnObject " + std::to_string(redraw));
    };
    EditorServices.MessageBoxText = [](const char* text) {
        calls.push_back(std::string("MessageBoxText ") + text);
        return 1;
    };
    // Logs "object" or "level" depending on whether it receives null.
    EditorServices.ApplyObjectColors = [](CLevelObj* object) {
        calls.push_back(object ? "ApplyObjectColors object" : "ApplyObjectColors level");
    };
}

// A document as the editor would give it, answering from plain fields.
class TestDocument : public CLevelDocument {
public:
    // GetWadEntry returns this wad for every index, and one test reads its file name back.
    fname_t levelPath{"/levels/castle.lvx"};
    fname_t wad{"/wads/stone.wad"};
    const fname_t* GetLevelPath() const override { return &levelPath; }
    void SetLevelPath(const char* path) override { levelPath.Set(path); }
    const char* GetPaletteFileName() const override { return "castle.pcx"; }
    const char* GetMainScriptName() const override { return "main.skr"; }
    int GetNexus() const override { return 30; }
    float GetSunAzimuth() const override { return 355.0f; }
    float GetSunElevation() const override { return 60.0f; }
    // Index 1 gives 0x102031. The expected answers split this into red 0x31, green 0x20 and blue
    // 0x10, so the low byte is red.
    uint32_t GetFogColor(int index) const override { return 0x00102030u + uint32_t(index); }
    // The expected answer for the sun colour is 0xFF, so the top byte never reaches the caller.
    uint32_t GetSunColor() const override { return 0xFF0000FFu; }
    uint32_t GetAmbientColor() const override { return 0x00808080u; }
    int GetWadCount() const override { return 1; }
    const fname_t* GetWadEntry(int) const override { return &wad; }
    CResourceEntry* AddResource(const char* name) override {
        calls.push_back(std::string("AddResource ") + name);
        // Returns the document itself reinterpreted. Only its being non-null is checked.
        return reinterpret_cast<CResourceEntry*>(this);
    }
    void ReleaseResource(CResourceEntry*) override { calls.push_back("ReleaseResource"); }
    void ReleaseResourceByName(const char* name) override {
        calls.push_back(std::string("ReleaseResourceByName ") + name);
    }
    void SetStatusPaneText(int pane, const char* text) override {
        calls.push_back("SetStatusPaneText " + std::to_string(pane) + " " + text);
    }
};

// Clears the call log and resets both service sets before and after each test, so hooks installed
// in one test cannot leak into the next.
class LevelServices : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        calls.clear();
        // Assigning a value-initialised set drops every installed hook.
        ModelCallbacks = ModelCallbackSet();
        EditorServices = EditorServiceSet();
    }
    void TearDown() override {
        ModelCallbacks = ModelCallbackSet();
        EditorServices = EditorServiceSet();
        LevelStateTest::TearDown();
    }

    // Every service user of the level model, called once.
    void CallEveryService(CLevelObj* object) {
        answers.clear();
        // The seeds 99 and a non-null display show whether the texture call overwrites them.
        // Without a document they come back as 0 and null (positions 4 and 5).
        uint32_t handle = 99;
        const uint8_t* display = texture.display;
        // Channels start at -1 so that any left unwritten remain visible.
        int red = -1, green = -1, blue = -1;
        answers.push_back(FindLoadedResource("hut.mdl") != nullptr);
        answers.push_back(IsLoadedResource(object));
        answers.push_back(FindTexture("stone") != nullptr);
        answers.push_back(GetTextureRenderInfo("stone", &handle, &display));
        answers.push_back(int(handle));
        answers.push_back(display != nullptr);
        RedrawAllViews();
        Redraw3DViews();
        // With a document this reaches RedrawAllViews a second time; without one it logs nothing.
        RedrawDocumentViews();
        UpdateAllCommands();
        CenterViewsOnObject(object, 1);
        answers.push_back(MessageBoxText("Error by check geometry"));
        ApplyObjectColors(object);
        ApplyObjectColors(nullptr);
        answers.push_back(GetNexus());
        answers.push_back(int(GetSunAzimuth()));
        answers.push_back(int(GetSunElevation()));
        answers.push_back(int(GetFogColor(1, &red, &green, &blue)));
        answers.push_back(red);
        answers.push_back(green);
        answers.push_back(blue);
        answers.push_back(int(GetSunColor()));
        answers.push_back(int(GetAmbientColor(&red)));
        answers.push_back(red);
        answers.push_back(GetMainScriptName() != nullptr);
        answers.push_back(GetPaletteFileName() != nullptr);
        answers.push_back(AddResource("hut.mdl") != nullptr);
        // The object pointer is reinterpreted only to pass a non-null entry.
        ReleaseResource(reinterpret_cast<CResourceEntry*>(object));
        ReleaseResourceByName("hut.mdl");
        SetStatusPaneText(kSelectionStatusPane, "Block");
        // Marks the document as modified; the tests check this afterwards through IsModified.
        SetDocumentModified();
    }
    std::vector<int> answers;
};

// With nothing installed, every wrapper answers 0 or null and leaves its out-values alone.
TEST_F(LevelServices, WithoutADocumentNothingHappens) {
    TestLeaf object;
    // Nothing installed.
    CallEveryService(&object);
    EXPECT_TRUE(calls.empty());
    // The colour channels are left as they were.
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, 0, 0, 0}));

    // Installed, but no level open: the document's services stay silent; only
    // those that work without a document answer.
    InstallServices();
    // Only the view, command, message and colour hooks run. ApplyObjectColors(nullptr) logs
    // nothing here, and the message box answer 1 lands at position 6.
    CallEveryService(&object);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "RedrawAllViews", "Redraw3DViews", "UpdateAllCommands", "CenterViewsOnObject 1",
                         "MessageBoxText Error by check geometry", "ApplyObjectColors object"}));
    const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, 0, 0, 0};
    EXPECT_EQ(answers, expected);
}

TEST_F(LevelServices, ADocumentWithoutServicesAnswersItsDefaults) {
    // Constructing a document makes it theDocument.
    CLevelDocument document;
    EXPECT_EQ(theDocument, &document);
    TestLeaf object;
    CallEveryService(&object);
    EXPECT_TRUE(calls.empty());
    // The base document with no hooks gives 0 for all 20 answers, yet IsModified is 1 because
    // SetDocumentModified ran.
    const std::vector<int> expected(20, 0);
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(document.IsModified(), 1);

    // The base document's hooks know nothing and do nothing.
    int expanded = 5, h1 = 5, h2 = 5;
    EXPECT_EQ(document.GetLevelPath(), nullptr);
    // The base document does not store the path, so it stays null.
    document.SetLevelPath("/a.lvx");
    EXPECT_EQ(document.GetLevelPath(), nullptr);
    EXPECT_EQ(document.GetWadCount(), 0);
    EXPECT_EQ(document.GetWadEntry(0), nullptr);
    EXPECT_EQ(document.GetBookmarkCount(), 0);
    EXPECT_EQ(document.GetBookmarkName(0), nullptr);
    EXPECT_EQ(document.GetBrowserPanelCount(), 0);
    EXPECT_EQ(document.GetBrowserPanelState(0, expanded, h1, h2), 0);
    EXPECT_EQ(expanded, 5);
    EXPECT_EQ(document.LoadResource(nullptr, 0), 0);
    EXPECT_EQ(document.IsObjectsTreeShown(), 0);
    document.AddObjectTreeItems(&object, nullptr);
    document.RemoveObjectTreeItems(&object, nullptr);
    document.UpdateObjectTreeMarks(&object);
    document.SelectTreeItem(object.treeItem, 1);
    document.SetTreeItemBold(object.treeItem, 1, 1);
    document.SetTreeItemImage(object.treeItem, 2);
    document.RestoreTreeItemImage(object.treeItem);
    document.SetTreeItemText(object.treeItem, "x");
    // None of the tree calls assigns a tree item to the object.
    EXPECT_EQ(object.treeItem, nullptr);
    EXPECT_EQ(document.IsPropertiesWindowVisible(), 0);
    document.ShowPropertyPages();
    document.RefreshPropertyPage();
    document.DropObjectPages(&object);
    EXPECT_EQ(document.HasPreviewCell(), 0);
    document.ShowPreviewTexture(nullptr);
    EXPECT_EQ(document.treeState, nullptr);
    EXPECT_TRUE(document.materials.empty());
    EXPECT_TRUE(document.savedViews.empty());
}

// loadedModel is pointed at the object so IsLoadedResource answers 1, and it is reset right after
// the call. In the expected log, RedrawDocumentViews adds the second RedrawAllViews and
// ApplyObjectColors(nullptr) now logs "level". The status pane kSelectionStatusPane appears as
// 32936.
TEST_F(LevelServices, WithADocumentTheServicesAreReached) {
    InstallServices();
    TestDocument document;
    TestLeaf object;
    loadedModel = &object;
    CallEveryService(&object);
    loadedModel = nullptr;
    const std::vector<std::string> expected = {"FindLoadedResource hut.mdl",
                                               "IsLoadedResource",
                                               "FindTexture stone",
                                               "GetTextureRenderInfo stone",
                                               "RedrawAllViews",
                                               "Redraw3DViews",
                                               "RedrawAllViews",
                                               "UpdateAllCommands",
                                               "CenterViewsOnObject 1",
                                               "MessageBoxText Error by check geometry",
                                               "ApplyObjectColors object",
                                               "ApplyObjectColors level",
                                               "AddResource hut.mdl",
                                               "ReleaseResource",
                                               "ReleaseResourceByName hut.mdl",
                                               "SetStatusPaneText 32936 Block"};
    EXPECT_EQ(calls, expected);
    // Traced values: handle 17 from FakeTexture; fog index 1 gives 0x102031 with channels 0x31,
    // 0x20 and 0x10; sun colour 0xFF; ambient 0x808080 with red 0x80; azimuth 355.0 becomes 355.
    const std::vector<int> answers_ = {1,        1,    1,    1,    17,   1,        1,    30, 355, 60,
                                       0x102031, 0x31, 0x20, 0x10, 0xFF, 0x808080, 0x80, 1,  1,   1};
    EXPECT_EQ(answers, answers_);
    EXPECT_EQ(document.IsModified(), 1);
    // Only the file part of "/wads/stone.wad" is returned.
    EXPECT_STREQ(document.GetWadEntry(0)->GetFileName(), "stone.wad");
}

// Null or empty names are refused before any hook is reached, so only the one valid texture call
// is logged. The empty-name call still clears the handle to 0 and the display to null.
TEST_F(LevelServices, ServicesRefuseMissingNamesAndBadFogs) {
    InstallServices();
    TestDocument document;
    uint32_t handle = 5;
    const uint8_t* display = texture.display;
    EXPECT_EQ(FindTexture(nullptr), nullptr);
    EXPECT_EQ(FindTexture(""), nullptr);
    EXPECT_EQ(GetTextureRenderInfo("", &handle, &display), 0);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(GetTextureRenderInfo("stone", nullptr, nullptr), 1);
    EXPECT_EQ(FindLoadedResource(nullptr), nullptr);
    EXPECT_EQ(IsLoadedResource(nullptr), 0);
    EXPECT_EQ(AddResource(nullptr), nullptr);
    CenterViewsOnObject(nullptr, 1);
    int red = -1;
    // Fog indices 4 and -1 are refused with 0, and red is left at -1. Index 3 is accepted and
    // gives 0x102033.
    EXPECT_EQ(GetFogColor(4, &red), 0u);
    EXPECT_EQ(GetFogColor(-1, &red), 0u);
    EXPECT_EQ(red, -1);
    // The channel pointers may be left out.
    EXPECT_EQ(GetFogColor(3), 0x102033u);
    EXPECT_EQ(calls, (std::vector<std::string>{"GetTextureRenderInfo stone"}));
}

// theDocument points at the most recently constructed document and returns to null when that
// document is destroyed.
TEST_F(LevelServices, TheDocumentPointerFollowsTheDocument) {
    EXPECT_EQ(theDocument, nullptr);
    {
        CLevelDocument first;
        EXPECT_EQ(theDocument, &first);
    }
    EXPECT_EQ(theDocument, nullptr);
    auto* older = new CLevelDocument;
    CLevelDocument newer;
    EXPECT_EQ(theDocument, &newer);
    delete older;  // not the current one: the pointer stays
    EXPECT_EQ(theDocument, &newer);
}

// Material keys are matched ignoring case, and null or unknown names give null.
TEST_F(LevelServices, MaterialsAreKeptOncePerName) {
    CLevelDocument document;
    EXPECT_EQ(document.FindMaterial(nullptr), nullptr);
    EXPECT_EQ(document.FindMaterial("stone"), nullptr);

    CMaterialEntry entry;
    CopyNameField(entry.key, "Stone", sizeof entry.key);
    entry.apply.Init("Stone");
    entry.apply.xScale = 2.0f;
    CMaterialEntry* stored = document.SetMaterial(entry);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->key, "Stone");
    EXPECT_EQ(document.FindMaterial("STONE"), stored);

    CMaterialEntry again;
    CopyNameField(again.key, "stone", sizeof again.key);
    again.apply.Init("stone");
    again.apply.albedo = 75.0f;
    stored = document.SetMaterial(again);
    ASSERT_EQ(document.materials.size(), 1u);
    // The second SetMaterial matches "Stone", so the entry count stays at one.
    EXPECT_STREQ(stored->key, "Stone");  // the key stays, the record is replaced
    EXPECT_EQ(stored->apply.albedo, 75.0f);
    // xScale is back to 1.0 because the fresh Init of "again" replaced the whole record; fields
    // from the old record are not merged in.
    EXPECT_EQ(stored->apply.xScale, 1.0f);

    // Names without a terminator are cut to 31 characters.
    CMaterialEntry overlong;
    std::memset(overlong.key, 'k', sizeof overlong.key);
    std::memset(overlong.apply.name, 'n', sizeof overlong.apply.name);
    stored = document.SetMaterial(overlong);
    EXPECT_EQ(std::string(stored->key), std::string(31, 'k'));
    EXPECT_EQ(std::string(stored->apply.name), std::string(31, 'n'));
    // The truncated "kkk..." key differs from "Stone", so it becomes a second entry.
    EXPECT_EQ(document.materials.size(), 2u);
}

// Init copies the name and derives flags from it: "*water" gives 9, names starting with "sky" in
// any case give 5, and "sk" or other names give 0. It also resets the scales to 1, the albedo to
// 50 and the offset to 0.
TEST(TextureApply, DefaultsForAName) {
    struct Case {
        const char* name;
        int32_t flags;
    };
    const Case cases[] = {{"*water", 9}, {"sky1", 5}, {"SKYblue", 5}, {"sk", 0}, {"stone", 0}, {"", 0}};
    for (const Case& c : cases) {
        CTextureApply apply;
        // The albedo is preset to 1 to show that Init overwrites it.
        apply.albedo = 1.0f;
        apply.Init(c.name);
        EXPECT_STREQ(apply.name, c.name);
        EXPECT_EQ(apply.flags, c.flags) << c.name;
        EXPECT_EQ(apply.xScale, 1.0f);
        EXPECT_EQ(apply.yScale, 1.0f);
        EXPECT_EQ(apply.albedo, 50.0f);
        EXPECT_EQ(apply.xOffset, 0.0f);
    }
    CTextureApply apply;
    // A null name is stored as the empty string.
    apply.Init(nullptr);
    EXPECT_STREQ(apply.name, "");
}

}  // namespace
