#pragma once
// The "Resources" page of the project bar: the open level's files grouped by
// kind and the actions of the game's scripts, as an item tree.
//
//   level (base name)            Resources
//     script files                 Actions      (only when there are actions)
//       rizodo.skr                   open_door
//     world files ...
//     wad files (entries, then the level's WADs)
//     ... misc
//
// Double-clicking a file opens it in the program its file type is set to
// open with; double-clicking an action shows its source. Right-clicking
// opens the "PrjFile" or "PrjAction" menu, whose commands act on the
// document's selected resource or selected action.
//
// InstallProjectTreePage gives the document the page through
// ProjectTreeHooks: the document builds the tree when it needs it and keeps
// it in step with its resource list; the page is made with the first build
// and taken down when the level closes.
#include <QPoint>
#include <QWidget>
#include <functional>

#include "platform/ui/menu_model.h"

class CItemTreeCtrl;
struct TreeItemRecord;
struct TreeItemEventArg;

namespace plat {
class CommandTarget;
}

// Window id of the project tree, a child of the project bar.
inline constexpr int kProjectTreeId = 1042;
inline constexpr char kProjectTreePageName[] = "Resources";

// Commands of the page's menus.
inline constexpr unsigned kCmdPrjFileOpen = 32903;
inline constexpr unsigned kCmdPrjFileProperties = 32905;
inline constexpr unsigned kCmdPrjActionSource = 32906;
inline constexpr unsigned kCmdPrjActionProperties = 32907;

// Item images.
inline constexpr int kProjectGroupImage = 0;
inline constexpr int kProjectRootImage = 1;
inline constexpr int kProjectItemImage = 8;

// Where the page lives: the bar it is a child of (and that owns its menus),
// how the bar takes it as a tab and gives it back, and where the menus'
// commands go (the frame, which passes them to the document).
struct ProjectTreePageHost {
    QWidget* bar = nullptr;
    std::function<void(QWidget* page, const char* tabName)> addPage;
    std::function<void(QWidget* page)> removePage;
    plat::CommandTarget* route = nullptr;
};

void InstallProjectTreePage(const ProjectTreePageHost& host);
// Takes the page down and clears the hooks.
void RemoveProjectTreePage();

// The tree, or null while there is none.
CItemTreeCtrl* GetProjectTree();

// The items' callbacks: double-click (515) and right-click (517). 1 when
// handled; 0 without an open document or without the item's data.
int ResourceItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg);
int ActionItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg);

// The item becomes the document's selection and its menu shows one pixel
// below the screen point.
void ResourceContextMenu(const QPoint& point, TreeItemRecord* record);
void ActionContextMenu(const QPoint& point, TreeItemRecord* record);

// "PrjFile": Open, Properties. "PrjAction": View Source, Properties.
plat::MenuPtr MakeProjectFileMenu();
plat::MenuPtr MakeProjectActionMenu();
