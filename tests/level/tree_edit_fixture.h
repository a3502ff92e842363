/*
 * Builds a complete edit environment for each test and takes it down again in reverse order.
 * TreeEditTest::SetUp clears the level state, saves gSettings and resets three of its sections,
 * routes the editor and edit services into counts_ through the global services pointer, then
 * creates the document, its selection, a fresh undo head and a tree state whose new root becomes
 * the current group. AddBox and AddGroup attach objects under the root or a given group and give
 * them tree items through the document. TearDown frees the undo stack before the document and
 * restores services and settings before the level state is cleared.
 */
#pragma once
// A document and a level for the tests of the tree state, the selection, the
// transforms, the structural edits and the undo stack.
//
// EditTestDocument stands in for the editor's document: it keeps what the
// hooks are told (bold and selected tree items, images, texts, status pane,
// properties window calls, resources) so that the tests can look at what
// the user would see. Tree items are the objects' own addresses.
// TreeEditTest makes a document with an empty root as the scope, installs
// recording editor services, and writes the level with the level writer so
// that a test can compare the whole tree before and after an edit.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/level/block_test_shapes.h"
#include "level/blocks/block_object.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/objects/group_object.h"
#include "level/services/level_document.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/editing/level_tree_state.h"
#include "level/files/lvx_writer.h"
#include "level/editing/object_clipboard.h"
#include "level/editing/selection.h"
#include "level/services/settings_records.h"
#include "level/editing/snapping.h"
#include "level/editing/undo_stack.h"
#include "library/file_name.h"
#include "tests/level/test_level_objects.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace tree_edit_test {

// The object's own address serves as its tree-item handle; this fixture only stores and compares
// it, as a set and map key.
inline TreeItemRecord* ItemOf(const CLevelObj* object) {
    return reinterpret_cast<TreeItemRecord*>(const_cast<CLevelObj*>(object));
}

class EditTestDocument : public CLevelDocument {
public:
    fname_t levelPath{"/levels/edit.lvx"};
    std::string palette = "edit.pcx";

    // What the hooks were told.
    std::set<const TreeItemRecord*> bold;
    const TreeItemRecord* selectedItem = nullptr;
    std::map<const TreeItemRecord*, int> images;
    std::map<const TreeItemRecord*, std::string> texts;
    std::string statusText;
    int statusPane = 0;
    int pageRebuilds = 0;
    int pageRefreshes = 0;
    int propertiesVisible = 1;
    int previewShows = 0;
    const ITextureEntry* previewTexture = nullptr;
    CLevelObj** propertiesVariable = nullptr;
    std::vector<std::string> resources;  // "+name" added, "-name" released, "load"
    std::vector<const CLevelObj*> droppedPages;

    const fname_t* GetLevelPath() const override { return &levelPath; }
    const char* GetPaletteFileName() const override { return palette.c_str(); }

    // Each call logs "+name" and returns the document's address as a non-null entry handle.
    CResourceEntry* AddResource(const char* fileName) override {
        resources.push_back(std::string("+") + fileName);
        return reinterpret_cast<CResourceEntry*>(this);
    }
    void ReleaseResource(CResourceEntry*) override { resources.push_back("-entry"); }
    void ReleaseResourceByName(const char* fileName) override {
        resources.push_back(std::string("-") + fileName);
    }
    int LoadResource(CResourceEntry*, int) override {
        resources.push_back("load");
        return 1;
    }

