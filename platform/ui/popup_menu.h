#pragma once
// Popup (context) menus shown from a menu model at a screen point, and the
// update pass every opening popup goes through. Tests answer popups with
// ScopedPopupMenuAnswerer; on the offscreen platform without an answerer a
// popup is dismissed at once (nobody could choose). Qt-free.
#include <functional>
#include <vector>

#include "platform/ui/command_target.h"
#include "platform/ui/menu_model.h"

namespace plat {

// Flags of TrackPopupMenu (as the programs pass them).
enum : unsigned {
    TPM_LEFTBUTTON = 0x0,
    TPM_RIGHTBUTTON = 0x2,
    TPM_LEFTALIGN = 0x0,
    TPM_CENTERALIGN = 0x4,
    TPM_RIGHTALIGN = 0x8,
    TPM_TOPALIGN = 0x0,
    TPM_VCENTERALIGN = 0x10,
    TPM_BOTTOMALIGN = 0x20,
    TPM_NONOTIFY = 0x80,
    TPM_RETURNCMD = 0x100,
};

// What the owner window does when a popup opens: hooks.initPopup (which may
// change the popup), then every command item asks route for its state
// (CmdUI); the answers are written into the items. Items that no target
// handles are disabled unless initPopup answered false.
void InitMenuPopup(const MenuPtr& popup, CommandTarget* route, const MenuHooks& hooks);

// Shows the popup at the screen point until the user chooses or dismisses
// it. With TPM_RETURNCMD the chosen command id is returned and nothing is
// sent. Otherwise the chosen id goes through hooks.translateCommand and is
// sent to route (SendCommand), and the result is 1 when an item was chosen.
// 0 when the popup was dismissed (or popup is null or empty).
int TrackPopupMenu(const MenuPtr& popup, unsigned flags, int x, int y, CommandTarget* route,
                   const MenuHooks& hooks = {});

// Sends a chosen menu command: through hooks.translateCommand, then to
// route with SendCommand. Returns whether a target executed it.
bool SendMenuCommand(CommandTarget* route, const MenuHooks& hooks, unsigned id);

// A popup that an answerer is asked about. The popup has been updated as
// on opening; its sub-popups are opened (updated) on demand.
class PopupMenuRequest {
public:
    PopupMenuRequest(MenuPtr menu, int x, int y, unsigned flags, CommandTarget* route,
                     const MenuHooks* hooks);

    const MenuPtr& menu() const { return menu_; }
    int x() const { return x_; }
    int y() const { return y_; }
    unsigned flags() const { return flags_; }

    // Opens the sub-popup at index of parent as the user would by moving onto
    // it (the owner's init and the update run); null when there is none.
    MenuPtr OpenSubMenu(const MenuPtr& parent, int index) const;
    // The popups opened so far, the popup itself first.
    const std::vector<MenuPtr>& Opened() const { return opened_; }

private:
    MenuPtr menu_;
    int x_, y_;
    unsigned flags_;
    CommandTarget* route_;
    const MenuHooks* hooks_;
    mutable std::vector<MenuPtr> opened_;
};

// Returns the command id the user would choose, or a negative number to
// dismiss the popup. An id that no enabled item of the popup carries also
// dismisses it. An item in a sub-popup that the answerer did not open is
// reached as the user would find it: the sub-popups that are not greyed are
// opened (updated) in item order, depth first, until one holds it.
using PopupMenuAnswerer = std::function<int(const PopupMenuRequest& request)>;

class ScopedPopupMenuAnswerer {
public:
    explicit ScopedPopupMenuAnswerer(PopupMenuAnswerer answerer);
    ~ScopedPopupMenuAnswerer();
    ScopedPopupMenuAnswerer(const ScopedPopupMenuAnswerer&) = delete;
    ScopedPopupMenuAnswerer& operator=(const ScopedPopupMenuAnswerer&) = delete;

private:
    PopupMenuAnswerer previous_;
};

}  // namespace plat
