#pragma once
// Pieces of the view window tests: the test program folder with the
// renderer plug-ins (BYXBase and the test plug-ins), a small level of boxes
// with a document, views opened offscreen the way a child frame opens them,
// message boxes recorded instead of shown, and a fixture that closes the
// views, releases the plug-ins and puts every global back after each test.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/settings/settings_store.h"
#include "editor/document/textures/view_palette.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/ui/views/plugin_files.h"
#include "editor/ui/views/renderer_plugins.h"
#include "editor/ui/views/renderer_startup.h"
#include "editor/ui/views/view_factory.h"
#include "editor/ui/views/view_services.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/snapping.h"
#include "level/objects/group_object.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"
#include "tests/level/block_test_shapes.h"
#include "tests/support/temp_dir.h"

namespace views_test {

inline std::string TestPluginFolder() {
    const char* build = std::getenv("ZIV_BUILD_DIR");
    return std::string(build ? build : ".") + "/test-plugins";
}

inline std::string PluginPath(const std::string& file) {
    return TestPluginFolder() + "/" + file;
}

// True while the library is loaded in the process (asked without loading it).
inline bool IsLoaded(const std::string& file) {
    void* handle = dlopen(PluginPath(file).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    dlclose(handle);
    return true;
}

inline void Pump() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Box {
    CVec3 lo, hi;
};

// The boxes of the small test level: apart from each other and from the
// origin, on both sides of every axis.
inline const std::vector<Box>& TestBoxes() {
    static const std::vector<Box> boxes = {
        {CVec3(-96, -64, -16), CVec3(-32, 0, 48)},
        {CVec3(16, 16, -48), CVec3(80, 48, 16)},
        {CVec3(-24, 40, 24), CVec3(24, 88, 72)},
    };
    return boxes;
}

class ViewWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        std::snprintf(theSettings.folders.programFolder, sizeof theSettings.folders.programFolder, "%s",
                      TestPluginFolder().c_str());
        EditorServices.MessageBoxText = [](const char* text) {
            Messages().push_back(text ? text : "");
            return 1;
        };
        InstallViewServices();
    }

    void TearDown() override {
        CloseViews();
        ReleaseRendererPlugins();
        level.reset();
        ResetAll();
    }

    static void ResetAll() {
        ResetViewTableForTests();
        ResetSettingsForTests();
        ViewDocumentHooks = ViewDocumentHookSet();
        ViewFrameHooks = ViewFrameHookSet();
        EditorServices = EditorServiceSet();
        EditServices = EditServiceSet();
        LevelFileServices = LevelFileServiceSet();
        gLevelState.root = nullptr;
        ResetLevelModelState();
        ResetViewInput(false);
        gAxisFreedom[0] = gAxisFreedom[1] = gAxisFreedom[2] = 1;
        gRendererProgramInstance = nullptr;
        Messages().clear();
    }

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

    // BYXBase for both kinds, as a start-up with the default settings loads it.
    void LoadDefaultPlugins() {
        ASSERT_EQ(LoadRendererPlugins(), 1) << (Messages().empty() ? "" : Messages()[0]);
    }

    // A document with the test boxes, drawing enabled.
    void MakeLevel() {
        level = std::make_unique<Level>();
        EnableViewRedraw();
    }

    // A view of the kind in the layout slot, shown at the size.
    CZIVViewWidget* OpenView(int32_t kind, int slot, int width = 320, int height = 240) {
        gSettings.viewState.pendingSlot = slot;
        CZIVViewWidget* view = CreateZivView(kind);
        views.push_back(view);
        view->resize(width, height);
        view->show();
        Pump();
        return view;
    }

    // Top, front, side and 3-D in the default layout's slots.
    void OpenFourViews(int width = 320, int height = 240) {
        OpenView(kViewTop, 0, width, height);
        OpenView(kViewFront, 1, width, height);
        OpenView(kViewSide, 2, width, height);
        OpenView(kView3D, 3, width, height);
    }

    void CloseView(CZIVViewWidget* view) {
        std::erase(views, view);
        delete view;
    }

    void CloseViews() {
        while (!views.empty()) CloseView(views.back());
    }

    struct Level {
        CLevelDocument document;
        CGroupObj* root = nullptr;
        std::vector<CLevelObj*> blocks;
        Level() {
            root = new CGroupObj;
            root->type = OBJ_ROOT;
            for (const Box& box : TestBoxes()) {
                blocks.push_back(MakeBoxBlock(box.lo, box.hi));
                root->AppendChild(blocks.back());
            }
            root->Refresh(-1);
            SetLevelRoot(root);
        }
        ~Level() {
            gLevelState.root = nullptr;
            ResetLevelModelState();
            delete root;
        }
    };

    std::vector<CZIVViewWidget*> views;
    std::unique_ptr<Level> level;
};

}  // namespace views_test
