#include "editor/document/commands/command_sets.h"

// Until the catalogue's records exist, both sets hold only their end record:
// every slot but the fixed records 1 to 3 stays on the null record, with a
// level or without one.
EditorCommand BaseCommandSet[] = {
    {kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr},
};
EditorCommand FullCommandSet[] = {
    {kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr},
};
