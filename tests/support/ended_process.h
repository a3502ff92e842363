#pragma once
// The id of a process that has run and ended (as a killed program's is):
// a child started and collected at once.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

inline pid_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace testing_support
