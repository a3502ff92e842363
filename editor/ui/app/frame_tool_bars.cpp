/*
 * Builds the row tables that CToolBarEx::ApplyButtonTable applies to the main frame's File, Edit
 * and View bars. The File and View tables are fixed. The Edit table is rebuilt on each
 * EditBarTable call so that its snap placeholder carries the dialog passed in.
 */
#include "editor/ui/app/frame_tool_bars.h"

#include <array>

const ToolBarCycleEntry kRestrictXyzCycle[3] = {{32786, 11}, {32787, 12}, {32788, 13}};

namespace {

constexpr int32_t kPlain = kButtonStyle;
constexpr int32_t kCheck = kCheckStyle;

// Each row keeps the existing button (kKeepButton) and sets its command, its command-table entry
// and its style.
ToolBarButtonRecord Row(int32_t id, int32_t index, int32_t style) {
    ToolBarButtonRecord row;
    row.commandId = id;
    row.commandIndex = index;
    row.style = style;
    row.state = kKeepButton;
    return row;
}

// A removed row keeps the style and drops the button.
ToolBarButtonRecord Removed(int32_t id) {
    ToolBarButtonRecord row = Row(id, 0, kKeepStyle);
    row.state = kRemoveButton;
    return row;
}

// Only the command id is set; every other field keeps its default.
ToolBarButtonRecord End() {
    ToolBarButtonRecord row;
    row.commandId = kTableEnd;
    return row;
}

const std::array<ToolBarButtonRecord, 9> kFileTable = {
    Row(57600, 1, kPlain),  Row(57601, 2, kPlain),  Row(57603, 3, kPlain),
    Row(57634, 14, kPlain), Row(57637, 15, kPlain), Row(57643, 11, kPlain),
    Row(32796, 5, kPlain),  Row(32797, 6, kCheck),  End(),
};

const std::array<ToolBarButtonRecord, 8> kViewTable = {
    Row(32824, 40, kCheck), Row(32825, 43, kCheck), Row(32826, 44, kCheck), Row(32931, 107, kCheck),
    Row(32827, 45, kCheck), Row(32870, 65, kPlain), Row(32871, 66, kPlain), End(),
};

std::array<ToolBarButtonRecord, 15> MakeEditTable(plat::DialogBase* snapBar) {
    ToolBarButtonRecord snap = Row(kSnapBarDialogId, -1, kPlain);
    snap.dialogId = kSnapBarDialogId;
    snap.dialog = snapBar;
    // The restrict row points at the three-entry cycle table, and the cycle's other two commands
    // get Removed rows below, so one button stands for all three.
    ToolBarButtonRecord restrict = Row(kRestrictXyzCommand, kRestrictXyzEntry, kPlain);
    restrict.cycleCount = 3;
    restrict.cycleTable = kRestrictXyzCycle;
    return {
        Row(33000, 29, kCheck),
        Row(32817, 33, kCheck),
        Row(32818, 34, kCheck),
        Row(32819, 35, kCheck),
        Row(32820, 36, kCheck),
        Row(32821, 37, kCheck),
        Row(32822, 38, kCheck),
        Row(32823, 39, kCheck),
        Row(32784, 18, kPlain),
        Row(32811, 16, kPlain),
        snap,
        restrict,
        Removed(32787),
        Removed(32788),
        End(),
    };
}

// Static storage, so the returned pointer outlives the call, but each EditBarTable call overwrites
// the rows that earlier pointers see.
std::array<ToolBarButtonRecord, 15> gEditTable;

}  // namespace

const ToolBarButtonRecord* FileBarTable() {
    return kFileTable.data();
}

const ToolBarButtonRecord* EditBarTable(plat::DialogBase* snapBar) {
    gEditTable = MakeEditTable(snapBar);
    return gEditTable.data();
}

const ToolBarButtonRecord* ViewBarTable() {
    return kViewTable.data();
}
