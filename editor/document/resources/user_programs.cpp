/*
 * Finds and launches outside programs without waiting for them. Each child's pid goes into a
 * process-wide list guarded by a mutex. Every new start first collects the children that have
 * ended. The list is allocated once and never freed, so it outlives static destruction.
 */
#include "editor/document/resources/user_programs.h"

#include <strings.h>
#include <sys/types.h>

#include <filesystem>
#include <mutex>

#include "platform/os/command_line.h"
#include "platform/os/process.h"

namespace {

struct StartedPrograms {
    std::mutex mutex;
    std::vector<pid_t> pids;
};

StartedPrograms& Started() {
    static auto* started = new StartedPrograms;
    return *started;
}

// Collects the children that have ended since. Call with the mutex held.
void CollectEnded(std::vector<pid_t>& pids) {
    std::vector<pid_t> running;
    for (pid_t pid : pids) {
        int code = 0;
        // A child that ReapProcess does not report as collected stays in the list for the next
        // round.
        if (!plat::ReapProcess(pid, false, &code)) running.push_back(pid);
    }
    pids.swap(running);
}

}  // namespace

std::string FindUserProgram(const std::string& name) {
    std::string found = plat::FindProgram(name);
    // Programs named as they were on Windows ("notepad.exe") are installed
    // here without the ending.
    constexpr size_t kExe = 4;
    // e.g. "notepad.exe" that is not found is looked up again as "notepad"; the ending is compared
    // without regard to case, so ".EXE" matches too.
    if (found.empty() && name.size() > kExe && strcasecmp(name.c_str() + name.size() - kExe, ".exe") == 0)
        found = plat::FindProgram(name.substr(0, name.size() - kExe));
    if (found.empty()) return found;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(found, ec);
    // When the absolute path cannot be formed, the path as found is returned.
    return ec ? found : absolute.string();
}

bool StartUserProgram(const std::vector<std::string>& args) {
    if (args.empty() || args[0].empty()) return false;
    plat::ProcessStart start;
    start.program = FindUserProgram(args[0]);
    if (start.program.empty()) return false;
    start.args = args;
    start.nullStandardStreams = true;
    start.closeOtherFiles = true;

    StartedPrograms& started = Started();
    std::lock_guard<std::mutex> lock(started.mutex);
    CollectEnded(started.pids);
    pid_t pid = -1;
    if (!plat::StartProcess(start, &pid, nullptr)) return false;
    started.pids.push_back(pid);
    return true;
}
