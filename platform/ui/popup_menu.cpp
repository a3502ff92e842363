#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <cstdio>
#include <utility>

#include "platform/ui/menu_bridge.h"

namespace plat {

namespace {

PopupMenuAnswerer& CurrentAnswerer() {
    static PopupMenuAnswerer answerer;
    return answerer;
}

bool Offscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

bool WasOpened(const PopupMenuRequest& request, const MenuPtr& popup) {
    for (const MenuPtr& opened : request.Opened()) {
        if (opened == popup) return true;
    }
    return false;
}

// Finds the command item with the id below menu the way a user looks for it: moving onto each
// sub-popup in item order opens it, so an owner that fills its popup as it opens has done so
// before the items are looked at. Greyed popups cannot be opened; popups already open stay as
// they are. Depth first; the depth bound stops a popup that hangs below itself.
MenuPtr Reach(const PopupMenuRequest& request, const MenuPtr& menu, unsigned id, int depth, int* index) {
    if (!menu || depth > 64) return nullptr;
    for (int i = 0; i < menu->Count(); ++i) {
        MenuPtr sub = menu->GetSubMenu(i);
        if (!sub || !menu->Item(i).enabled) continue;
        if (!WasOpened(request, sub)) sub = request.OpenSubMenu(menu, i);
        if (!sub) continue;
        *index = sub->FindById(id);
        if (*index >= 0) return sub;
        if (MenuPtr found = Reach(request, sub, id, depth + 1, index)) return found;
    }
    return nullptr;
}

}  // namespace

void InitMenuPopup(const MenuPtr& popup, CommandTarget* route, const MenuHooks& hooks) {
    if (!popup) return;
    bool disableIfNoHandler = true;
    if (hooks.initPopup) disableIfNoHandler = hooks.initPopup(popup);
    for (int i = 0; i < popup->Count(); ++i) {
        MenuItem& item = popup->Item(i);
        if (!item.isCommand()) continue;
        CmdUI ui(item.id, true);
        ui.SetInitialState(item.enabled, item.checked, item.text);
        ui.DoUpdate(route, disableIfNoHandler);
        item.enabled = ui.enabled();
        item.checked = ui.checked();
        if (ui.textChanged()) item.text = ui.Text();
    }
    popup->Touch();
}

bool SendMenuCommand(CommandTarget* route, const MenuHooks& hooks, unsigned id) {
    if (hooks.translateCommand) id = hooks.translateCommand(id);
    return SendCommand(route, id);
}

PopupMenuRequest::PopupMenuRequest(MenuPtr menu, int x, int y, unsigned flags, CommandTarget* route,
                                   const MenuHooks* hooks)
    : menu_(std::move(menu)), x_(x), y_(y), flags_(flags), route_(route), hooks_(hooks), opened_{menu_} {}

MenuPtr PopupMenuRequest::OpenSubMenu(const MenuPtr& parent, int index) const {
    if (!parent) return nullptr;
    MenuPtr sub = parent->GetSubMenu(index);
    if (!sub) return nullptr;
    if (hooks_ && hooks_->menuSelect && !(flags_ & TPM_NONOTIFY))
        hooks_->menuSelect(parent, index, static_cast<unsigned>(index));
    InitMenuPopup(sub, route_, hooks_ ? *hooks_ : MenuHooks{});
    opened_.push_back(sub);
    return sub;
}

int TrackPopupMenu(const MenuPtr& popup, unsigned flags, int x, int y, CommandTarget* route,
                   const MenuHooks& hooks) {
    if (!popup) return 0;

    if (CurrentAnswerer() || Offscreen()) {
        InitMenuPopup(popup, route, hooks);
        if (!CurrentAnswerer()) {
            std::fprintf(stderr, "popup menu dismissed: nobody can choose on the offscreen platform\n");
            return 0;
        }
        PopupMenuRequest request(popup, x, y, flags, route, &hooks);
        const int answer = CurrentAnswerer()(request);
        if (answer < 0) return 0;
        const auto id = static_cast<unsigned>(answer);

        // The item is looked for where the user has been; one further down
        // is reached by opening the popups on its way, as the user would.
        MenuPtr menu;
        int index = -1;
        for (const MenuPtr& opened : request.Opened()) {
            index = opened->FindById(id);
            if (index >= 0) {
                menu = opened;
                break;
            }
        }
        if (!menu) menu = Reach(request, popup, id, 0, &index);
        if (!menu) return 0;
        if (!menu->Item(index).enabled) return 0;
        if (hooks.menuSelect && !(flags & TPM_NONOTIFY)) hooks.menuSelect(menu, index, id);
        if (flags & TPM_RETURNCMD) return answer;
        SendMenuCommand(route, hooks, id);
        return 1;
    }

    QMenu menu;
    auto context = std::make_shared<MenuContext>();
    context->route = route;
    context->hooks = hooks;
    context->sendOnTrigger = false;
    BindMenu(&menu, popup, context);
    QPoint at(x, y);
    const QSize size = menu.sizeHint();
    if (flags & TPM_RIGHTALIGN)
        at.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN)
        at.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.ry() -= size.height();
    else if (flags & TPM_VCENTERALIGN)
        at.ry() -= size.height() / 2;
    const int id = MenuActionId(menu.exec(at));
    if (id < 0) return 0;
    if (flags & TPM_RETURNCMD) return id;
    SendMenuCommand(route, hooks, static_cast<unsigned>(id));
    return 1;
}

ScopedPopupMenuAnswerer::ScopedPopupMenuAnswerer(PopupMenuAnswerer answerer)
    : previous_(std::exchange(CurrentAnswerer(), std::move(answerer))) {}

ScopedPopupMenuAnswerer::~ScopedPopupMenuAnswerer() {
    CurrentAnswerer() = std::move(previous_);
}

}  // namespace plat
