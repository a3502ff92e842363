/*
 * Keeps one popup menu for each Add command and fills one of them on demand with the files it can
 * add, arranged by folder into nested submenus. Only one popup is filled at a time. gState holds
 * that popup, its base command, its item count, the path of each item, the list file and the
 * submenus made for it. Filling a different popup first empties the previous one back to a single
 * "empty" item. Each item's id is its index into the paths. SelectAddMenuItem marks the chosen
 * index, TranslateAddMenuCommand turns that id into the base command, and OnAddMenuEntry hands out
 * the path once.
 */
#include "editor/document/resources/add_menus.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

#include "editor/document/resources/primitive_list.h"
#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_kinds.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/ziv_doc.h"

namespace {

using plat::MenuItem;
using plat::MenuModel;
using plat::MenuPtr;

// A row with sourceKind 0 takes its names from the primitive list file and does not use
// resourceKind, which is -1 there.
struct AddMenuRow {
    const char* text;
    unsigned baseCommand;
    int sourceKind;  // 0: the primitives list
    int resourceKind;
    bool subFolders;
};

// Indexed by popup number. AttachAddMenus matches menu item texts against these texts as a
// case-insensitive prefix.
constexpr AddMenuRow kRows[kAddMenuCount] = {
    {"Add Primitive", 32830, 0, -1, false},
    {"Add Prefab", 32832, kSourcePrefabs, kResourceWorld, true},
    {"Add Sound", 32834, kSourceProjectArchives, kResourceSound, false},
    {"Add Map entity", 32836, kSourceProjectArchives, kResourceCompiledLevel, false},
    {"Add Model", 32837, kSourceProjectArchives, kResourceModel, false},
    {"Add Terrain", 32925, kSourceProjectArchives, kResourceTerrain, false},
    {"Add Sprite", 32838, kSourceProjectArchives, kResourcePicture, false},
};

// Created by CreateAddMenus or on first use by GetAddMenu. Resets keep the popup objects and
// change only their items.
std::array<MenuPtr, kAddMenuCount> gPopups;
AddMenuState gState;

void ShowEmpty(MenuModel& popup) {
    popup.Clear();
    popup.Append(MenuItem::Command("empty", kCmdAddMenuEmpty));
}

void ClearState() {
    gState.filled.reset();
    gState.baseCommand = 0;
    gState.count = 0;
    gState.chosen = -1;
    gState.paths.clear();
    gState.listFile.clear();
    gState.subPopups.clear();
}

// Gives -1 for a popup that is not one of gPopups.
int PopupIndex(const MenuModel* popup) {
    for (int i = 0; i < kAddMenuCount; ++i)
        if (gPopups[size_t(i)] && gPopups[size_t(i)].get() == popup) return i;
    return -1;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const char* AddMenuText(int popup) {
    return popup >= 0 && popup < kAddMenuCount ? kRows[popup].text : nullptr;
}

unsigned AddMenuBaseCommand(int popup) {
    return popup >= 0 && popup < kAddMenuCount ? kRows[popup].baseCommand : 0;
}

void CreateAddMenus() {
    for (MenuPtr& popup : gPopups) {
        // Existing popups are reused and emptied, so items already pointing at them keep showing
        // the same popup.
        if (!popup) popup = MenuModel::Create();
        ShowEmpty(*popup);
    }
    ClearState();
}

const MenuPtr& GetAddMenu(int popup) {
    static const MenuPtr none;
    if (popup < 0 || popup >= kAddMenuCount) return none;
    // Asking for any popup before they exist creates all of them.
    if (!gPopups[size_t(popup)]) CreateAddMenus();
    return gPopups[size_t(popup)];
}

void ResetAddMenus() {
    for (MenuPtr& popup : gPopups)
        if (popup) ShowEmpty(*popup);
    ClearState();
}

// Unlike ResetAddMenus, this leaves the popups with no items at all, not even "empty".
void ClearAddMenus() {
    for (MenuPtr& popup : gPopups)
        if (popup) popup->Clear();
    ClearState();
}

// Searches two levels down: the items of each menu's submenus. An item whose text begins with a
// row's text, ignoring case, is replaced by a popup item that keeps its text. For example, "Add
// Model..." takes popup 4. Only the first matching row is used for each item.
int AttachAddMenus(const std::vector<MenuPtr>& menus) {
    int attached = 0;
    for (const MenuPtr& menu : menus) {
        if (!menu) continue;
        for (int i = 0; i < menu->Count(); ++i) {
            const MenuPtr sub = menu->GetSubMenu(i);
            if (!sub) continue;
            for (int j = 0; j < sub->Count(); ++j) {
                const std::string& text = sub->Item(j).text;
                for (int p = 0; p < kAddMenuCount; ++p) {
                    const size_t length = std::strlen(kRows[p].text);
                    // The length test comes first, so strncasecmp never compares past the end of a
                    // shorter item text.
                    if (text.size() < length || strncasecmp(text.c_str(), kRows[p].text, length) != 0)
                        continue;
                    sub->Replace(j, MenuItem::Popup(text, GetAddMenu(p)));
                    ++attached;
                    break;
                }
            }
        }
    }
    return attached;
}

// True for the filled popup and for any submenu made while filling it. False while nothing is
// filled.
bool IsAddMenu(const MenuModel* popup) {
    if (!popup || !gState.filled) return false;
    if (gState.filled.get() == popup) return true;
    return std::any_of(gState.subPopups.begin(), gState.subPopups.end(),
                       [popup](const MenuPtr& sub) { return sub.get() == popup; });
}

bool BuildAddMenu(const MenuPtr& popup) {
    if (!popup) return false;
    // A popup that is already filled is not rebuilt, so opening it again keeps its item ids and
    // the chosen index.
    if (IsAddMenu(popup.get())) return true;
    const int index = PopupIndex(popup.get());
    if (index < 0) return false;
    // The previously filled popup shows "empty" again before its state is cleared.
    if (gState.filled) ShowEmpty(*gState.filled);
    ClearState();

    const AddMenuRow& row = kRows[index];
    std::vector<std::string> names, paths;
    std::string listFile;
    if (row.sourceKind == 0) {
        ReadPrimitiveNames(kPrimitiveListFile, names, paths);
        listFile = kPrimitiveListFile;
    } else {
        const ResourceKindRow* kind = FindResourceKind(row.resourceKind);
        if (kind) CollectResourceNames(row.sourceKind, kind->patterns, row.subFolders, names, paths);
    }
    // No names found leaves the popup showing "empty", and nothing counts as filled.
    if (names.empty()) {
        ShowEmpty(*popup);
        return false;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < names.size(); ++i) entries.emplace_back(names[i], paths[i]);
    popup->Clear();
    std::vector<MenuPtr> subPopups;
    std::vector<std::string> itemPaths;
    const int count = FillMenuTree(*popup, std::move(entries), 0, subPopups, itemPaths);
    // If any name was dropped while building the tree, for example one ending in a separator, the
    // whole popup falls back to "empty". This keeps item ids in line with the paths.
    if (count != int(names.size())) {
        ShowEmpty(*popup);
        return false;
    }
    gState.filled = popup;
    gState.baseCommand = row.baseCommand;
    gState.count = count;
    gState.paths = std::move(itemPaths);
    gState.listFile = listFile;
    gState.subPopups = std::move(subPopups);
    return true;
}

void SelectAddMenuItem(const MenuModel* menu, unsigned id) {
    // Ids at or beyond the item count are ignored, and so is any menu other than the filled one or
    // its submenus.
    if (IsAddMenu(menu) && id < unsigned(gState.count)) gState.chosen = int(id);
}

unsigned TranslateAddMenuCommand(unsigned id) {
    // Only the chosen id maps to the base command. Every other id passes through unchanged, even
    // one that equals an item index.
    if (gState.filled && gState.chosen >= 0 && id == unsigned(gState.chosen)) return gState.baseCommand;
    return id;
}

// Uses up the choice by setting it back to -1, so a second call for the same command returns
// false.
bool OnAddMenuEntry(unsigned baseCommand, std::string& path, std::string& listFile) {
    if (!gState.filled || gState.baseCommand != baseCommand) return false;
    if (gState.chosen < 0 || gState.chosen >= gState.count || gState.paths.size() != size_t(gState.count))
        return false;
    path = gState.paths[size_t(gState.chosen)];
    listFile = gState.listFile;
    gState.chosen = -1;
    return true;
}

const AddMenuState& GetAddMenuState() {
    return gState;
}

int CollectResourceNames(int sourceKind, const char* patterns, bool subFolders,
                         std::vector<std::string>& names, std::vector<std::string>& paths) {
    CZIVDoc* doc = ZivDocument();
    // No document, no level path or no patterns gives 0 names.
    if (!doc || !doc->GetLevelPath() || !patterns) return 0;
    CFolderSource* source = FindResourceSource(sourceKind);
    if (!source) return 0;
    fname_t level(doc->GetLevelPath()->GetFullPath());
    const std::string base = level.GetBaseName() ? level.GetBaseName() : "";

    ResourceEntryArray entries;
    // Each dot in patterns starts one wildcard with an extension of at most three characters,
    // ending at a blank or a dot. For example, "*.bmp *.pcx" gives "*.bmp" and then "*.pcx".
    for (const char* dot = std::strchr(patterns, '.'); dot; dot = std::strchr(dot + 1, '.')) {
        std::string pattern = "*.";
        for (const char* p = dot + 1; *p && *p != ' ' && *p != '.' && pattern.size() < 5; ++p) pattern += *p;
        source->Enumerate(pattern.c_str(), entries, subFolders);
    }
    // Names are lower-cased and made relative to the source folder. The prefix gets a trailing '/'
    // so that each name starts after the separator.
    std::string prefix = Lower(source->GetPath() ? source->GetPath() : "");
    if (!prefix.empty() && !IsSeparator(prefix.back())) prefix += '/';
    const std::string ownSource = Lower(base + ".lvx"), ownCompiled = Lower(base + ".lvc");
    const size_t before = names.size();
    for (const auto& entry : entries) {
        const std::string file = Lower(entry->GetFileName() ? entry->GetFileName() : "");
        // The level's own .lvx and .lvc files are never offered; the comparison ignores case.
        if (!base.empty() && (file == ownSource || file == ownCompiled)) continue;
        const std::string path = entry->GetFullPath() ? entry->GetFullPath() : "";
        const std::string lower = Lower(path);
        std::string name = lower;
        if (!prefix.empty() && lower.compare(0, prefix.size(), prefix) == 0)
            name = lower.substr(prefix.size());
        names.push_back(name);
        // The file keeps its own spelling: folders on disk tell case apart.
        paths.push_back(path);
    }
    // Counts only the names this call added; names already in the vectors stay.
    return int(names.size() - before);
}

// Each pass adds the plain names as commands numbered from next. It then takes the first folder
// name met and gathers every entry in that folder into a group, which becomes a submenu filled
// recursively with ids that continue on. Entries in other folders wait for the next pass. Example:
// "a.wav", "x/b.wav", "y/c.wav" give a.wav id 0 and submenu x with b.wav id 1 in the first pass,
// then submenu y with c.wav id 2 in the second.
int FillMenuTree(MenuModel& popup, std::vector<std::pair<std::string, std::string>> entries, int firstIndex,
                 std::vector<MenuPtr>& subPopups, std::vector<std::string>& paths) {
    int next = firstIndex;
    while (!entries.empty()) {
        std::string prefix;
        std::vector<std::pair<std::string, std::string>> group, stay;
        for (auto& entry : entries) {
            const size_t slash = entry.first.find_first_of("\\/");
            if (slash == std::string::npos) {
                popup.Append(MenuItem::Command(entry.first, unsigned(next++)));
                paths.push_back(entry.second);
                continue;
            }
            // The prefix includes the separator, so "x/b.wav" gives "x/".
            if (prefix.empty()) prefix = entry.first.substr(0, slash + 1);
            // Matches the folder name and then either separator in the same place, so "x\b" joins
            // the "x/" group.
            const bool inFolder =
                entry.first.size() >= prefix.size() &&
                entry.first.compare(0, prefix.size() - 1, prefix, 0, prefix.size() - 1) == 0 &&
                IsSeparator(entry.first[prefix.size() - 1]);
            if (!inFolder) {
                stay.push_back(std::move(entry));
                continue;
            }
            std::string rest = entry.first.substr(prefix.size());
            // When the prefix is only a separator, because the name begins with one, the separator
            // is stripped and the entry waits for the next pass. This avoids a submenu with an
            // empty title.
            if (prefix.size() > 1) {
                // A name that ends right after its folder has nothing left and is dropped.
                // BuildAddMenu's count then falls short.
                if (!rest.empty()) group.emplace_back(std::move(rest), std::move(entry.second));
            } else {
                entry.first = std::move(rest);
                stay.push_back(std::move(entry));
            }
        }
        entries = std::move(stay);
        if (!group.empty()) {
            MenuPtr sub = MenuModel::Create();
            const int made = FillMenuTree(*sub, std::move(group), next, subPopups, paths);
            // A submenu that got no items is not added.
            if (made > 0) {
                next += made;
                popup.Append(MenuItem::Popup(prefix.substr(0, prefix.size() - 1), sub));
                subPopups.push_back(sub);
            }
        }
    }
    return next - firstIndex;
}

// Writes one line per item, indented by one tab per depth. Separators appear as "----". Popups
// appear as their text followed by " >", with their items one level deeper. Commands appear as
// their text followed by their id in brackets.
std::string DumpMenuTree(const MenuModel& menu, int depth) {
    std::string out;
    for (const MenuItem& item : menu.Items()) {
        out.append(size_t(depth), '\t');
        if (item.separator) {
            out += "----\n";
        } else if (item.isPopup()) {
            out += item.text + " >\n";
            out += DumpMenuTree(*item.popup, depth + 1);
        } else {
            out += item.text + " [" + std::to_string(item.id) + "]\n";
        }
    }
    return out;
}
