#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Command lines are built as one text, as the programs always built them, and split into
// arguments here before a program is started without a shell. The rules are the classic ones of
// program start-up:
// - arguments are separated by blanks and tabs outside double quotes;
// - a double quote starts or ends a quoted part; inside one, two double quotes give one literal
//   double quote;
// - 2n backslashes before a double quote give n backslashes and the quote is a quote mark; 2n+1
//   give n backslashes and a literal double quote; backslashes elsewhere are literal;
// - "" gives an empty argument.
// The first item of a full command line names the program and has its own simpler rule: quoted, it
// runs to the next double quote (backslashes are plain characters); unquoted, to the next blank.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Splits an argument text (no program first) by the general rules above.
std::vector<std::string> SplitArguments(std::string_view text);

// The argument written so that the rules above give it back unchanged: as it is when it needs no
// quotes, else inside double quotes with backslashes and quotes escaped.
std::string QuoteArgument(std::string_view argument);

// A command line of the arguments, each quoted as needed, separated by single blanks. The first is
// always quoted when it needs to be, so it splits back as the program.
std::string BuildCommandLine(const std::vector<std::string>& arguments);

// Replaces every "%1" of a command template by a file name so that the line splits into the
// arguments the template meant with the name in place, whatever characters the name holds: the
// template is split, the name put into the arguments, and the line written anew (so its quoting
// may differ from the template's). Returns the number of replacements; with none the template is
// left as it was.
int ReplaceFileArgument(std::string* commandTemplate, std::string_view fileName);

// The program a command line names as a file that can be run: a name with a separator is taken as
// a path (found without regard to case); a bare name is looked for in the folders of $PATH. ""
// when no executable file is found.
std::string FindProgram(std::string_view name);

}  // namespace plat
