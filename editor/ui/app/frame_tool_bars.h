#pragma once
// The main frame's customisation tables of its File, Edit and View tool bars
// (CToolBarEx::ApplyButtonTable rows, each table ended by a kTableEnd row):
// the command-table entry that gives each button its state, check buttons
// for the modes, the snap bar's place and the cycling Restrict XYZ button.

#include "editor/ui/controls/tool_bar_ex.h"

namespace plat {
class DialogBase;
}

// The Restrict XYZ cycle: 32786 (image 11), 32787 (image 12), 32788 (image 13).
inline constexpr int kRestrictXyzCommand = 32786;
inline constexpr int kRestrictXyzEntry = 28;
extern const ToolBarCycleEntry kRestrictXyzCycle[3];

// The placeholder of the snap bar (dialog 169) in the Edit bar.
inline constexpr int kSnapBarDialogId = 169;

const ToolBarButtonRecord* FileBarTable();
// snapBar: the dialog put in the placeholder's place, or null to keep the
// placeholder a plain button.
const ToolBarButtonRecord* EditBarTable(plat::DialogBase* snapBar);
const ToolBarButtonRecord* ViewBarTable();
