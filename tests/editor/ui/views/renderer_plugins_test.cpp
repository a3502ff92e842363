// Renderer plug-ins: found and loaded only from the program folder, the
// version test, one library shared by both slots, objects that cannot be
// made, configurations kept in the settings file, the start-up choice, and
// switching the plug-in of the open views to the same one, another one and
// back, to one that is missing and to one that crashes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "editor/ui/views/choose_renderer_dialog.h"
#include "platform/ui/dialog_base.h"
#include "tests/editor/ui/views/views_test_support.h"
#include "tests/support/temp_dir.h"

using namespace views_test;

namespace {

// Adds nothing to ViewWindowTest; every test here works on its shared slots, message list,
// settings and open views.
class RendererPluginsTest : public ViewWindowTest {};

// Whether the views still draw: a frame of the first view has the block
// corner where Project says.
bool ViewsDraw(const std::vector<CZIVViewWidget*>& views) {
    // The redraw is pumped before any grab, so each shot comes from the renderer attached at that
    // moment rather than from an earlier frame.
    RedrawAllViews();
    Pump();
    for (CZIVViewWidget* view : views) {
        // A view left without a renderer counts as not drawing and ends the check at once.
        if (!view->renderer) return false;
        const QImage shot = view->grab().toImage();
        int x = 0, y = 0;
        // Project maps the first test box's hi corner to view pixels; if it reports false, the
        // corner cannot be checked and the views count as not drawing.
        if (!view->renderer->Project(TestBoxes()[0].hi, &x, &y)) return false;
        bool white = false;
        // A 3x3 neighbourhood is searched so a projection one pixel off still finds the white
        // corner; clamping keeps edge corners inside the image (x = 0 with dx = -1 reads column
        // 0), and the 0xFFFFFF mask ignores alpha.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                white |= (shot.pixel(std::clamp(x + dx, 0, shot.width() - 1),
                                     std::clamp(y + dy, 0, shot.height() - 1)) &
                          0xFFFFFF) == 0xFFFFFF;
        if (!white) return false;
    }
    return true;
}

}  // namespace

// Exactly six libraries in this order; BYXNext.DLL is left out because it fails the version test,
// which the direct load below shows.
TEST_F(RendererPluginsTest, TheFolderListsTheLibrariesThatPassTheVersionTest) {
    const std::vector<RendererPluginInfo> found = FindRendererPlugins();
    std::vector<std::string> names;
    for (const RendererPluginInfo& p : found) names.push_back(p.name);
    // Names are reported in the .DLL form while the files on disk end in .so, which is why
    // IsLoaded below takes .so names.
    EXPECT_EQ(names, (std::vector<std::string>{"BYXBase.DLL", "BYXForget.DLL", "BYXNoObject.DLL",
                                               "BYXOnly3D.DLL", "BYXThrow.DLL", "BYXTwin.DLL"}));
    // Masking with both bits ignores any other capability bits; BYXOnly3D.DLL is expected to offer
    // 3-D alone, every other one both.
    for (const RendererPluginInfo& p : found) {
        if (p.name == "BYXOnly3D.DLL")
            EXPECT_EQ(p.caps & (kByxCaps2D | kByxCaps3D), kByxCaps3D);
        else
            EXPECT_EQ(p.caps & (kByxCaps2D | kByxCaps3D), kByxCaps2D | kByxCaps3D) << p.name;
    }
    EXPECT_FALSE(IsLoaded("BYXBase.so")) << "each is freed after the look";

    // Interface generation 3 is not loaded either.
    EXPECT_EQ(LoadRenderer2D("BYXNext.DLL"), 0);
    // A refused load reports the .DLL name and leaves the 2-D slot with no module and an empty
    // file name.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: Can't load BYX\nBYXNext.DLL"}));
    EXPECT_EQ(gRenderer2DSlot.module, nullptr);
    EXPECT_STREQ(gRenderer2DSlot.fileName, "");
    EXPECT_FALSE(IsLoaded("BYXNext.so"));
}

