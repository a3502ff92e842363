/*
 * Starts each record as its bare stage kind, then scans stages in order to pick the next one or
 * find a thread's record.
 */
#include "compiler/shell/stage_table.h"

StageTable::StageTable() {
    for (int stage = 1; stage <= kStageCount; ++stage) {
        records_[stage - 1].store(static_cast<uint32_t>(stage));
        thread_ids_[stage - 1].store(std::thread::id());
    }
}

int StageTable::NextUnstarted() const {
    for (int stage = 1; stage <= kStageCount; ++stage)
        if ((Value(stage) & kStageStartedMask) == 0) return stage;
    return 0;
}

StageRecord* StageTable::FindStageRecord(std::thread::id thread) {
    // Unassigned stages hold the empty id, so matching it would wrongly return stage 1.
    if (thread == std::thread::id()) return nullptr;
    for (int stage = 1; stage <= kStageCount; ++stage)
        if (ThreadId(stage) == thread) return &Record(stage);
    return nullptr;
}
