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
};

// Starts the program and returns at once, without waiting for it. On success
// *pid receives the child's id; on failure (the program cannot be executed)
// the result is false and *error holds the errno value.
bool StartProcess(const ProcessStart& start, pid_t* pid, int* error);

// Waits for a started child to end; returns its exit status (0-255), or -1 when
// it was ended by a signal or could not be waited for.
int WaitProcess(pid_t pid);

}  // namespace plat
