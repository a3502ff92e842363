#pragma once
// Menus as data: a tree of items (text, command id, popup, state) that the
// program's code builds, edits and inspects, and that menu_bridge.h and
// popup_menu.h show. A popup is shared by pointer, so one popup can hang in
// several menus and stays the same object wherever it is found. Qt-free.
//
// Texts are bytes in the ANSI code page as the rest of the editor keeps
// them; "&" marks the mnemonic and the text after a tab is the key text.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class MenuModel;
using MenuPtr = std::shared_ptr<MenuModel>;

struct MenuItem {
    std::string text;
    unsigned id = 0;  // command id; 0 for separators and popups (Add popups use 0 as an item id too)
    MenuPtr popup;    // set for a popup item
    bool separator = false;
    bool enabled = true;
    int checked = 0;  // 0, 1, or 2 (indeterminate)

    static MenuItem Command(std::string text, unsigned id);
    static MenuItem Popup(std::string text, MenuPtr popup);
    static MenuItem Separator();

    bool isPopup() const { return popup != nullptr; }
    bool isCommand() const { return !separator && !popup; }
};

// Where an item was found: its menu and its position there.
struct MenuItemRef {
    MenuModel* menu = nullptr;
    int index = -1;

    explicit operator bool() const { return menu != nullptr; }
    MenuItem& item() const;
};

class MenuModel {
public:
    MenuModel() = default;
    MenuModel(std::initializer_list<MenuItem> items);

    static MenuPtr Create(std::initializer_list<MenuItem> items = {});

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // Items by position; the index must be valid (0 .. Count()-1).
    const MenuItem& Item(int index) const;
    MenuItem& Item(int index);
    const std::vector<MenuItem>& Items() const { return items_; }

    // The popup at the position, or null when the index is out of range or
    // the item is no popup.
    MenuPtr GetSubMenu(int index) const;

    // Position of the command item with the id in this menu only; -1 when none.
    int FindById(unsigned id) const;
    // The command item with the id here or in any popup below, depth first
    // in item order. A popup hanging several times is searched each time.
    MenuItemRef FindCommand(unsigned id);
    // Position of the first popup item whose popup is this object; -1 when none.
    int FindPopup(const MenuModel* popup) const;
    // True when popup is this menu or hangs anywhere below it.
    bool Contains(const MenuModel* popup) const;
    // Position of the first item whose text starts with prefix, compared
    // without regard to case and ignoring "&" marks; -1 when none.
    int FindByTextPrefix(const std::string& prefix) const;

    // Inserts before index (at the end when index is -1 or Count()).
    // False, and nothing inserted, for any other index out of range.
    bool Insert(int index, MenuItem item);
    void Append(MenuItem item);
    // False when the index is out of range.
    bool Remove(int index);
    // Removes the command item with the id from this menu or any popup
    // below (the first found); false when none.
    bool RemoveCommand(unsigned id);
    void Clear();
    bool Replace(int index, MenuItem item);

    // State of the command item with the id, searched as FindCommand; false
    // when there is none.
    bool EnableCommand(unsigned id, bool enable);
    bool CheckCommand(unsigned id, int check);
    bool SetCommandText(unsigned id, const std::string& text);

    // A deep copy: popups are copied too (once each: a popup hanging twice
    // is one popup again in the copy).
    MenuPtr Clone() const;

    // Goes up with every change of this menu's own items (not of popups
    // below), so that a shown menu can tell that it must be built again.
    unsigned long Revision() const { return revision_; }
    void Touch() { ++revision_; }

private:
    MenuPtr CloneWith(std::vector<std::pair<const MenuModel*, MenuPtr>>& copies) const;
    bool Contains(const MenuModel* popup, int depth) const;

    std::vector<MenuItem> items_;
    unsigned long revision_ = 0;
};

// What the window that owns a menu sees of it while it is open: the
// framework's WM_INITMENUPOPUP, WM_MENUSELECT and WM_COMMAND. Every member
// may be empty.
struct MenuHooks {
    // A popup is about to open (its items may be changed here). Returns false
    // to keep items that no command target handles enabled in this popup;
    // true for the usual rule that disables them.
    std::function<bool(const MenuPtr& popup)> initPopup;
    // The user moved onto an item: its menu, its position, its command id.
    std::function<void(const MenuPtr& menu, int index, unsigned id)> menuSelect;
    // A command was chosen; returns the id to send instead (the id itself
    // to send it unchanged).
    std::function<unsigned(unsigned id)> translateCommand;
};

}  // namespace plat
