#pragma once
// Background tasks: the long jobs of build and run (the level compiler, the
// engine runner) each run on a thread of their own, in one of four slots, so
// that the user interface never waits for them. A task may show message boxes
// and post messages (by posting, never by touching a widget); it must not
// wait for the user-interface thread.

#include <cstdint>

inline constexpr int kBackgroundTaskSlots = 4;

// The task's work; its result is kept in the slot.
using BackgroundTaskFunction = int32_t (*)(void* userData);
// Runs on the task's thread after the slot became free again.
using BackgroundTaskCompletion = void (*)(void* userData);

// Claims the first free slot and starts the task on a new thread. 0 when it
// started; -1 when the task is null, every slot is busy (the task never runs)
// or no thread could be made. Callable from any thread, task threads
// included.
int StartBackgroundTask(BackgroundTaskFunction task, BackgroundTaskCompletion completion, void* userData);

// The slots now busy (0 to 4).
int BusyBackgroundTaskCount();

// What the task that last ran to its end in the slot returned (0 before).
int32_t BackgroundTaskResult(int slot);

// Waits until no task thread is left, completion functions included; false
// when some still run after the time (in milliseconds). For the end of the
// program and for tests: the user interface does not wait for tasks otherwise.
bool WaitForBackgroundTasks(int timeoutMs);
