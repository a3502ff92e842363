#pragma once
// The Add popups of the Object menu and the view context menus: primitives
// from ziv.prm, prefabs from the prefabs folder, and sounds, compiled
// levels, models, terrains and sprites from the project's archives. A popup
// is filled with the files when it opens (sub-popups for sub-folders); only
// one is filled at a time, the others show "empty". While a popup is filled
// its items carry their index as command id; the frame turns the chosen
// index back into the popup's base command, whose handler asks
// OnAddMenuEntry for the file.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/menu_model.h"

inline constexpr int kAddMenuCount = 7;
inline constexpr unsigned kCmdAddMenuEmpty = 32942;  // the "empty" item, no handler
inline constexpr const char kPrimitiveListFile[] = "ziv.prm";

// The popup texts (the placeholders' texts in the menus) and base commands,
// in popup order.
const char* AddMenuText(int popup);
unsigned AddMenuBaseCommand(int popup);

// The seven popups, made at start-up, each showing "empty".
void CreateAddMenus();
const plat::MenuPtr& GetAddMenu(int popup);

// Every popup back to "empty" and the state cleared (a document's
// construction); every popup emptied, the state, paths and sub-popups
// cleared (its destruction).
void ResetAddMenus();
void ClearAddMenus();

// In every menu given (a menu bar or a context-menu resource), each item of
// its popups whose text starts with a popup text (without case) becomes that
// dynamic popup, with its text unchanged. Returns how many were attached.
int AttachAddMenus(const std::vector<plat::MenuPtr>& menus);

// The filled popup or one of its sub-popups.
bool IsAddMenu(const plat::MenuModel* popup);
// Fills an Add popup that opens (see the header comment); false for any
// other popup. True while a popup is remembered as filled.
bool BuildAddMenu(const plat::MenuPtr& popup);
// The highlighted item of the filled popup (or of a sub-popup): its index
// becomes the chosen one when it is below the count.
void SelectAddMenuItem(const plat::MenuModel* menu, unsigned id);
// A chosen command id equal to the chosen index becomes the base command;
// any other id comes back unchanged.
unsigned TranslateAddMenuCommand(unsigned id);
// The chosen entry of the popup of the base command: its path and the list
// file ("ziv.prm" for primitives, else ""); the choice is used up.
bool OnAddMenuEntry(unsigned baseCommand, std::string& path, std::string& listFile);

// What the filled popup holds, for the frame and the tests.
struct AddMenuState {
    plat::MenuPtr filled;
    unsigned baseCommand = 0;
    int count = 0;
    int chosen = -1;
    std::vector<std::string> paths;  // by item index
    std::string listFile;
    std::vector<plat::MenuPtr> subPopups;
};
const AddMenuState& GetAddMenuState();

// A source's files of the patterns ("*.lvx *.qle") as item names (the path
// without the source's folder, lower case) and full paths; the open level's
// own source and compiled level are left out. 0 without an open level.
int CollectResourceNames(int sourceKind, const char* patterns, bool subFolders,
                         std::vector<std::string>& names, std::vector<std::string>& paths);

// Items for the names (folders separated by '\' or '/'), numbered from
// firstIndex, with a sub-popup per folder; paths receives each item's path
// in index order. Returns the number of items made.
int FillMenuTree(plat::MenuModel& popup, std::vector<std::pair<std::string, std::string>> entries,
                 int firstIndex, std::vector<plat::MenuPtr>& subPopups, std::vector<std::string>& paths);

// The menu as indented text: "text [id]" per item, popups followed by their
// items one tab further in.
std::string DumpMenuTree(const plat::MenuModel& menu, int depth = 0);
