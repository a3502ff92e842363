#pragma once
// The two command sets that the editor binds to the command table. Each is a
// contiguous array ended by a record with index kCommandEndIndex (131).
//
//   BaseCommandSet: the Tutorial record only; bound while no level is loaded.
//   FullCommandSet: every other record of the catalogue; bound on top of the
//                   base set once a level is loaded.
//
// Defined with the command catalogue.

#include "editor/document/commands/editor_command.h"

extern EditorCommand BaseCommandSet[];
extern EditorCommand FullCommandSet[];
