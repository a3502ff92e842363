#pragma once
// The child-process record: the editor follows one child process at a time
// (the level compiler or the engine runner), started, awaited and closed by
// the background task that started it:
//
//   int n = RunProgram(nullptr, line);  // 0, or -1 when it could not start
//   WaitProgram(n);
//   GetProgramExitCode(n, &code);       // optional
//   CloseProgram(n);
//
// The only valid process number is 0; every other number (the -1 of a failed
// start) makes the operations do nothing. The record belongs to the thread
// that started the child until it closes it: for any other thread no process
// is recorded, and a second start from another thread waits until the record
// is closed, so overlapping builds and runs follow each other instead of
// losing track of a child. Start programs from task threads only, never from
// the user-interface thread, which must not wait.
//
// A child gets the editor's environment, no standard streams (its output can
// never block it) and none of the editor's open files.

#include <cstdint>

// Starts the program. With no application name the program is the first item
// of the command line, which is split into the child's arguments by the
// command-line rules (platform/os/command_line.h); no shell ever sees the
// line. A program named without a folder is looked for on the PATH. The child
// runs in workFolder, or with none in the editor's current folder. 0 when it
// started; -1 when it could not (no program, not executable), leaving the
// record as it was; -1 also when this thread has a child recorded already.
int RunProgram(const char* applicationName, const char* commandLine, const char* workFolder = nullptr);

// Waits without time limit for the child to end and fetches its exit code.
// 0, or -1 when the number is not 0 or no process is recorded.
int WaitProgram(int process);

// True with the exit code when the child has ended and its code was fetched
// (fetched now when it has just ended); false while it runs or without one.
// A child ended by a signal has the code -1.
bool GetProgramExitCode(int process, int32_t* code);

// Clears the record (a child still running is collected once it ends, and is
// not waited for here). 0, or -1 when the number is not 0 or no process is
// recorded.
int CloseProgram(int process);
