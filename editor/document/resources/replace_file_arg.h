#pragma once
// Filling a command template with the file it is to open: "%1" stands for
// the file. Commands are built as text, as users write them on the Editors
// page and as the desktop registers them, but a program is always started
// from an argument list, never through a shell, so the file takes the place
// of "%1" as part of one argument whatever characters its name holds.

#include <string>
#include <vector>

struct ProgramCommand;

// Replaces every "%1" of a command line by the file name; the number of
// replacements. The text grows as needed; the line is written anew so that
// it splits back (plat::SplitCommandLine) into the template's arguments with
// the name in place, so its quoting may differ from the template's. Without
// a "%1" the text stays as it was.
int ReplaceFileArg(std::string& command, const char* fileName);

// The argument list that starts a user program on a file: the program path
// first, then the arguments of the record's command template, each "%1" in
// them replaced by the file name. Empty when the record has no program.
std::vector<std::string> ProgramCommandArguments(const ProgramCommand& record, const char* fileName);
