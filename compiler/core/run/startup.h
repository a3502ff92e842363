#pragma once
// The start of a compiler run, before any stage: the banner, the command line
// and what follows from it. The dialog and the console program share this.
#include <string>

// Exit codes of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitCriticalError = 1;  // a critical error (also while parsing)
inline constexpr int kExitUsage = 2;          // invalid arguments: only the usage texts were shown
inline constexpr int kExitRefused = -1;       // a refused option value

enum class StartupAction {
    kCompile,    // arguments valid: run the stages
    kShowUsage,  // arguments invalid: show the usage texts (LogUsage), run nothing
    kEnd,        // the program ends at once (critical error or refused value)
};

struct StartupResult {
    StartupAction action;
    int exitCode;  // the program's exit code when it ends without compiling
};

// Logs the banner "LVX to LVC Compiler V" "5.24 " "(LVC6)\n" with the worker
// count reset in between, parses the command line into gOptions and, with
// -verbose, echoes it. A critical error while parsing is caught here (exit
// code 1).
StartupResult StartCompilerSession(const std::string& commandLine);

// Logs "\n ", the two usage texts, beeps, and logs "\n ". The texts are
// handed over whole (they are longer than one formatted message may be).
void LogUsage();

// The command line as echoed with -verbose: at most 250 characters, with a
// line break after its 60th, 120th, 180th and 240th character.
std::string CommandLineEcho(const std::string& commandLine);
