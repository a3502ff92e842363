#include "editor/ui/app/app_menus.h"

#include "editor/document/ziv_doc.h"
#include "editor/ui/app/app_commands.h"

namespace {

using plat::MenuItem;
using plat::MenuModel;

constexpr const char kRecentFileText[] = "Recent File";

plat::MenuPtr FileMenu(bool document) {
    auto file = MenuModel::Create({
        MenuItem::Command("&New\tCtrl+N", kCmdFileNew),
        MenuItem::Command("&Open...\tCtrl+O", kCmdFileOpen),
    });
    if (document) {
        file->Append(MenuItem::Command("&Close", kCmdFileClose));
        file->Append(MenuItem::Command("&Save\tCtrl+S", kCmdFileSave));
        file->Append(MenuItem::Command("Save &As...", kCmdFileSaveAs));
    }
    file->Append(MenuItem::Separator());
    file->Append(MenuItem::Command(kRecentFileText, kCmdFileMru1));
    file->Append(MenuItem::Separator());
    file->Append(MenuItem::Command("E&xit", kCmdAppExit));
    return file;
}

// View > Toolbars: the frame's bars, checked while shown.
plat::MenuPtr ToolbarsMenu() {
    return MenuModel::Create({
        MenuItem::Command("Project", 32949),
        MenuItem::Command("File", 32950),
        MenuItem::Command("Edit", 32951),
        MenuItem::Command("View", 32952),
    });
}

bool IsRecentItem(const MenuItem& item) {
    return item.isCommand() && item.id >= kCmdFileMru1 && item.id <= kCmdFileMruLast;
}

// Object: the Add items; the Add popups show "empty" until a level is loaded
// and they are attached.
plat::MenuPtr ObjectMenu() {
    auto cubes = MenuModel::Create({MenuItem::Command("Small", 32872), MenuItem::Command("Medium", 32873),
                                    MenuItem::Command("Large", 32874)});
    auto hollow = MenuModel::Create({MenuItem::Command("Small", 32937), MenuItem::Command("Medium", 32938),
                                     MenuItem::Command("Large", 32939)});
    auto object = MenuModel::Create({
        MenuItem::Popup("Add Cube", cubes),
        MenuItem::Popup("Add Hollow Cube", hollow),
        MenuItem::Command("Add Light", 32833),
        MenuItem::Command("Add Position", 32835),
        MenuItem::Command("Add Path", 32875),
    });
    for (const char* text : {"Add Primitive", "Add Prefab", "Add Sound", "Add Map entity", "Add Model",
                             "Add Terrain", "Add Sprite"})
        object->Append(MenuItem::Popup(text, MenuModel::Create({MenuItem::Command("empty", 32942)})));
    object->Append(MenuItem::Separator());
    object->Append(MenuItem::Command("Load Prefab...", 32841));
    return object;
}

}  // namespace

plat::MenuPtr MakeFrameMenu() {
    return MenuModel::Create({
        MenuItem::Popup("&File", FileMenu(false)),
        MenuItem::Popup("&View", MenuModel::Create({MenuItem::Popup("Toolbars", ToolbarsMenu())})),
        MenuItem::Popup("&Help", MenuModel::Create({MenuItem::Command("&About ZIV...", kCmdAppAbout)})),
    });
}

plat::MenuPtr MakeDocumentMenu() {
    auto objectMode = MenuModel::Create({
        MenuItem::Command("&All Objects", kCmdObjectModeAll),
        MenuItem::Separator(),
    });
    return MenuModel::Create({
        MenuItem::Popup("&File", FileMenu(true)),
        MenuItem::Popup("&Edit", MenuModel::Create({MenuItem::Popup("Object Mode", objectMode)})),
        MenuItem::Popup("&Object", ObjectMenu()),
        MenuItem::Popup("&View", MenuModel::Create({
                                     MenuItem::Popup("Toolbars", ToolbarsMenu()),
                                     MenuItem::Command("Default Layout", kCmdDefaultLayout),
                                 })),
        MenuItem::Popup("&Help", MenuModel::Create({
                                     MenuItem::Command("Tutorial", kCmdTutorial),
                                     MenuItem::Command("&About ZIV...", kCmdAppAbout),
                                 })),
    });
}

bool FillRecentFileItems(plat::MenuModel& popup, const std::vector<std::string>& names) {
    int at = -1;
    for (int i = 0; i < popup.Count();) {
        if (IsRecentItem(popup.Item(i))) {
            if (at < 0) at = i;
            popup.Remove(i);
        } else {
            ++i;
        }
    }
    if (at < 0) return false;
    int inserted = 0;
    for (size_t slot = 0; slot < names.size() && slot <= kCmdFileMruLast - kCmdFileMru1; ++slot) {
        if (names[slot].empty()) continue;
        popup.Insert(at + inserted++, MenuItem::Command(names[slot], kCmdFileMru1 + unsigned(slot)));
    }
    if (inserted == 0) {
        MenuItem empty = MenuItem::Command(kRecentFileText, kCmdFileMru1);
        empty.enabled = false;
        popup.Insert(at, empty);
    }
    return true;
}
