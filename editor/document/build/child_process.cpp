#include "editor/document/build/child_process.h"

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/command_line.h"
#include "platform/os/process.h"

namespace {

enum : int {
    kStarted = 1,
    kCodeFetched = 6,  // bits 1 and 2
};

// The record and the children closed before they ended. Task threads share
// it, so it is kept behind a mutex; never destroyed, since a task thread may
// still use it while the program ends.
struct ChildProcessRecord {
    std::mutex mutex;
    std::condition_variable closed;
    pid_t pid = -1;
    int state = 0;
    int32_t exitCode = 0;
    std::thread::id owner;
    std::vector<pid_t> orphans;
};

ChildProcessRecord& Record() {
    static ChildProcessRecord* record = new ChildProcessRecord;
    return *record;
}

// Held by the calling thread: the number is 0 and this thread started the
// child recorded. Call with the mutex held.
bool Owned(const ChildProcessRecord& record, int process) {
    return process == 0 && record.state != 0 && record.owner == std::this_thread::get_id();
}

// Collects the closed children that have ended since. Call with the mutex held.
void CollectOrphans(ChildProcessRecord& record) {
    std::vector<pid_t> running;
    for (pid_t pid : record.orphans) {
        int code = 0;
        if (!plat::ReapProcess(pid, false, &code)) running.push_back(pid);
    }
    record.orphans.swap(running);
}

// The program file to start, as an absolute path (the child changes folder
// before it is loaded); empty when there is none that can be run.
std::string ProgramPath(const std::string& name) {
    std::string found = plat::FindProgram(name);
    if (found.empty()) return {};
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(found, ec);
    return ec ? found : absolute.string();
}

}  // namespace

int RunProgram(const char* applicationName, const char* commandLine, const char* workFolder) {
    if (!commandLine) return -1;
    plat::ProcessStart start;
    start.args = plat::SplitCommandLine(commandLine);
    if (start.args.empty()) return -1;
    start.program = ProgramPath(applicationName && *applicationName ? applicationName : start.args[0]);
    if (start.program.empty()) return -1;
    start.workFolder = workFolder ? workFolder : "";
    start.nullStandardStreams = true;
    start.closeOtherFiles = true;

    ChildProcessRecord& record = Record();
    std::unique_lock<std::mutex> lock(record.mutex);
    const std::thread::id self = std::this_thread::get_id();
    record.closed.wait(lock, [&] { return record.state == 0 || record.owner == self; });
    if (record.state != 0) return -1;  // this thread has not closed its child yet
    CollectOrphans(record);

    pid_t pid = -1;
    if (!plat::StartProcess(start, &pid, nullptr)) return -1;
    record.pid = pid;
    record.state = kStarted;
    record.exitCode = 0;
    record.owner = self;
    return 0;
}

int WaitProgram(int process) {
    ChildProcessRecord& record = Record();
    std::unique_lock<std::mutex> lock(record.mutex);
    if (!Owned(record, process)) return -1;
    if (record.state & kCodeFetched) return 0;
    const pid_t pid = record.pid;
    // Only this thread touches its record, so the wait needs no lock.
    lock.unlock();
    int code = 0;
    const bool ended = plat::ReapProcess(pid, true, &code);
    lock.lock();
    if (ended) {
        record.exitCode = code;
        record.state |= kCodeFetched;
    }
    return 0;
}

bool GetProgramExitCode(int process, int32_t* code) {
    ChildProcessRecord& record = Record();
    std::lock_guard<std::mutex> lock(record.mutex);
    if (!Owned(record, process)) return false;
    if (!(record.state & kCodeFetched)) {
        int fetched = 0;
        if (!plat::ReapProcess(record.pid, false, &fetched)) return false;
        record.exitCode = fetched;
        record.state |= kCodeFetched;
    }
    if (code) *code = record.exitCode;
    return true;
}

int CloseProgram(int process) {
    ChildProcessRecord& record = Record();
    std::lock_guard<std::mutex> lock(record.mutex);
    if (!Owned(record, process)) return -1;
    if (!(record.state & kCodeFetched)) {
        int code = 0;
        if (!plat::ReapProcess(record.pid, false, &code)) record.orphans.push_back(record.pid);
    }
    CollectOrphans(record);
    record.pid = -1;
    record.state = 0;
    record.owner = std::thread::id();
    record.closed.notify_all();
    return 0;
}
