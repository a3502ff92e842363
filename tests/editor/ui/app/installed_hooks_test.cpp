// The tables of hooks and services through which the document, the level
// model and the views reach the windows are filled by the program in one
// place at start-up. With the real application started on a level, no
// entry is empty: a fixture that installs an entry itself proves only the
// fixture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/add_objects.h"
#include "editor/document/app_hooks.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/key_dispatch.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/level_loaded_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/project_pages.h"
#include "editor/document/project_tree.h"
#include "editor/document/properties_window_hooks.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/view_document_hooks.h"
#include "editor/ui/views/view_context_menu.h"
#include "editor/ui/views/view_widget.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/services/level_file_services.h"
#include "level/services/model_callbacks.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

// One row of the check: a printable "Table.field" name, a captureless function that tells whether
// that field is non-null right now, and whether a null field is accepted. Storing a function
// rather than a value lets kEntries be built at static initialisation while the test reads the
// live tables only after the program has started.
struct Entry {
    const char* name;
    bool (*installed)();
    // Rows marked optional are skipped by the test loop, so they may stay null without failing it;
    // HOOK leaves this at false.
    bool optional = false;
};

// clang-format off
#define HOOK(table, field) Entry{#table "." #field, [] { return table.field != nullptr; }}
// Both macros stringize the table and the field, and the adjacent literals join, so HOOK(AppHooks,
// activeDocument) is named "AppHooks.activeDocument"; OPTIONAL_HOOK differs only in setting
// optional to true.
#define OPTIONAL_HOOK(table, field) Entry{#table "." #field, [] { return table.field != nullptr; }, true}
// clang-format on

// Each table holds nothing but its entries: one that gains an entry must be
// listed here again.
template <typename Table>
constexpr bool Holds(int entries) {
    // The size check assumes every member is one plain function pointer with no padding between
    // them: AppHookSet with 5 entries must be exactly five pointers wide. A table that gains or
    // loses a field stops compiling here until both its count and its rows in kEntries are
    // updated.
    return sizeof(Table) == size_t(entries) * sizeof(void (*)());
}
// Each count below equals the number of rows the same table has in kEntries. The asserts name the
// struct types (AppHookSet) while the rows name the instances (AppHooks).
static_assert(Holds<AppHookSet>(5));
static_assert(Holds<FrameHookSet>(7));
static_assert(Holds<ToolModeHookSet>(4));
static_assert(Holds<LevelLoadedHookSet>(2));
static_assert(Holds<ViewDocumentHookSet>(5));
static_assert(Holds<PropertiesWindowHookSet>(7));
// Thirteen rows, from createProjectPages to expandTreeItem; the tree hooks of the object tree live
// in this table, not in ProjectTreeHookSet.
static_assert(Holds<ProjectPageHookSet>(13));
static_assert(Holds<ProjectTreeHookSet>(4));
// The largest table: twenty rows covering the bookmarks window, the texture browser and its
// panels, the cells and the texture dialogs.
static_assert(Holds<TextureUiHookSet>(20));
static_assert(Holds<CommandServiceSet>(15));
// Only the two fields below are counted; gKeyFilter is a separate global and has its own
// hand-written row in kEntries.
static_assert(Holds<KeyDispatchHookSet>(2));
static_assert(Holds<AddObjectHookSet>(1));
static_assert(Holds<EditServiceSet>(6));
static_assert(Holds<EditorServiceSet>(6));
// Nine fields, including GetDateText, which the test accepts as null.
static_assert(Holds<LevelFileServiceSet>(9));
static_assert(Holds<ModelCallbackSet>(4));
static_assert(Holds<ViewMenuHookSet>(3));
static_assert(Holds<ViewFrameHookSet>(2));

