#pragma once
// lvx2lvc as a program: the dialog with its four stages, driven by the command
// line. Without a display it runs on Qt's offscreen platform and ends by
// itself once the run is over; the log is printed on standard output either
// way (errors on standard error too).
#include <string>
#include <vector>

#include "compiler/shell/map_compiler_dialog.h"

// The whole program: the application object, RunMapCompiler with the
// compiler's own stages and the console, then LeaveProgram.
int RunCompilerProgram(int argc, char** argv);

// Runs the dialog on the arguments (without the program name) until it ends
// and returns the program's exit code. The dialog is not shown when the
// command line ends the program at once. Needs the application object.
// While the dialog runs, SIGTERM and SIGINT close it as its close box does.
int RunMapCompiler(const std::vector<std::string>& arguments, MapCompilerSetup setup);

// Returns the exit code for main to return, unless a stage thread is still
// running (the dialog was closed during a stage): then the process ends here
// at once with that code, so that static destructors do not run under the
// thread.
int LeaveProgram(int exitCode);

// Ends the process with the exit code after flushing standard output and
// standard error; no destructors run.
[[noreturn]] void EndProcessNow(int exitCode);
