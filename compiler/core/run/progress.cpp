/*
 * Defines the two shared progress counters, both starting at 0.
 */
#include "compiler/core/run/progress.h"

std::atomic<int32_t> ProgressTotal{0};
std::atomic<int32_t> ProgressCount{0};
