#pragma once
// Runs the built compiler program in a folder, without a display, and
// collects what it prints. A run that has not ended after the time limit is
// killed and reported as such, so that a compiler caught in a loop fails the
// test instead of hanging it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace compiler_run {

struct ProgramRun {
    int exitCode = -1000;  // the exit status; -1000 when it did not exit by itself
    int signal = 0;        // the signal that ended it, else 0
    bool timedOut = false;
    std::string out;
    std::string err;

    // The sanitizers exit with the code a critical error has: their reports
    // tell them apart.
    bool SanitizerReport() const {
        return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
    }
};

inline std::string CompilerProgram() {
    const char* build = std::getenv("ZIV_BUILD_DIR");
    return std::filesystem::absolute(std::string(build ? build : ".") + "/compiler/shell/lvx2lvc").string();
}

// Called with the process id and what it printed on standard output so far,
// each time more comes (to signal the program at some point of its run).
using OutputWatcher = std::function<void(pid_t, const std::string& out)>;

inline ProgramRun RunCompilerIn(const std::filesystem::path& folder,
                                const std::vector<std::string>& arguments, int timeLimitSeconds = 600,
                                const OutputWatcher& watch = {}) {
    const std::string program = CompilerProgram();
    ProgramRun run;
    int out[2], err[2];
    if (pipe(out) != 0) return run;
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        if (chdir(folder.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
                if (i == 0 && watch) watch(pid, run.out);
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (!run.timedOut && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace compiler_run