TEST_F(RendererPluginsTest, PlugInsComeFromTheProgramFolderNeverFromTheCurrentFolder) {
    testing_support::TempDir levelFolder;
    // BYXLocal exists only in the current folder, as a copy of a working plug-in, so any success
    // would prove a lookup there.
    std::filesystem::copy_file(PluginPath("BYXTwin.so"), levelFolder.file("BYXLocal.so"));
    testing_support::CurrentFolder inLevelFolder(levelFolder.path());
    EXPECT_EQ(LoadRenderer2D("BYXLocal.DLL"), 0);
    EXPECT_EQ(Messages().size(), 1u);
    for (const RendererPluginInfo& p : FindRendererPlugins()) EXPECT_NE(p.name, "BYXLocal.DLL");
    // The library check and the path builder both ignore the current folder: a name, even one with
    // a sub folder, always resolves under the plug-in folder.
    EXPECT_FALSE(RendererLibraryExists("BYXLocal.DLL"));
    EXPECT_EQ(RendererLibraryPath("BYXLocal.DLL"), TestPluginFolder() + "/BYXLocal.so");
    EXPECT_EQ(RendererLibraryPath("sub/BYXLocal.DLL"), TestPluginFolder() + "/sub/BYXLocal.so");
    // The chooser without a folder lists the program folder too.
    std::vector<std::string> rows;
    // The answerer stands in for the user: it records the 2-D list rows of the chooser and
    // cancels, so ChooseRendererPlugins returns 0.
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& dialog) {
        rows = static_cast<CChooseRendererDlg&>(dialog).Rows(CChooseRendererDlg::kList2D);
        return plat::IDCANCEL;
    });
    char name2D[kRendererNameSize] = "BYXBase.DLL", name3D[kRendererNameSize] = "BYXBase.DLL";
    EXPECT_EQ(ChooseRendererPlugins(name2D, name3D, nullptr), 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "BYXTwin.DLL"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "BYXLocal.DLL"), 0);
}

TEST_F(RendererPluginsTest, BothSlotsShareOneLibraryThatOutlivesEitherSlot) {
    // The two names differ only in case yet resolve to one library; both slots then hold the same
    // module and caps.
    ASSERT_EQ(LoadRenderers("BYXBase.DLL", "byxbase.dll"), 1);
    EXPECT_NE(gRenderer2DSlot.module, nullptr);
    EXPECT_EQ(gRenderer2DSlot.module, gRenderer3DSlot.module);
    EXPECT_EQ(gRenderer2DSlot.caps, gRenderer3DSlot.caps);
    EXPECT_STREQ(gRenderer2DSlot.fileName, "BYXBase.DLL");
    EXPECT_TRUE(IsLoaded("BYXBase.so"));
    // With the slots already loaded this call still reports success without loading BYXTwin.so.
    EXPECT_EQ(LoadRenderers("BYXTwin.DLL", "BYXTwin.DLL"), 1) << "the 3-D slot is loaded already";
    EXPECT_FALSE(IsLoaded("BYXTwin.so"));

    // The library is counted per slot: unloading the 2-D slot keeps it loaded for the 3-D slot,
    // which can still make objects, and it is freed only when the 3-D slot lets go too.
    UnloadRenderer2D();
    EXPECT_EQ(gRenderer2DSlot.module, nullptr);
    EXPECT_TRUE(IsLoaded("BYXBase.so")) << "the 3-D slot still holds it";
    IViewRenderer* object = CreateRendererObject(nullptr, gRenderer3DSlot);
    ASSERT_NE(object, nullptr);
    delete object;
    UnloadRenderer3D();
    EXPECT_FALSE(IsLoaded("BYXBase.so"));

    // A failure in the second slot empties both.
    EXPECT_EQ(LoadRenderers("BYXBase.DLL", "BYXMissing.DLL"), 0);
    // The failing second name also drops the first slot's library, so nothing stays half loaded.
    EXPECT_EQ(gRenderer2DSlot.module, nullptr);
    EXPECT_EQ(gRenderer3DSlot.module, nullptr);
    EXPECT_FALSE(IsLoaded("BYXBase.so"));
    EXPECT_EQ(Messages().back(), "Error: Can't load BYX\nBYXMissing.DLL");
}

TEST_F(RendererPluginsTest, ObjectsThatCannotBeMadeAreReported) {
    // Loading succeeds; only object creation fails, and CreateRendererObject then returns null and
    // reports the file name with the error.
    ASSERT_EQ(LoadRenderer2D("BYXNoObject.DLL"), 1);
    EXPECT_EQ(CreateRendererObject(nullptr, gRenderer2DSlot), nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"BYXNoObject.DLL\nError: Get BYX Object failed"}));
    UnloadRenderers();
}

