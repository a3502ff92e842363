#include "compiler/core/run/task_pool.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace task_pool_detail {

struct GroupState {
    GroupState* parent = nullptr;
    int32_t pending = 0;  // tasks queued or running; guarded by the pool's mutex
    std::exception_ptr error;
};

}  // namespace task_pool_detail

namespace {

using task_pool_detail::GroupState;

struct Task {
    std::function<void()> work;
    GroupState* group = nullptr;
    bool urgent = false;
};

// The group of the task the thread is running (null outside any task): a
// group made there belongs to it.
thread_local GroupState* tCurrentGroup = nullptr;
// Whether that task is urgent: the tasks it queues are too.
thread_local bool tUrgent = false;

bool IsWithin(const GroupState* group, const GroupState* ancestor) {
    for (; group; group = group->parent)
        if (group == ancestor) return true;
    return false;
}

class Pool {
public:
    explicit Pool(int32_t workers) : workers_(workers) {
        for (int32_t i = 1; i < workers; ++i) threads_.emplace_back([this] { WorkerLoop(); });
    }

    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    int32_t Workers() const { return workers_; }

    void Push(Task task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++task.group->pending;
            queue_.push_back(std::move(task));
        }
        changed_.notify_all();
    }

    void WaitUntil(GroupState* group, const std::function<bool()>& done) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (done()) return;
            Task task;
            if (TakeWithin(group, &task)) {
                lock.unlock();
                Run(task);
                lock.lock();
                continue;
            }
            changed_.wait(lock);
        }
    }

    // Waits for every task of the group; called with no lock held.
    void WaitAll(GroupState* group) {
        WaitUntil(group, [group] { return group->pending == 0; });
    }

private:
    // The newest queued task of the group or of a group within it.
    bool TakeWithin(const GroupState* group, Task* out) {
        for (auto it = queue_.end(); it != queue_.begin();) {
            --it;
            if (!IsWithin(it->group, group)) continue;
            *out = std::move(*it);
            queue_.erase(it);
            return true;
        }
        return false;
    }

    void Run(Task& task) {
        GroupState* const outer = tCurrentGroup;
        const bool outerUrgent = tUrgent;
        tCurrentGroup = task.group;
        tUrgent = task.urgent;
        std::exception_ptr error;
        try {
            task.work();
        } catch (...) {
            error = std::current_exception();
        }
        tCurrentGroup = outer;
        tUrgent = outerUrgent;
        // The work's captures go before the group is told, since the group's
        // owner may end as soon as it is.
        task.work = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (error && !task.group->error) task.group->error = error;
            --task.group->pending;
        }
        changed_.notify_all();
    }

    void WorkerLoop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (stopping_) return;
            if (queue_.empty()) {
                changed_.wait(lock);
                continue;
            }
            // The oldest urgent task, else the oldest: usually the largest
            // piece of work.
            auto it = queue_.begin();
            for (auto scan = queue_.begin(); scan != queue_.end(); ++scan) {
                if (scan->urgent) {
                    it = scan;
                    break;
                }
            }
            Task task = std::move(*it);
            queue_.erase(it);
            lock.unlock();
            Run(task);
            lock.lock();
        }
    }

    const int32_t workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

std::atomic<Pool*> gPool{nullptr};

}  // namespace

TaskPoolScope::TaskPoolScope(int32_t workers) {
    if (workers <= 1 || gPool.load()) return;
    gPool.store(new Pool(workers));
    installed_ = true;
}

TaskPoolScope::~TaskPoolScope() {
    if (!installed_) return;
    delete gPool.exchange(nullptr);
}

bool TasksSpread() {
    return gPool.load() != nullptr;
}

int32_t TaskWorkerCount() {
    Pool* pool = gPool.load();
    return pool ? pool->Workers() : 1;
}

TaskGroup::TaskGroup() : state_(new GroupState{tCurrentGroup, 0, nullptr}) {}

TaskGroup::~TaskGroup() {
    if (Pool* pool = gPool.load()) pool->WaitAll(state_);
    delete state_;
}

void TaskGroup::Run(std::function<void()> task, bool urgent) {
    Pool* pool = gPool.load();
    if (!pool) {
        task();
        return;
    }
    pool->Push(Task{std::move(task), state_, urgent || tUrgent});
}

void TaskGroup::WaitUntil(const std::function<bool()>& done) {
    if (Pool* pool = gPool.load()) pool->WaitUntil(state_, done);
}

void TaskGroup::Wait() {
    if (Pool* pool = gPool.load()) pool->WaitAll(state_);
    if (std::exception_ptr error = std::exchange(state_->error, nullptr)) std::rethrow_exception(error);
}
