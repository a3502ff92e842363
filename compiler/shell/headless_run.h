#pragma once
// The compiler's run without its progress dialog: banner, command line, usage
// texts or the stages, with the log going to whatever sink is installed.
#include <string>
#include <vector>

// Runs the compiler on the program's arguments (without the program name) and
// returns the program's exit code. The compile stages are not part of this
// build yet: valid arguments end with a message saying that nothing was
// compiled, and a non-zero exit code.
int RunCompilerWithoutDialog(const std::vector<std::string>& arguments);
