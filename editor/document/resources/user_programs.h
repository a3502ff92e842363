#pragma once
// Outside programs that the editor opens a file in for the user (a text
// editor for a script, the program the desktop associates with a picture):
// started from an argument list, never through a shell, and not waited for.
// The editor keeps no handle on them; the ones that have ended are collected
// whenever another is started, so none lingers as a zombie.

#include <string>
#include <vector>

// Starts the program args[0] with the arguments as they are. A name with a
// folder is taken as a path (found without regard to case), a bare name is
// looked for on the PATH; a name ending in ".exe" that is not found is looked
// for again without that ending. The child runs in the editor's current
// folder with its standard streams on the null device and none of the
// editor's files open. False when there is no such program or it cannot be
// started.
bool StartUserProgram(const std::vector<std::string>& args);

// The program file StartUserProgram would start for the name; "" for none.
std::string FindUserProgram(const std::string& name);
