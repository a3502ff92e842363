/*
 * Keeps one process-wide gate: a recursive mutex, a closed flag and the registered temporary
 * paths. Every call takes the mutex, so Close waits for a running make to end, and once the gate
 * is closed Pass refuses work with ECANCELED until Open.
 */
#include "compiler/core/common/write_gate.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

namespace write_gate {

namespace {

struct Gate {
    std::recursive_mutex mutex;  // Register is called inside Pass
    bool closed = false;
    std::set<std::string> temporaries;
};

Gate& TheGate() {
    static Gate* gate = new Gate;  // never destroyed: stage threads may outlive main
    return *gate;
}

}  // namespace

bool Pass(const std::function<bool()>& make) {
    Gate& gate = TheGate();
    std::lock_guard<std::recursive_mutex> lock(gate.mutex);
    if (gate.closed) {
        errno = ECANCELED;
        return false;
    }
    // make runs while the lock is held, so no Close can interleave with the file it writes.
    return make();
}

void Register(const std::string& path) {
    Gate& gate = TheGate();
    std::lock_guard<std::recursive_mutex> lock(gate.mutex);
    gate.temporaries.insert(path);
}

void Forget(const std::string& path) {
    Gate& gate = TheGate();
    std::lock_guard<std::recursive_mutex> lock(gate.mutex);
    gate.temporaries.erase(path);
}

void Close() {
    Gate& gate = TheGate();
    std::lock_guard<std::recursive_mutex> lock(gate.mutex);
    gate.closed = true;
    // unlink results are not checked; the set is emptied regardless, so a later Close does not try
    // the same paths again.
    for (const std::string& path : gate.temporaries) ::unlink(path.c_str());
    gate.temporaries.clear();
}

void Open() {
    Gate& gate = TheGate();
    std::lock_guard<std::recursive_mutex> lock(gate.mutex);
    gate.closed = false;
}

bool IsClosed() {
    Gate& gate = TheGate();
    std::lock_guard<std::recursive_mutex> lock(gate.mutex);
    return gate.closed;
}

}  // namespace write_gate