TEST_F(RendererPluginsTest, ConfigurationsGoToThePlugInsAndBackThroughTheSettingsFile) {
    testing_support::TempDir folder;
    // The settings file lives in a throw-away folder so Save and Load below touch nothing else.
    std::snprintf(theSettings.fileName, sizeof theSettings.fileName, "%s", folder.file("ZIVS.CFG").c_str());
    // BYXBase's blob: "BYXB", version 1, field of view 60, shading 0.
    const uint8_t blob[16] = {'B', 'Y', 'X', 'B', 1, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0};
    theSettings.blobs.Set("BYXBase.DLL", blob, 16);
    const uint8_t stale[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Stale entries for the plug-ins used in the second half, set before the default load.
    theSettings.blobs.Set("BYXOnly3D.DLL", stale, 8);
    theSettings.blobs.Set("BYXForget.DLL", stale, 8);
    LoadDefaultPlugins();
    // The plug-in's own config export shows whether it received the stored blob when the defaults
    // were loaded.
    auto getConfig = plat::GetProcAs<ByxGetConfigFn>(gRenderer2DSlot.module, kByxGetConfigName);
    ASSERT_NE(getConfig, nullptr);
    const void* data = nullptr;
    int32_t length = 0;
    ASSERT_EQ(getConfig(&data, &length), 1);
    ASSERT_EQ(length, 16);
    EXPECT_EQ(std::memcmp(data, blob, 16), 0) << "the plug-in took its stored configuration";

    // The blob is pulled back from the plug-in, saved, and read again after a full reset, so the
    // check below covers the round trip through the file.
    PullRendererConfig(1, 1);
    theSettings.Save();
    ResetSettingsForTests();
    std::snprintf(theSettings.fileName, sizeof theSettings.fileName, "%s", folder.file("ZIVS.CFG").c_str());
    theSettings.Load();
    // The program folder is set again after the reload so later loads find the test plug-ins.
    std::snprintf(theSettings.folders.programFolder, sizeof theSettings.folders.programFolder, "%s",
                  TestPluginFolder().c_str());
    const void* stored = nullptr;
    ASSERT_EQ(theSettings.blobs.Get("BYXBase.DLL", &stored, &length), 1);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(std::memcmp(stored, blob, 16), 0);
    int entries = 0;
    // Both slots share BYXBase, yet the file holds a single entry for it.
    for (const NamedBlob& b : theSettings.blobs.entries) entries += std::string(b.name) == "BYXBase.DLL";
    EXPECT_EQ(entries, 1) << "one library, one entry";

    // A plug-in without the exports, and one that gives nothing back, lose
    // their entries.
    ReleaseRendererPlugins();
    theSettings.blobs.Set("BYXOnly3D.DLL", stale, 8);
    theSettings.blobs.Set("BYXForget.DLL", stale, 8);
    ASSERT_EQ(LoadRenderers("BYXForget.DLL", "BYXOnly3D.DLL"), 1);
    // Pushing drops the entry of BYXOnly3D.DLL, which lacks the config exports, while
    // BYXForget.DLL keeps its entry until the pull, when it returns nothing and loses it.
    PushRendererConfig(1, 1);
    EXPECT_EQ(theSettings.blobs.Get("BYXOnly3D.DLL", &stored, &length), 0);
    EXPECT_EQ(theSettings.blobs.Get("BYXForget.DLL", &stored, &length), 1);
    PullRendererConfig(1, 0);
    EXPECT_EQ(theSettings.blobs.Get("BYXForget.DLL", &stored, &length), 0);
    UnloadRenderers();
}

TEST_F(RendererPluginsTest, StartUpWithoutANameAsksTheUserAndStoresTheChoice) {
    // An empty 2-D name makes start-up open the chooser (template 153); the answerer ticks the
    // BYXTwin row, found by its index in Rows, and accepts.
    theSettings.render.renderer2DName[0] = 0;
    int asked = 0;
    {
        plat::ScopedDialogAnswerer answer([&](plat::DialogBase& dialog) {
            ++asked;
            EXPECT_EQ(dialog.TemplateId(), 153);
            auto* twin = static_cast<QTreeWidget*>(dialog.GetDlgItem(CChooseRendererDlg::kList2D));
            const auto rows = static_cast<CChooseRendererDlg&>(dialog).Rows(CChooseRendererDlg::kList2D);
            const auto at = std::find(rows.begin(), rows.end(), "BYXTwin.DLL") - rows.begin();
            twin->topLevelItem(int(at))->setCheckState(0, Qt::Checked);
            return plat::IDOK;
        });
        ASSERT_EQ(LoadRendererPlugins(), 1);
    }
    EXPECT_EQ(asked, 1);
    // Only the 2-D choice changed; the 3-D name comes out as BYXBase.DLL, so the slots hold
    // different modules.
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXTwin.DLL");
    EXPECT_STREQ(theSettings.render.renderer3DName, "BYXBase.DLL");
    EXPECT_STREQ(gRenderer2DSlot.fileName, "BYXTwin.DLL");
    EXPECT_NE(gRenderer2DSlot.module, gRenderer3DSlot.module);
    // The 3-D slot's caps are copied into the editor settings.
    EXPECT_EQ(gSettings.editor.renderCaps3D, gRenderer3DSlot.caps);
    EXPECT_NE(gViews.defaultRenderer2D, nullptr);
    EXPECT_NE(gViews.defaultRenderer3D, nullptr);
    ReleaseRendererPlugins();

    // A missing file asks again; closing the chooser ends the start-up.
    std::snprintf(theSettings.render.renderer3DName, kRendererNameSize, "BYXGone.DLL");
    // This answerer cancels every later dialog: the missing 3-D file reopens the chooser,
    // cancelling ends start-up with 0, and no slot or default renderer is left.
    plat::ScopedDialogAnswerer cancel([](plat::DialogBase&) { return plat::IDCANCEL; });
    EXPECT_EQ(LoadRendererPlugins(), 0);
    EXPECT_EQ(gRenderer2DSlot.module, nullptr);
    EXPECT_EQ(gViews.defaultRenderer2D, nullptr);
}

TEST_F(RendererPluginsTest, SwitchingToTheSameAnotherAndBackKeepsTheViewsDrawing) {
    LoadDefaultPlugins();
    MakeLevel();
    OpenFourViews(160, 120);
    ASSERT_TRUE(ViewsDraw(views));
    IViewRenderer* const base2D = gViews.defaultRenderer2D;
    IViewRenderer* const topObject = views[0]->renderer;

    // The match with the loaded name ignores case, so nothing is reloaded and the views keep their
    // objects.
    EXPECT_EQ(SwitchRendererPlugins("byxbase.DLL", nullptr), 1);
    EXPECT_EQ(gViews.defaultRenderer2D, base2D) << "the same plug-in changes nothing";
    EXPECT_EQ(views[0]->renderer, topObject);

    // A null name leaves that slot alone; the 3-D slot keeps BYXBase loaded while the 2-D slot
    // takes BYXTwin.
    ASSERT_EQ(SwitchRendererPlugins("BYXTwin.DLL", nullptr), 1);
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXTwin.DLL");
    EXPECT_STREQ(gRenderer2DSlot.fileName, "BYXTwin.DLL");
    EXPECT_NE(gRenderer2DSlot.module, gRenderer3DSlot.module);
    EXPECT_TRUE(IsLoaded("BYXTwin.so"));
    EXPECT_TRUE(IsLoaded("BYXBase.so")) << "the 3-D views still use it";
    EXPECT_NE(gViews.defaultRenderer2D, base2D);
    EXPECT_TRUE(ViewsDraw(views));

    // Returning to the 3-D slot's library shares it again and frees BYXTwin.so.
    ASSERT_EQ(SwitchRendererPlugins("BYXBase.DLL", nullptr), 1);
    EXPECT_EQ(gRenderer2DSlot.module, gRenderer3DSlot.module) << "shared again";
    EXPECT_FALSE(IsLoaded("BYXTwin.so"));
    EXPECT_TRUE(ViewsDraw(views));

    // The 3-D slot the same way, then both at once.
    ASSERT_EQ(SwitchRendererPlugins(nullptr, "BYXTwin.DLL"), 1);
    EXPECT_STREQ(theSettings.render.renderer3DName, "BYXTwin.DLL");
    EXPECT_TRUE(ViewsDraw(views));
    ASSERT_EQ(SwitchRendererPlugins("BYXTwin.DLL", "BYXBase.DLL"), 1);
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXTwin.DLL");
    EXPECT_STREQ(theSettings.render.renderer3DName, "BYXBase.DLL");
    EXPECT_TRUE(ViewsDraw(views));
    // An empty 3-D name next to a valid 2-D one is accepted, whereas both empty is refused below.
    ASSERT_EQ(SwitchRendererPlugins("BYXBase.DLL", ""), 1);
    EXPECT_FALSE(IsLoaded("BYXTwin.so"));
    EXPECT_TRUE(ViewsDraw(views));
    // None of these switches produced a message.
    EXPECT_TRUE(Messages().empty());

    // Names that are not file names of the program folder are not taken.
    const std::string longName(64, 'B');
    EXPECT_EQ(SwitchRendererPlugins(nullptr, nullptr), 0);
    EXPECT_EQ(SwitchRendererPlugins("", ""), 0);
    // Relative paths with either separator are refused, as is a name too long to be a file name.
    EXPECT_EQ(SwitchRendererPlugins("..\\BYXTwin.DLL", "../BYXTwin.DLL"), 0);
    EXPECT_EQ(SwitchRendererPlugins(longName.c_str(), nullptr), 0);
}

TEST_F(RendererPluginsTest, AMissingOrCrashingPlugInLeavesThePreviousOneDrawing) {
    LoadDefaultPlugins();
    MakeLevel();
    OpenFourViews(160, 120);
    IViewRenderer* const base2D = gViews.defaultRenderer2D;

    // A missing library still returns 1 but changes nothing; the message names the full .so path
    // it tried.
    ASSERT_EQ(SwitchRendererPlugins("BYXMissing.DLL", nullptr), 1);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Error: Can't load BYX\n" + TestPluginFolder() + "/BYXMissing.so"}));
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXBase.DLL");
    EXPECT_EQ(gRenderer2DSlot.module, gRenderer3DSlot.module);
    EXPECT_EQ(gViews.defaultRenderer2D, base2D);
    EXPECT_TRUE(ViewsDraw(views));

    Messages().clear();
    // A plug-in that throws is reported once and freed, and every view keeps its own object from
    // the previous plug-in.
    ASSERT_EQ(SwitchRendererPlugins("BYXThrow.DLL", nullptr), 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Crash in BYX Modul:\n'BYXThrow.DLL' ");
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXBase.DLL");
    EXPECT_EQ(gViews.defaultRenderer2D, base2D);
    EXPECT_FALSE(IsLoaded("BYXThrow.so"));
    for (CZIVViewWidget* view : views) EXPECT_TRUE(view->HasOwnRenderer()) << view->caption;
    EXPECT_TRUE(ViewsDraw(views));

    // A plug-in that hands out no object changes nothing either.
    Messages().clear();
    // In the 3-D slot a plug-in without objects is reported, freed, and leaves the stored 3-D name
    // as it was.
    ASSERT_EQ(SwitchRendererPlugins(nullptr, "BYXNoObject.DLL"), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"BYXNoObject.DLL\nError: Get BYX Object failed"}));
    EXPECT_STREQ(theSettings.render.renderer3DName, "BYXBase.DLL");
    EXPECT_FALSE(IsLoaded("BYXNoObject.so"));
    EXPECT_TRUE(ViewsDraw(views));
}