    // Walks the whole subtree and gives an item only to objects without one, so adding an object
    // again keeps its items; the parent argument is ignored.
    void AddObjectTreeItems(CLevelObj* object, CLevelObj*) override {
        object->ForEach(
            [](CLevelObj* o, void*) {
                if (!o->treeItem) o->treeItem = ItemOf(o);
                return 1;
            },
            nullptr);
    }
    // The captureless walker reaches the document through the user pointer; each object in the
    // subtree loses its bold mark and its item.
    void RemoveObjectTreeItems(CLevelObj* object, CLevelObj*) override {
        object->ForEach(
            [](CLevelObj* o, void* self) {
                auto& doc = *static_cast<EditTestDocument*>(self);
                doc.bold.erase(o->treeItem);
                o->treeItem = nullptr;
                return 1;
            },
            this);
    }
    // Deselecting an item that is not the selected one leaves the selection as it is.
    void SelectTreeItem(TreeItemRecord* item, int select) override {
        if (select)
            selectedItem = item;
        else if (selectedItem == item)
            selectedItem = nullptr;
    }
    // Null items are ignored, so objects without tree items never enter the bold set.
    void SetTreeItemBold(TreeItemRecord* item, int on, int) override {
        if (!item) return;
        if (on)
            bold.insert(item);
        else
            bold.erase(item);
    }
    void SetTreeItemImage(TreeItemRecord* item, int image) override { images[item] = image; }
    // A restored image is recorded as 0.
    void RestoreTreeItemImage(TreeItemRecord* item) override { images[item] = 0; }
    void SetTreeItemText(TreeItemRecord* item, const char* text) override { texts[item] = text; }
    // Only the most recent pane and text are kept.
    void SetStatusPaneText(int paneId, const char* text) override {
        statusPane = paneId;
        statusText = text;
    }
    void CreatePropertiesWindow(CLevelObj** variable) override { propertiesVariable = variable; }
    // Starts at 1, so property refresh paths run unless a test sets it to 0.
    int IsPropertiesWindowVisible() const override { return propertiesVisible; }
    void ShowPropertyPages() override { ++pageRebuilds; }
    void RefreshPropertyPage() override { ++pageRefreshes; }
    void DropObjectPages(CLevelObj* object) override { droppedPages.push_back(object); }
    int HasPreviewCell() const override { return 1; }
    void ShowPreviewTexture(const ITextureEntry* texture) override {
        ++previewShows;
        previewTexture = texture;
    }

    // False for an object that has no tree item.
    bool IsBold(const CLevelObj* object) const {
        return object->treeItem && bold.count(object->treeItem) > 0;
    }
};

// Counts of the editor services the edits call.
struct ServiceCounts {
    int redraws = 0;
    int redraws3D = 0;
    int commandUpdates = 0;
    int centred = 0;
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> restrictions;
    std::vector<int> cycled;
    std::vector<std::string> copiedFiles;
    // Returned by GetActiveViewCursor3D; mouse is returned by ActiveViewCursorToWorld only while
    // mouseKnown is true.
    CVec3 cursor3D;
    bool mouseKnown = false;
    CVec3 mouse;
};

// The installed lambdas capture nothing and reach the counts through this pointer, so the counts
// must outlive the installation; it is valid only between InstallRecordingServices and
// RemoveServices.
inline ServiceCounts* services = nullptr;

inline void InstallRecordingServices(ServiceCounts& counts) {
    services = &counts;
    EditorServices.RedrawAllViews = [] { ++services->redraws; };
    EditorServices.Redraw3DViews = [] { ++services->redraws3D; };
    EditorServices.UpdateAllCommands = [] { ++services->commandUpdates; };
    EditorServices.CenterViewsOnObject = [](CLevelObj*, int) { ++services->centred; };
    EditorServices.MessageBoxText = [](const char* text) {
        services->messages.push_back(text);
        return 1;
    };
    EditServices.GetActiveViewCursor3D = [](CVec3& out) {
        out = services->cursor3D;
        return 1;
    };
    // Returns 0 and leaves inOut unchanged when no mouse position is known.
    EditServices.ActiveViewCursorToWorld = [](CVec3& inOut) {
        if (!services->mouseKnown) return 0;
        inOut = services->mouse;
        return 1;
    };
    EditServices.SetAxisRestriction = [](int h, int v) { services->restrictions.emplace_back(h, v); };
    EditServices.CycleToolbarButton = [](int entry, int) { services->cycled.push_back(entry); };
    EditServices.CopyResourceFile = [](const char* path) { services->copiedFiles.push_back(path); };
    // A fixed date text keeps the written level the same from run to run.
    LevelFileServices.GetDateText = [] { return std::string("01.02.2026"); };
}

