/*
 * Starts a test program through plat::StartProcess and follows it by its pid. Start records the
 * pid, and Running reaps it without blocking, latching ended_ and the exit status the first time
 * it succeeds. WaitExit polls Running every 20 ms until a deadline, and Stop escalates from
 * SIGTERM to SIGKILL through WaitExit. RunToEnd chains Start, WaitExit and Stop for a program that
 * must finish within a limit.
 */
#include "tests/editor/session/child_process.h"

#include <signal.h>

#include <cstring>
#include <thread>

#include "platform/os/command_line.h"
#include "platform/os/process.h"

namespace session_test {

using namespace std::chrono_literals;

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder, bool quiet, std::string* why) {
    plat::ProcessStart start;
    start.program = program;
    start.args = args;
    start.workFolder = folder;
    start.nullStandardStreams = quiet;
    int error = 0;
    // An empty program is refused before anything starts. In both failure cases pid_ becomes -1,
    // so Running, WaitExit and Stop treat the object as never started.
    if (program.empty() || !plat::StartProcess(start, &pid_, &error)) {
        if (why) *why = (program.empty() ? std::string("no program") : program) + ": " + std::strerror(error);
        pid_ = -1;
        return false;
    }
    ended_ = false;
    return true;
}

bool ChildProcess::Running() {
    if (pid_ <= 0 || ended_) return false;
    // This is a non-blocking reap. Once it succeeds, ended_ stays set, so the pid is never reaped
    // a second time and status_ keeps its value.
    if (plat::ReapProcess(pid_, false, &status_)) ended_ = true;
    return !ended_;
}

int ChildProcess::WaitExit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Running()) {
        if (std::chrono::steady_clock::now() > end) return -2;
        std::this_thread::sleep_for(20ms);
    }
    // A program that never started gives -1 here instead of a status.
    return pid_ > 0 ? status_ : -1;
}

void ChildProcess::Stop() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    // WaitExit gives -2 only when the program still runs after five seconds, so any other result
    // means SIGTERM was enough.
    if (WaitExit(5s) != -2) return;
    kill(pid_, SIGKILL);
    plat::ReapProcess(pid_, true, &status_);
    ended_ = true;
}

std::string ProgramOnPath(const char* name) {
    return plat::FindProgram(name);
}

int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             std::chrono::milliseconds limit) {
    ChildProcess child;
    if (!child.Start(program, args, {}, true, nullptr)) return -1;
    const int status = child.WaitExit(limit);
    // On a timeout the child is killed here, and -2 is still what the caller gets.
    if (status == -2) child.Stop();
    return status;
}

}  // namespace session_test
