/*
 * Implements the menu tree. Each MenuModel keeps its items in a vector, and popups are
 * shared_ptrs, so a single popup can hang in several places, even inside itself. The recursive
 * walks carry a depth and give up beyond kMaxDepth so that cycles end, while Clone remembers which
 * popups it has already copied so that a shared or cyclic popup maps to a single copy. Every
 * change to a menu's own items calls Touch to raise its revision, which a shown menu bar compares
 * to decide on a rebuild.
 */
#include "platform/ui/menu_model.h"

#include <cctype>

namespace plat {

namespace {

// A popup hanging inside itself would make every search endless; the
// searches stop at this depth.
constexpr int kMaxDepth = 64;

// Example: "Save &As" gives "Save As", "R&&D" gives "R&D", and a lone trailing "&" is dropped.
std::string WithoutMnemonics(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// Bytes are cast to unsigned char before tolower so that bytes above 127 do not reach it as
// negative values; an empty prefix matches any text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

MenuItemRef FindIn(MenuModel& menu, unsigned id, int depth) {
    // A popup that contains itself stops the search after 65 levels with an empty ref instead of
    // recursing without end.
    if (depth > kMaxDepth) return {};
    for (int i = 0; i < menu.Count(); ++i) {
        MenuItem& item = menu.Item(i);
        if (item.isCommand() && item.id == id) return MenuItemRef{&menu, i};
        if (item.popup) {
            MenuItemRef found = FindIn(*item.popup, id, depth + 1);
            if (found) return found;
        }
    }
    return {};
}

bool RemoveIn(MenuModel& menu, unsigned id, int depth) {
    if (depth > kMaxDepth) return false;
    for (int i = 0; i < menu.Count(); ++i) {
        const MenuItem& item = menu.Item(i);
        // Only the first match is removed; Remove touches the menu that held the item, which may
        // be a popup rather than the root.
        if (item.isCommand() && item.id == id) return menu.Remove(i);
        if (item.popup && RemoveIn(*item.popup, id, depth + 1)) return true;
    }
    return false;
}

}  // namespace

MenuItem MenuItem::Command(std::string text, unsigned id) {
    MenuItem item;
    item.text = std::move(text);
    item.id = id;
    return item;
}

MenuItem MenuItem::Popup(std::string text, MenuPtr popup) {
    MenuItem item;
    item.text = std::move(text);
    // A null popup is replaced by an empty model, so isPopup still holds for the item.
    item.popup = popup ? std::move(popup) : std::make_shared<MenuModel>();
    return item;
}

MenuItem MenuItem::Separator() {
    MenuItem item;
    item.separator = true;
    return item;
}

MenuItem& MenuItemRef::item() const {
    return menu->Item(index);
}

MenuModel::MenuModel(std::initializer_list<MenuItem> items) : items_(items) {}

MenuPtr MenuModel::Create(std::initializer_list<MenuItem> items) {
    return std::make_shared<MenuModel>(items);
}

const MenuItem& MenuModel::Item(int index) const {
    // at() throws std::out_of_range for a bad index instead of reading outside the vector.
    return items_.at(static_cast<size_t>(index));
}

MenuItem& MenuModel::Item(int index) {
    return items_.at(static_cast<size_t>(index));
}

MenuPtr MenuModel::GetSubMenu(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)].popup;
}

int MenuModel::FindById(unsigned id) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].isCommand() && items_[static_cast<size_t>(i)].id == id) return i;
    return -1;
}

MenuItemRef MenuModel::FindCommand(unsigned id) {
    return FindIn(*this, id, 0);
}

int MenuModel::FindPopup(const MenuModel* popup) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].popup.get() == popup) return i;
    return -1;
}

bool MenuModel::Contains(const MenuModel* popup) const {
    return Contains(popup, 0);
}

bool MenuModel::Contains(const MenuModel* popup, int depth) const {
    // Identity is checked before the depth limit, so a popup is still found at the deepest level
    // allowed.
    if (this == popup) return true;
    if (depth > kMaxDepth) return false;
    for (const MenuItem& item : items_)
        if (item.popup && item.popup->Contains(popup, depth + 1)) return true;
    return false;
}

int MenuModel::FindByTextPrefix(const std::string& prefix) const {
    // The prefix is stripped of "&" marks too: "&sa" matches "Save &As". Popup items match as
    // well; only separators are skipped.
    const std::string wanted = WithoutMnemonics(prefix);
    for (int i = 0; i < Count(); ++i)
        if (!items_[static_cast<size_t>(i)].separator &&
            StartsWithNoCase(WithoutMnemonics(items_[static_cast<size_t>(i)].text), wanted))
            return i;
    return -1;
}

bool MenuModel::Insert(int index, MenuItem item) {
    // -1 means append; Count() itself is also a valid position.
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return false;
    items_.insert(items_.begin() + index, std::move(item));
    Touch();
    return true;
}

void MenuModel::Append(MenuItem item) {
    items_.push_back(std::move(item));
    Touch();
}

bool MenuModel::Remove(int index) {
    if (index < 0 || index >= Count()) return false;
    items_.erase(items_.begin() + index);
    Touch();
    return true;
}

bool MenuModel::RemoveCommand(unsigned id) {
    return RemoveIn(*this, id, 0);
}

void MenuModel::Clear() {
    items_.clear();
    Touch();
}

bool MenuModel::Replace(int index, MenuItem item) {
    if (index < 0 || index >= Count()) return false;
    items_[static_cast<size_t>(index)] = std::move(item);
    Touch();
    return true;
}

bool MenuModel::EnableCommand(unsigned id, bool enable) {
    MenuItemRef found = FindCommand(id);
    if (!found) return false;
    found.item().enabled = enable;
    // The touch goes to the menu that holds the item, so the root's revision does not change when
    // the item sits in a popup.
    found.menu->Touch();
    return true;
}

bool MenuModel::CheckCommand(unsigned id, int check) {
    MenuItemRef found = FindCommand(id);
    if (!found) return false;
    found.item().checked = check;
    found.menu->Touch();
    return true;
}

bool MenuModel::SetCommandText(unsigned id, const std::string& text) {
    MenuItemRef found = FindCommand(id);
    if (!found) return false;
    found.item().text = text;
    found.menu->Touch();
    return true;
}

MenuPtr MenuModel::Clone() const {
    std::vector<std::pair<const MenuModel*, MenuPtr>> copies;
    return CloneWith(copies);
}

MenuPtr MenuModel::CloneWith(std::vector<std::pair<const MenuModel*, MenuPtr>>& copies) const {
    auto copy = std::make_shared<MenuModel>();
    // The copy is recorded before its items are copied, so a popup that contains itself finds its
    // own copy and the recursion stops.
    copies.emplace_back(this, copy);
    // The items first share the original popups; the loop then swaps each one for its copy.
    copy->items_ = items_;
    for (MenuItem& item : copy->items_) {
        if (!item.popup) continue;
        MenuPtr existing;
        for (const auto& [original, made] : copies)
            if (original == item.popup.get()) existing = made;
        item.popup = existing ? existing : item.popup->CloneWith(copies);
    }
    return copy;
}

}  // namespace plat
