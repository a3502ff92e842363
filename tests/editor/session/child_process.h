#pragma once
// A program the session test starts (the X server, the editor, xdotool),
// always by an explicit path with an argument list, never through a shell.
// It is ended (SIGTERM, then SIGKILL) when the object goes, so that no
// failed check leaves it running.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace session_test {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // args[0] is the name the program sees. False (with the reason in *why)
    // when it cannot be started.
    bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
               bool quiet, std::string* why);
    bool Running();
    // The exit status once the program ended within the time: 0-255, -1 for
    // a signal. -2 when it still runs.
    int WaitExit(std::chrono::milliseconds limit);
    // SIGTERM, up to five seconds, then SIGKILL; nothing when it has ended.
    void Stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

// The program of that name on PATH (empty when there is none).
std::string ProgramOnPath(const char* name);

// Runs the program to its end; its exit status, or -2 when it took longer
// than the limit (it is killed then).
int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             std::chrono::milliseconds limit);

}  // namespace session_test