// The tables appear in the same order as the size asserts, so a count and its rows can be compared
// side by side. A new field needs a row here as well as a new count above, or a field the program
// forgets to install goes unnoticed.
const Entry kEntries[] = {
    HOOK(AppHooks, addToRecentFileList),
    HOOK(AppHooks, activeDocument),
    HOOK(AppHooks, documentChanged),
    HOOK(AppHooks, templateMenu),
    HOOK(AppHooks, reloadDocument),

    HOOK(FrameHooks, setStatusPaneText),
    HOOK(FrameHooks, updateToolbarButtons),
    HOOK(FrameHooks, cycleToolbarButton),
    HOOK(FrameHooks, postFrameMessage),
    HOOK(FrameHooks, runDefaultLayout),
    HOOK(FrameHooks, openViewFrame),
    HOOK(FrameHooks, closeViewFrames),

    HOOK(ToolModeHooks, attachToView),
    HOOK(ToolModeHooks, showContextMenu),
    HOOK(ToolModeHooks, viewKind),
    HOOK(ToolModeHooks, buttonMessageBox),

    HOOK(LevelLoadedHooks, refreshAddMenus),
    HOOK(LevelLoadedHooks, detachToolModesFromViews),

    HOOK(ViewDocumentHooks, applyViewColors),
    HOOK(ViewDocumentHooks, uploadTextures),
    HOOK(ViewDocumentHooks, releaseTextures),
    HOOK(ViewDocumentHooks, notifyObjects),
    HOOK(ViewDocumentHooks, selectShades),

    HOOK(PropertiesWindowHooks, create),
    HOOK(PropertiesWindowHooks, destroy),
    HOOK(PropertiesWindowHooks, isVisible),
    HOOK(PropertiesWindowHooks, showPages),
    HOOK(PropertiesWindowHooks, refreshPage),
    HOOK(PropertiesWindowHooks, dropObjectPages),
    HOOK(PropertiesWindowHooks, discardPendingEdits),

    HOOK(ProjectPageHooks, createProjectPages),
    HOOK(ProjectPageHooks, destroyProjectPages),
    HOOK(ProjectPageHooks, createObjectTree),
    HOOK(ProjectPageHooks, isObjectsTreeShown),
    HOOK(ProjectPageHooks, addObjectTreeItems),
    HOOK(ProjectPageHooks, removeObjectTreeItems),
    HOOK(ProjectPageHooks, updateObjectTreeMarks),
    HOOK(ProjectPageHooks, selectTreeItem),
    HOOK(ProjectPageHooks, setTreeItemBold),
    HOOK(ProjectPageHooks, setTreeItemImage),
    HOOK(ProjectPageHooks, restoreTreeItemImage),
    HOOK(ProjectPageHooks, setTreeItemText),
    HOOK(ProjectPageHooks, expandTreeItem),

    HOOK(ProjectTreeHooks, buildProjectTree),
    HOOK(ProjectTreeHooks, addResourceTreeItem),
    HOOK(ProjectTreeHooks, removeResourceTreeItem),
    HOOK(ProjectTreeHooks, destroyProjectTree),

    HOOK(TextureUiHooks, createBookmarksWindow),
    HOOK(TextureUiHooks, closeBookmarksWindow),
    HOOK(TextureUiHooks, isBookmarksWindowVisible),
    HOOK(TextureUiHooks, showBookmarksWindow),
    HOOK(TextureUiHooks, redrawBookmarksWindow),
    HOOK(TextureUiHooks, createTextureBrowser),
    HOOK(TextureUiHooks, destroyTextureBrowser),
    HOOK(TextureUiHooks, browserPanelCount),
    HOOK(TextureUiHooks, browserPanelState),
    HOOK(TextureUiHooks, syncBrowserPanels),
    HOOK(TextureUiHooks, redrawBrowserPanels),
    HOOK(TextureUiHooks, pauseBrowserAnimation),
    HOOK(TextureUiHooks, resumeBrowserAnimation),
    HOOK(TextureUiHooks, showTextureCell),
    HOOK(TextureUiHooks, refreshObjectCell),
    HOOK(TextureUiHooks, forgetCellTexture),
    HOOK(TextureUiHooks, runWadManager),
    HOOK(TextureUiHooks, enterName),
    HOOK(TextureUiHooks, textureSettingDialog),
    HOOK(TextureUiHooks, trackTextureMenu),

    HOOK(CommandServices, mapPropertiesDialog),
    HOOK(CommandServices, buildDialog),
    HOOK(CommandServices, runLevelDialog),
    HOOK(CommandServices, preferencesDialog),
    HOOK(CommandServices, findObjectDialog),
    HOOK(CommandServices, filePropertiesDialog),
    HOOK(CommandServices, scriptTextDialog),
    HOOK(CommandServices, addCube),
    HOOK(CommandServices, addEntity),
    HOOK(CommandServices, addPrimitive),
    HOOK(CommandServices, addPrefab),
    HOOK(CommandServices, addEntityFile),
    HOOK(CommandServices, addMenuEntry),
    HOOK(CommandServices, showInsertPopup),
    HOOK(CommandServices, viewListOperation),

    HOOK(KeyDispatchHooks, activeView),
    HOOK(KeyDispatchHooks, isKeyDown),
    // The key filter the document installs for the views and the trees.
    Entry{"gKeyFilter", [] { return gKeyFilter != nullptr; }},

    HOOK(AddObjectHooks, trackInsertMenu),

    HOOK(EditServices, GetActiveViewCursor3D),
    HOOK(EditServices, ActiveViewCursorToWorld),
    HOOK(EditServices, SetAxisRestriction),
    HOOK(EditServices, CycleToolbarButton),
    HOOK(EditServices, CopyResourceFile),
    HOOK(EditServices, GetStringText),

    HOOK(EditorServices, RedrawAllViews),
    HOOK(EditorServices, Redraw3DViews),
    HOOK(EditorServices, UpdateAllCommands),
    HOOK(EditorServices, CenterViewsOnObject),
    HOOK(EditorServices, MessageBoxText),
    HOOK(EditorServices, ApplyObjectColors),

    HOOK(LevelFileServices, GetWorkFolder),
    HOOK(LevelFileServices, SetWorkFolder),
    HOOK(LevelFileServices, ChangeDirectory),
    HOOK(LevelFileServices, GetWadFolder),
    HOOK(LevelFileServices, GetLevelPalette),
    HOOK(LevelFileServices, GetOpenView),
    HOOK(LevelFileServices, IsTreeItemExpanded),
    // The level's own date (today, or SOURCE_DATE_EPOCH) is the program's;
    // tests put a fixed one here.
    OPTIONAL_HOOK(LevelFileServices, GetDateText),
    HOOK(LevelFileServices, OpenResourceFile),

    HOOK(ModelCallbacks, FindLoadedResource),
    HOOK(ModelCallbacks, IsLoadedResource),
    HOOK(ModelCallbacks, FindTexture),
    HOOK(ModelCallbacks, GetTextureRenderInfo),

    HOOK(ViewMenuHooks, route),
    HOOK(ViewMenuHooks, menuHooks),
    HOOK(ViewMenuHooks, pauseBrowser),

    HOOK(ViewFrameHooks, placeFrame),
    HOOK(ViewFrameHooks, framePlacement),
};

