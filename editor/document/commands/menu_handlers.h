#pragma once
// The document's menu, tool-bar and accelerator commands: which command id
// reaches which command-table entry, with the parameter it stores first, and
// the handlers that act without the table (object mode, the texture
// browser's display, the project tree, the saved views, the Add popups).
// The document routes its commands here (CZIVDoc::OnCmdMsg).

#include <cstdint>
#include <span>

#include "platform/ui/command_target.h"

// How a route treats the record's parameter.
enum class RouteParameter : uint8_t {
    kKeep,   // nothing stored
    kSet,    // the value stored before the execute and the update
    kReset,  // the value stored, the call made, then 0 again
};

struct MenuRoute {
    unsigned id;
    int command;  // command-table index
    bool update;  // has an update handler (else the framework enables it)
    RouteParameter parameterRule;
    intptr_t parameter;
};

// Every id routed into the command table, in the order of the menus.
std::span<const MenuRoute> MenuRoutes();
// The route of an id, or null.
const MenuRoute* FindMenuRoute(unsigned id);

// The document's share of command routing, with OnCmdMsg's contract: ui
// null executes, a probe asks whether the id is executed here, an update
// asks for the item's state. True when handled.
bool DocumentMenuCommand(unsigned id, plat::CmdUI* ui);

// Edit > Object Mode: the filter becomes the type code of type index i
// (0..9; other indices leave it), then the mode status shows it.
void SetObjectModeFilter(int index);
// The item of type index i is checked while the filter is that type.
void UpdateObjectModeItem(plat::CmdUI& ui, int index);