// Puts all three service sets back to default-constructed values, so no recording lambda outlives
// counts_.
inline void RemoveServices() {
    EditorServices = EditorServiceSet{};
    EditServices = EditServiceSet{};
    LevelFileServices = LevelFileServiceSet{};
    services = nullptr;
}

// World position of an object's origin.
inline CVec3 WorldPos(const CLevelObj* object) {
    CVec3 p;
    object->GetWorldPosition(p);
    return p;
}

class TreeEditTest : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        // The settings are saved before SetDefaults so that TearDown restores what the process
        // held.
        settings_ = gSettings;
        gSettings.editor.SetDefaults();
        gSettings.session.SetDefaults();
        gSettings.general.SetDefaults();
        InstallRecordingServices(counts_);
        doc_ = new EditTestDocument;
        doc_->InitSelection();
        ResetUndoHead();
        ClearRestoredObjects();
        doc_->treeState = new CLevelTreeState;
        // A failed ASSERT ends SetUp here, but TearDown still runs with doc_ set and deletes the
        // tree state.
        ASSERT_TRUE(doc_->treeState->CreateRoot());
        // The root exists only after CreateRoot and is read from the global level state.
        root_ = gLevelState.root;
        SetCurrentGroup(root_);
    }

    void TearDown() override {
        // The undo stack is freed while the document and tree still exist, and the selection is
        // released before the tree is destroyed.
        FreeUndo();
        if (doc_) {
            doc_->ReleaseSelection();
            doc_->treeState->Destroy();
            delete doc_->treeState;
            delete doc_;
        }
        ClearObjectClipboard();
        ForgetSelectionLists();
        // Tests may restrict axes, so all three axes are freed again.
        gAxisFreedom[0] = gAxisFreedom[1] = gAxisFreedom[2] = 1;
        RemoveServices();
        // Settings and services are restored before the base class clears the level state.
        gSettings = settings_;
        LevelStateTest::TearDown();
    }

    // A box block lo..hi placed at position in the group (the root when none).
    CBlockObj* AddBox(const CVec3& lo, const CVec3& hi, const CVec3& position = CVec3(),
                      CGroupObj* group = nullptr) {
        CBlockObj* block = MakeBoxBlock(lo, hi);
        block->SetPosition(position, 0);
        CGroupObj* into = group ? group : root_;
        into->AppendChild(block);
        // The block is updated with its new parent's world matrix and then the parent's bounds are
        // refreshed; items are registered last, for the block's whole subtree.
        block->Update(into->worldMatrix, kRebuildEdges | kRebuildNormals);
        into->UpdateBounds();
        doc_->AddObjectTreeItems(block, into);
        return block;
    }

    CGroupObj* AddGroup(const CVec3& position, CGroupObj* group = nullptr) {
        auto* g = static_cast<CGroupObj*>(CLevelObj::Create(OBJ_GROUP));
        g->SetPosition(position, 0);
        CGroupObj* into = group ? group : root_;
        into->AppendChild(g);
        // Updated with no rebuild flags, and unlike AddBox the parent's bounds are not refreshed.
        g->Update(into->worldMatrix, 0);
        doc_->AddObjectTreeItems(g, into);
        return g;
    }

    // The level as the level writer writes it.
    std::string LevelText() {
        // Every call overwrites the same temp file; a failed write is reported but the file is
        // still read.
        const std::string path = temp_.file("level.lvx");
        EXPECT_TRUE(WriteLevelSource(path.c_str()));
        return testing_support::ReadText(path);
    }

    EditTestDocument* doc_ = nullptr;
    CGroupObj* root_ = nullptr;
    ServiceCounts counts_;
    testing_support::TempDir temp_;
    SettingsRecords settings_;
};

}  // namespace tree_edit_test
