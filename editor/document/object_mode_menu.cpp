/*
 * Fills the "Object Mode" submenus of the document templates' menus with one command per
 * level-object type. The top-level popups are searched for a submenu item whose text, with its '&'
 * mnemonics removed, matches "Object Mode" in any case. Only such a submenu of exactly two items
 * gets the type names appended.
 */
#include "editor/document/object_mode_menu.h"

#include <strings.h>

#include <string>

#include "editor/document/app_hooks.h"
#include "level/objects/level_object.h"

namespace {

std::string WithoutMnemonic(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return out;
}

int FillTypeItems(plat::MenuModel& submenu) {
    int added = 0;
    // Type index 1 gets id 32976. The loop ends at the first index without a name, or once the id
    // would pass 32994, so index 19 is the last one tried.
    for (int i = 1;; ++i) {
        uint32_t code = 0;
        const char* name = CLevelObj::TypeNameByIndex(i, &code);
        const unsigned id = kCmdObjectModeBase + unsigned(i);
        if (!name || id > kCmdObjectModeLast) break;
        // Mesh is skipped, but its index still uses up its id, so every later id stays tied to its
        // type index.
        if (code == OBJ_MESH) continue;
        submenu.Append(plat::MenuItem::Command(name, id));
        ++added;
    }
    return added;
}

}  // namespace

int FillObjectModeMenu(plat::MenuModel& menu) {
    int added = 0;
    for (int top = 0; top < menu.Count(); ++top) {
        const plat::MenuPtr popup = menu.GetSubMenu(top);
        if (!popup) continue;
        for (int i = 0; i < popup->Count(); ++i) {
            const plat::MenuItem& item = popup->Item(i);
            if (!item.isPopup() || strcasecmp(WithoutMnemonic(item.text).c_str(), "Object Mode") != 0)
                continue;
            if (item.popup->Count() == 2) added += FillTypeItems(*item.popup);
        }
    }
    return added;
}

void BuildObjectModeMenu() {
    for (int kind : {1, 2, 4, 8})
        if (const plat::MenuPtr menu = GetTemplateMenu(kind)) FillObjectModeMenu(*menu);
}
