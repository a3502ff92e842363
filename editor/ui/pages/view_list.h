#pragma once
// CViewList: the document's saved camera settings (CLevelDocument::savedViews)
// on the project bar's "Views" page. The page lists them under a root item
// "Views List"; a double-click on a setting brings its cameras back, a
// right-click opens the page menu (Add, Restore, Delete, Save). The menu's
// commands (32964-32967) reach RunOperation through the document's command
// services. Nothing here exists or acts while the start-up option
// viewListEnabled is off.
//
// The stored cameras live in four slots: 0 the top view, 1 the front view,
// 2 the side view, 3 the 3-D view; the first open view of each kind (in view
// table order) is the one captured and restored.
#include <cstdint>

#include "level/services/view_state.h"

class CItemTreeCtrl;
class CProjectBar;
struct TreeItemRecord;
struct TreeItemEventArg;

namespace plat {
class CommandTarget;
}

// Window id of the Views tree.
inline constexpr int kViewListTreeId = 1042;
// The item image of a setting.
inline constexpr int kViewSettingImage = 24;
// The longest name a setting keeps.
inline constexpr int kViewSettingNameLength = 31;

class CViewList {
public:
    enum Operation : int { kAdd = 0, kRestore = 1, kDelete = 2, kSave = 3 };

    // The bar the page goes on and where the page menu's commands go (the
    // main frame); installs the command services' operation.
    static void Install(CProjectBar* bar, plat::CommandTarget* route);
    // Destroys the page and clears the services.
    static void Remove();

    // Creates the page (once) and fills it from the document's settings,
    // giving each its item key. Nothing with the option off.
    static void Create();
    // Takes the page off the bar and frees its tree.
    static void Destroy();

    // The commands (each does nothing without a document or with the option
    // off, and ends with no setting selected).
    static void RunOperation(int operation);
    static void AddSetting();
    static void SaveSetting();
    static void RestoreSetting();
    static void DeleteSetting();

    // The open views' cameras into the record's slots; slots of kinds with
    // no open view keep what they held.
    static void CaptureSetting(SavedViewSetting& setting);
    // The setting's cameras to the first open view of each kind whose slot
    // holds that kind, with the lock switches off meanwhile.
    static void ApplySetting(const SavedViewSetting& setting);

    // The items' callback: selection, double-click (restores) and
    // right-click (the page menu one pixel below the point). Always 1.
    static int ItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg);

    // The tree (null while the page does not exist), the index of the
    // selected setting (-1 none) and the key the next item gets.
    static CItemTreeCtrl* Tree();
    static int SelectedIndex();
    static int32_t NextKey();
};
