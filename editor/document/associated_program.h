#pragma once
// The program the desktop opens files of an extension with, as the editor's
// tools use it: a command line for one file, the program and its arguments.

#include <string>

// 1 when a program is associated with the extension (with or without the
// leading '.') and exists. program gets its path, arguments what follows it
// in the command template ("%1" where the file goes), and commandLine the
// template with the file argument in place of "%1" (quoted as the command
// line rules need), or the template, a blank and the argument when it has no
// "%1". 0, with the outputs emptied, otherwise.
int FindAssociatedProgram(const char* extension, std::string* commandLine, const char* fileArgument,
                          std::string* program, std::string* arguments);
