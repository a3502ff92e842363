#pragma once
// Shows menu models as Qt menus. A menu bar binding builds the window's
// menu bar from a model; every popup is filled again from its model each
// time it opens, after the owner's init and the command update pass
// (popup_menu.h's InitMenuPopup), so a popup changed between two openings
// shows its new items. Moving onto an item and choosing one reach the
// owner's hooks; chosen commands are sent through the route.
#include <memory>

#include "platform/ui/command_target.h"
#include "platform/ui/menu_model.h"

class QAction;
class QMenu;
class QMenuBar;

namespace plat {

// What the shown menus share: where commands go and the owner's hooks.
struct MenuContext {
    CommandTarget* route = nullptr;
    MenuHooks hooks;
    // Chosen items send their command at once (menu bars); popups run by
    // TrackPopupMenu send it after the menu closed instead.
    bool sendOnTrigger = true;
};

// Fills menu from model each time it opens (and once now, without the
// update pass). Sub-popups become sub-menus that do the same.
void BindMenu(QMenu* menu, const MenuPtr& model, const std::shared_ptr<MenuContext>& context);

// The command id of an action made from a command item; -1 for any other
// action (popup items, separators, foreign actions).
int MenuActionId(const QAction* action);

class MenuBarBinding {
public:
    MenuBarBinding(QMenuBar* bar, CommandTarget* route, MenuHooks hooks = {});
    ~MenuBarBinding();
    MenuBarBinding(const MenuBarBinding&) = delete;
    MenuBarBinding& operator=(const MenuBarBinding&) = delete;

    // Shows another menu in the bar (null: an empty bar).
    void SetMenu(MenuPtr model);
    const MenuPtr& Menu() const { return model_; }
    void SetRoute(CommandTarget* route);
    void SetHooks(MenuHooks hooks);

    // Builds the bar again when the model's own items changed since it was
    // built (the framework's DrawMenuBar).
    void Refresh();

    QMenuBar* bar() const { return bar_; }

private:
    void Rebuild();

    QMenuBar* bar_;
    std::shared_ptr<MenuContext> context_;
    MenuPtr model_;
    unsigned long builtRevision_ = 0;
};

}  // namespace plat
