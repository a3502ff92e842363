#pragma once
// The progress of the running compile stage, for the dialog's progress bar and
// stage label: a stage sets ProgressTotal to the number of work items of its
// current step and ProgressCount to the items done. Only the dialog's timer
// reads them; a value it reads a moment late only delays the display.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> ProgressTotal;
extern std::atomic<int32_t> ProgressCount;
