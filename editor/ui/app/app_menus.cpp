/*
 * Builds the editor's menu models. MakeFrameMenu serves the frame while no document is open: File,
 * View with only Toolbars, and Help. MakeDocumentMenu adds Edit, Mode, Object and Texture, and its
 * File menu carries the document commands. Both File menus hold one Recent File placeholder
 * between separators, which FillRecentFileItems later replaces with one item per non-empty name.
 * The Object menu's Add popups and the Object Mode popup start with placeholder items that other
 * code replaces once a level is loaded. Most command ids are plain literals rather than constants
 * from app_commands.h.
 */
#include "editor/ui/app/app_menus.h"

#include "editor/document/ziv_doc.h"
#include "editor/ui/app/app_commands.h"

namespace {

using plat::MenuItem;
using plat::MenuModel;

// Text of the single recent-file placeholder. FileMenu uses it, and so does FillRecentFileItems
// when no name is left to show.
constexpr const char kRecentFileText[] = "Recent File";

// With document false this gives New, Open, the recent section and Exit. With true, Close through
// Preferences are inserted between Open and the recent section.
plat::MenuPtr FileMenu(bool document) {
    auto file = MenuModel::Create({
        MenuItem::Command("&New\tCtrl+N", kCmdFileNew),
        MenuItem::Command("&Open...\tCtrl+O", kCmdFileOpen),
    });
    if (document) {
        file->Append(MenuItem::Command("&Close", kCmdFileClose));
        file->Append(MenuItem::Command("&Save\tCtrl+S", kCmdFileSave));
        file->Append(MenuItem::Command("Save &As...", kCmdFileSaveAs));
        file->Append(MenuItem::Separator());
        file->Append(MenuItem::Command("&Map Properties", 32795));
        file->Append(MenuItem::Command("&Build LVC...", 32796));
        file->Append(MenuItem::Command("&Run Level...", 32797));
        file->Append(MenuItem::Command("Starter...", 32798));
        file->Append(MenuItem::Command("Resource...", 32799));
        file->Append(MenuItem::Command("Publish...", 32800));
        file->Append(MenuItem::Separator());
        // The literal 32888 here is the same value as kCmdPreferences.
        file->Append(MenuItem::Command("&Preferences", 32888));
    }
    file->Append(MenuItem::Separator());
    // Only the first recent id is placed here. FillRecentFileItems finds this item by its id range
    // and puts the recent-file items where it stands.
    file->Append(MenuItem::Command(kRecentFileText, kCmdFileMru1));
    file->Append(MenuItem::Separator());
    file->Append(MenuItem::Command("E&xit", kCmdAppExit));
    return file;
}

// Edit: the clipboard, the block operations and the object-mode filter,
// whose type items are appended once a level is loaded.
plat::MenuPtr EditMenu() {
    auto objectMode = MenuModel::Create({
        MenuItem::Command("&All Objects", kCmdObjectModeAll),
        MenuItem::Separator(),
    });
    return MenuModel::Create({
        MenuItem::Command("&Undo\tCtrl+Z", 57643),
        MenuItem::Separator(),
        MenuItem::Command("Cu&t\tCtrl+X", 57635),
        MenuItem::Command("&Copy\tCtrl+C", 57634),
        MenuItem::Command("&Paste\tCtrl+V", 57637),
        MenuItem::Command("Select &None", 33000),
        MenuItem::Command("&Delete", 32811),
        MenuItem::Command("D&uplicate", 32812),
        MenuItem::Separator(),
        MenuItem::Command("&Realign To Grid", 32813),
        MenuItem::Command("&Hollow Block", 32814),
        MenuItem::Command("CSG &Subtract", 32815),
        MenuItem::Separator(),
        MenuItem::Command("&Find Object", 32816),
        MenuItem::Popup("Object &Mode", objectMode),
    });
}

// Mode: the tool modes, as the Edit and View bars offer them.
plat::MenuPtr ModeMenu() {
    return MenuModel::Create({
        MenuItem::Command("Object &Select", 32817),
        MenuItem::Command("Object &Move", 32818),
        MenuItem::Command("Object &Rotate", 32819),
        MenuItem::Command("Object S&cale", 32820),
        MenuItem::Command("&Vertex Move", 32821),
        MenuItem::Command("&Edge Move", 32822),
        MenuItem::Command("&Face Move", 32823),
        MenuItem::Separator(),
        MenuItem::Command("Eye M&ove", 32824),
        MenuItem::Command("Eye Ro&tate", 32825),
        MenuItem::Command("Eye &Zoom", 32826),
        MenuItem::Command("&Walk-Thru", 32827),
    });
}

plat::MenuPtr TextureMenu() {
    return MenuModel::Create({
        MenuItem::Command("&Apply To Object", 32843),
        MenuItem::Command("Texture &Lock", 32846),
        MenuItem::Command("Texture &Bookmarks", 32848),
        MenuItem::Command("Texture &Manager...", 32851),
    });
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

// True for command items whose id lies from kCmdFileMru1 to kCmdFileMruLast inclusive, which is
// four ids.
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
    // Each of the seven popups gets its own one-item model, so no two popups share a model. All
    // seven placeholders carry the same id, 32942.
    for (const char* text : {"Add Primitive", "Add Prefab", "Add Sound", "Add Map entity", "Add Model",
                             "Add Terrain", "Add Sprite"})
        object->Append(MenuItem::Popup(text, MenuModel::Create({MenuItem::Command("empty", 32942)})));
    object->Append(MenuItem::Separator());
    object->Append(MenuItem::Command("Load Entity...", 32839));
    object->Append(MenuItem::Command("Load Sound...", 32840));
    object->Append(MenuItem::Command("Load Prefab...", 32841));
    object->Append(MenuItem::Command("Save Prefab...", 32842));
    object->Append(MenuItem::Separator());
    object->Append(MenuItem::Popup("Group", MenuModel::Create({MenuItem::Command("Add To", 32867),
                                                               MenuItem::Command("Finish", 32868),
                                                               MenuItem::Command("Ungroup", 32869)})));
    object->Append(MenuItem::Popup("Scope", MenuModel::Create({MenuItem::Command("Scope Up", 32870),
                                                               MenuItem::Command("Scope Down", 32871)})));
    return object;
}

}  // namespace

