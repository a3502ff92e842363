#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace plat {

// What to start: the program is always named by an explicit path (never looked
// up through PATH), the arguments are handed over as they are (no shell ever
// sees them), and the child runs in the given folder.
struct ProcessStart {
    std::string program;            // path of the program file
    std::vector<std::string> args;  // argv, args[0] being the name the child sees
    std::string workFolder;         // empty: the caller's current folder
    // The child's standard input, output and error are the null device
    // instead of the caller's: nothing it writes can block on a pipe that
    // nobody reads, and it never reads the caller's input.
    bool nullStandardStreams = false;
    // No open file of the caller's other than the standard streams reaches
    // the child, whether or not it was marked close-on-exec.
    bool closeOtherFiles = false;
};

// Starts the program and returns at once, without waiting for it. On success
// *pid receives the child's id; on failure (the program cannot be executed)
// the result is false and *error holds the errno value.
bool StartProcess(const ProcessStart& start, pid_t* pid, int* error);

// Waits for a started child to end; returns its exit status (0-255), or -1 when
// it was ended by a signal or could not be waited for.
int WaitProcess(pid_t pid);

// Collects a started child once it has ended: with wait it waits for that,
// otherwise it only looks. True when the child has ended and is gone from the
// system (it cannot be collected again); *exitCode then holds its exit status
// (0-255), or -1 when a signal ended it. False while it runs, or when pid is
// no child of this process (collected already).
bool ReapProcess(pid_t pid, bool wait, int* exitCode);

// True while a process of that id exists on this machine (whoever owns it).
bool IsProcessRunning(pid_t pid);

}  // namespace plat
