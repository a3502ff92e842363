#pragma once
// The compiler's command line: the level file, "-pal" with the palette, and
// the options. Parsing fills the option variables (options.h).
#include <string>
#include <vector>

enum class ParseOutcome {
    kValid,    // a level file and a palette: the compile can start
    kInvalid,  // an unknown option, or no level file or no palette: show the usage texts
    kRefused,  // a value was refused with a logged message: the program ends (exit code -1)
};

// Parses the whole command-line text: words are separated by blanks, a word in
// double quotes is one word, "//" starts a comment to the end of the line.
// Sets gOptions (including validArguments) and returns the outcome. A missing
// option value ("Missing command-line parameter for %s\n") and a malformed
// word are critical errors (CriticalErrorException, exit code 1).
ParseOutcome ParseCommandLine(const std::string& text);

// Builds the command-line text from the program's arguments (without the
// program name): joined with blanks, and a word that holds a blank or control
// character (or is empty) is put in double quotes, so that each argument is
// read back as one word ("-light rgb").
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// The two usage texts, logged one after the other on invalid arguments.
extern const char* const kUsageTexts[2];