// The File menu here is built without document commands, and Help holds only About.
plat::MenuPtr MakeFrameMenu() {
    return MenuModel::Create({
        MenuItem::Popup("&File", FileMenu(false)),
        MenuItem::Popup("&View", MenuModel::Create({MenuItem::Popup("Toolbars", ToolbarsMenu())})),
        MenuItem::Popup("&Help", MenuModel::Create({MenuItem::Command("&About ZIV...", kCmdAppAbout)})),
    });
}

// View: the bars first, as in the frame's own menu; then the views, their
// drawing and their locks.
plat::MenuPtr ViewMenu() {
    auto addView = MenuModel::Create({
        MenuItem::Command("Top (XY)", 32876),
        MenuItem::Command("Back (XZ)", 32877),
        MenuItem::Command("Side (YZ)", 32878),
        MenuItem::Command("3D View", 32879),
    });
    // The two BYX items list 2D first, with the higher id 32971 belonging to the 3D item second.
    auto byx = MenuModel::Create({MenuItem::Command("2D View", 32972), MenuItem::Command("3D View", 32971)});
    return MenuModel::Create({
        MenuItem::Popup("Toolbars", ToolbarsMenu()),
        MenuItem::Separator(),
        MenuItem::Popup("Add View", addView),
        MenuItem::Command("Wire Frame", 32880),
        MenuItem::Command("Solid", 32881),
        MenuItem::Command("Textured", 32882),
        MenuItem::Separator(),
        MenuItem::Command("Goto Center", 32854),
        MenuItem::Command("Lock Views", 32855),
        MenuItem::Command("Lock 3D View", 32856),
        MenuItem::Command("Decrease View Depth", 32857),
        MenuItem::Command("Increase View Depth", 32858),
        MenuItem::Separator(),
        MenuItem::Command("Default Layout", kCmdDefaultLayout),
        MenuItem::Popup("BYX Properties", byx),
    });
}

plat::MenuPtr MakeDocumentMenu() {
    return MenuModel::Create({
        MenuItem::Popup("&File", FileMenu(true)),
        MenuItem::Popup("&Edit", EditMenu()),
        MenuItem::Popup("&Mode", ModeMenu()),
        MenuItem::Popup("&Object", ObjectMenu()),
        MenuItem::Popup("&Texture", TextureMenu()),
        MenuItem::Popup("&View", ViewMenu()),
        MenuItem::Popup("&Help", MenuModel::Create({
                                     MenuItem::Command("Tutorial", kCmdTutorial),
                                     MenuItem::Command("&About ZIV...", kCmdAppAbout),
                                 })),
    });
}

// Removes every recent item and inserts the new ones where the first removed item stood. Returns
// false, leaving the popup as it was, when it had no recent item. Example: [New, Open, Sep, Recent
// File, Sep, Exit] with names {"a", "", "c"} loses Recent File at index 3, then gets "a" with id
// 57616 at 3 and "c" with id 57618 at 4.
bool FillRecentFileItems(plat::MenuModel& popup, const std::vector<std::string>& names) {
    int at = -1;
    // i advances only when nothing was removed, because Remove shifts the next item down to index
    // i.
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
    // At most four slots are used, since slot stops at kCmdFileMruLast - kCmdFileMru1; any further
    // names are ignored.
    for (size_t slot = 0; slot < names.size() && slot <= kCmdFileMruLast - kCmdFileMru1; ++slot) {
        if (names[slot].empty()) continue;
        // An empty name skips its slot but keeps the id numbering. The id therefore follows the
        // name's slot, not the insertion count, so a chosen id still tells which name was picked.
        popup.Insert(at + inserted++, MenuItem::Command(names[slot], kCmdFileMru1 + unsigned(slot)));
    }
    // When names is empty or every name is empty, a disabled placeholder goes back in. It keeps id
    // kCmdFileMru1, so IsRecentItem finds it again on the next call and replaces it.
    if (inserted == 0) {
        MenuItem empty = MenuItem::Command(kRecentFileText, kCmdFileMru1);
        empty.enabled = false;
        popup.Insert(at, empty);
    }
    return true;
}