// No state of its own; the settings file, the level folder and MakeApp come from
// app_test::AppTest.
class InstalledHooksTest : public app_test::AppTest {};

// The whole start-up path runs, with a level given as an argument, so that hooks installed only
// when a document and its views exist are checked too.
TEST_F(InstalledHooksTest, TheProgramFillsEveryEntry) {
    testing_support::WriteText(level("room.lvx"), app_test::kEmptyLevel);
    // Settings are written before the app is made, so start-up reads them from the file rather
    // than from defaults.
    WriteSettings(0);
    CZIVApp& app = MakeApp({level("room.lvx")});
    ASSERT_TRUE(app.InitInstance());
    // Runs the queued events, so that work posted during start-up, such as opening the level, has
    // finished before the tables are read.
    app_test::Pump();
    // If the level never opened, the document-side entries would be null for that reason alone, so
    // this is checked first.
    ASSERT_NE(ZivDocument(), nullptr);
    std::vector<std::string> empty;
    // Every missing entry is collected rather than stopping at the first, so one failing run lists
    // them all.
    for (const Entry& entry : kEntries)
        if (!entry.optional && !entry.installed()) empty.push_back(entry.name);
    // PrintToString renders the names as one braced list in the failure message.
    EXPECT_TRUE(empty.empty()) << "not installed: " << testing::PrintToString(empty);
}

}  // namespace
