/*
 * Starts child programs with posix_spawn and collects them with waitpid. StartProcess turns a
 * ProcessStart into a null-terminated argv and a set of spawn file actions: the working folder,
 * /dev/null standard streams, and closing descriptors from 3 up. It also sets attributes that
 * clear the child's signal mask and reset every handler. SpawnSetup releases whichever spawn
 * objects were initialized, on every return. WaitProcess and ReapProcess both retry waitpid on
 * EINTR; once a child is collected by either, later waits on that pid fail.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace plat {

namespace {

// Owns the spawn attribute objects so every exit path releases them.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    // Each flag is set only after its init call succeeds, so the destructor never destroys an
    // object that was never initialized.
    bool actionsReady = false;
    bool attrReady = false;
    ~SpawnSetup() {
        if (actionsReady) posix_spawn_file_actions_destroy(&actions);
        if (attrReady) posix_spawnattr_destroy(&attr);
    }
};

}  // namespace

bool StartProcess(const ProcessStart& start, pid_t* pid, int* error) {
    // The error pointer is optional; pointing it at a local lets every later path store into
    // *error without null checks.
    int dummyError = 0;
    if (!error) error = &dummyError;
    // An empty args list is refused because the child needs at least argv[0].
    if (start.program.empty() || start.args.empty()) {
        *error = EINVAL;
        return false;
    }

    std::vector<char*> argv;
    argv.reserve(start.args.size() + 1);
    // The pointers refer into start.args, which the caller's reference keeps alive until
    // posix_spawn has returned.
    for (const std::string& a : start.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The posix_spawn family returns its error number instead of setting errno, so each failing rc
    // is stored as it is.
    auto fail = [error](int rc) {
        *error = rc;
        return false;
    };
    SpawnSetup setup;
    int rc = posix_spawn_file_actions_init(&setup.actions);
    if (rc != 0) return fail(rc);
    setup.actionsReady = true;
    if (!start.workFolder.empty()) {
        rc = posix_spawn_file_actions_addchdir_np(&setup.actions, start.workFolder.c_str());
        if (rc != 0) return fail(rc);
    }
    if (start.nullStandardStreams) {
        // Entry 0 is the child's standard input, opened read-only; entries 1 and 2 are its output
        // and error, opened write-only.
        const int modes[3] = {O_RDONLY, O_WRONLY, O_WRONLY};
        for (int fd = 0; fd < 3; ++fd) {
            rc = posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", modes[fd], 0);
            if (rc != 0) return fail(rc);
        }
    }
    if (start.closeOtherFiles) {
        // Descriptor 3 is the first after the standard streams, so the /dev/null streams opened
        // above are not closed.
        rc = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
        if (rc != 0) return fail(rc);
    }
    rc = posix_spawnattr_init(&setup.attr);
    if (rc != 0) return fail(rc);
    setup.attrReady = true;

    // The child starts with no blocked signals and default handlers, whatever
    // the caller (and its toolkit) set up for itself.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    // Without these flags, the mask and the default set given above would be ignored.
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    // posix_spawn, not posix_spawnp: the path is used as given.
    rc = posix_spawn(&child, start.program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
    if (rc != 0) return fail(rc);
    if (pid) *pid = child;
    *error = 0;
    return true;
}

int WaitProcess(pid_t pid) {
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // Any result other than the pid means waitpid failed for a reason other than EINTR, for
    // example because the pid is not a child.
    if (r != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ReapProcess(pid_t pid, bool wait, int* exitCode) {
    if (pid <= 0) return false;
    int status = 0;
    pid_t r;
    do {
        // With WNOHANG, waitpid returns 0 while the child still runs; 0 differs from pid, so the
        // result is false.
        r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r != pid) return false;
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool IsProcessRunning(pid_t pid) {
    if (pid <= 0) return false;
    // Signal 0 only asks; a process of another user answers EPERM.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace plat