TEST_F(RendererPluginsTest, ViewsOpenedAfterAStartUpTakeObjectsOfTheirOwnAndGiveThemBack) {
    LoadDefaultPlugins();
    MakeLevel();
    OpenFourViews(80, 60);
    std::set<IViewRenderer*> objects;
    // Each view owns a distinct object, none of them the default 2-D or 3-D renderer.
    for (CZIVViewWidget* view : views) {
        EXPECT_TRUE(view->HasOwnRenderer());
        objects.insert(view->renderer);
    }
    EXPECT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects.count(gViews.defaultRenderer2D) + objects.count(gViews.defaultRenderer3D), 0u);

    // The side file's description of an open view.
    OpenViewInfo info;
    // Index 3 is the 3-D view; a depth change of 0 returns its current depth, which the
    // description must match. Index 7 is past the four open views and yields 0.
    ASSERT_EQ(GetOpenView(3, info), 1);
    EXPECT_EQ(info.caption, "3D View");
    EXPECT_EQ(info.kind, kView3D);
    EXPECT_EQ(info.eye, views[3]->eye);
    EXPECT_FLOAT_EQ(info.viewDepth, views[3]->renderer->ChangeViewDepth(0.0f));
    EXPECT_EQ(GetOpenView(7, info), 0);
    // Closing the views also brings the stored open count back to 0.
    CloseViews();
    EXPECT_EQ(gSettings.viewState.openCount, 0);
}
