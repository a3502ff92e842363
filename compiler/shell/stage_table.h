#pragma once
// The four compile stages and their records. A stage record is one word: the
// stage kind in bits 0-3 and the state bits below; beside it the id of the
// thread that runs the stage. Records are written by the stage's thread and
// read by the dialog after the thread's "finished" message.
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

enum StageKind : uint32_t {
    kStageGeometry = 1,
    kStageVisibility = 2,
    kStageLighting = 3,
    kStageColors = 4,
};

inline constexpr int kStageCount = 4;

inline constexpr uint32_t kStageKindMask = 0x0f;
inline constexpr uint32_t kStageRunning = 0x10;   // the thread has started the body
inline constexpr uint32_t kStageFinished = 0x20;  // the body returned, or failed
inline constexpr uint32_t kStageFailed = 0x80;    // a critical error ended the stage
// Any of these bits: the stage has been started, and is not started again.
inline constexpr uint32_t kStageStartedMask = 0xff0;
// The bits a stage thread clears when it starts the body or fails.
inline constexpr uint32_t kStageStateMask = 0xfff0;

using StageRecord = std::atomic<uint32_t>;

class StageTable {
public:
    // Records 1, 2, 3 and 4, no thread.
    StageTable();
    StageTable(const StageTable&) = delete;
    StageTable& operator=(const StageTable&) = delete;

    // Stage 1 to 4.
    StageRecord& Record(int stage) { return records_[stage - 1]; }
    uint32_t Value(int stage) const { return records_[stage - 1].load(); }

    std::thread::id ThreadId(int stage) const { return thread_ids_[stage - 1].load(); }
    void SetThreadId(int stage, std::thread::id id) { thread_ids_[stage - 1].store(id); }

    // The first stage, in the order 1 to 4, that has not been started; 0 when
    // all have.
    int NextUnstarted() const;

    // The record of the stage that the thread runs; null for the empty id and
    // for a thread that runs no stage.
    StageRecord* FindStageRecord(std::thread::id thread);

private:
    std::array<StageRecord, kStageCount> records_;
    std::array<std::atomic<std::thread::id>, kStageCount> thread_ids_;
};
