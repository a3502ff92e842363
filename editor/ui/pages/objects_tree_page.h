#pragma once
// The "Objects" page of the project bar: the level tree as an item tree, one
// item per level object under its parent's item, with an image by object
// type and marks from the object's display flags. A click shows the object
// in the Object Properties window, a double-click selects it (Ctrl+double-
// click toggles it in the selection, on the selected object it clears the
// selection), a right-click opens the object context menu, and dragging an
// item onto another moves the object into that group in one undo step.
//
// InstallProjectPages gives the document its project pages through
// ProjectPageHooks; the page's tree is made with the first loaded level and
// taken down when the level closes.
#include <cstdint>

#include "platform/ui/menu_model.h"

class CItemTreeCtrl;
class CLevelObj;
class CProjectBar;
struct TreeItemRecord;
struct TreeItemEventArg;

namespace plat {
class CommandTarget;
}

// Window id of the Objects tree.
inline constexpr int kObjectsTreeId = 1042;

// route: where the context menu's commands go (the main frame).
void InstallProjectPages(CProjectBar* bar, plat::CommandTarget* route);
// Takes the pages down and clears the hooks.
void RemoveProjectPages();

// The Objects tree, or null while none exists.
CItemTreeCtrl* GetObjectsTree();

// The item image of a type code (its low byte ignored) and whether its
// items are containers.
int32_t ObjectTreeImage(uint32_t type, bool* container = nullptr);
// The marks of an object's item from its display flags.
bool ObjectTreeHighlighted(uint32_t flags);
bool ObjectTreeGreyed(uint32_t flags);

// The items' callback (selection 514, double-click 515, right-click 517,
// drag-and-drop move 1). Always 1.
int ObjectTreeItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg);

// The "Group" popup of the context menu: the object commands.
plat::MenuPtr MakeObjectContextMenu();
