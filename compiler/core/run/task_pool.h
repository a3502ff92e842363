#pragma once
// Nested work on the workers that -threads asks for. A stage that spreads its
// work installs a pool for as long as it runs (TaskPoolScope); the code below
// it then hands pieces of work to a TaskGroup, and a piece may make groups of
// its own. A thread that waits for its group runs the group's queued tasks,
// and the tasks of the groups those made, meanwhile: a wait never idles a
// worker while its own work is queued, and never takes up unrelated work (so
// the stack of a waiting thread only grows with the nesting of its own work).
//
// Without a pool (one worker), a task runs at once on the calling thread.
#include <cstdint>
#include <exception>
#include <functional>

namespace task_pool_detail {
struct GroupState;
}

// Installs a pool of `workers` threads in all, the installing thread counted
// among them, until the scope ends. Nothing is installed for one worker or
// when a pool is installed already.
class TaskPoolScope {
public:
    explicit TaskPoolScope(int32_t workers);
    ~TaskPoolScope();
    TaskPoolScope(const TaskPoolScope&) = delete;
    TaskPoolScope& operator=(const TaskPoolScope&) = delete;

private:
    bool installed_ = false;
};

// Whether a pool is installed, so that tasks run spread over its workers.
bool TasksSpread();
// The threads of the installed pool (1 without one).
int32_t TaskWorkerCount();

class TaskGroup {
public:
    TaskGroup();
    // Waits for the tasks still running; an exception of theirs is dropped.
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Queues the task; without a pool it runs at once (and what it throws
    // goes to the caller). Idle workers take urgent tasks first; the tasks an
    // urgent task queues are urgent too.
    void Run(std::function<void()> task, bool urgent = false);
    // Returns once done() holds, running queued tasks of the group meanwhile.
    // done() is asked again whenever a task has finished.
    void WaitUntil(const std::function<bool()>& done);
    // Waits for every task of the group, then throws again the first
    // exception one of them threw.
    void Wait();

private:
    task_pool_detail::GroupState* state_;
};
