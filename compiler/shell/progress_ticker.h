#pragma once
// What the dialog's 500 ms progress timer shows on each tick: the blinking
// heartbeat, the progress bar and the stage label counting down the work items
// left. The display is only touched where something changed since the last
// tick.
#include <cstdint>
#include <string>

// Texts of the stage label. The label shows a format with the number of work
// items left; the formats are told apart by address.
inline constexpr const char* kLabelGeometry = "nexus (%d)";
inline constexpr const char* kLabelVisibility = "portals (%d)";
inline constexpr const char* kLabelLighting = "shadows (%d)";
inline constexpr const char* kLabelColors = "colors";
inline constexpr const char* kLabelError = "Error";
inline constexpr const char* kLabelOk = "Ok";

// The label format of stage 1 to 4.
const char* StageLabelFormat(int stage);

// The format with its "%d" (if any) replaced by the number, at most 127
// characters. A null format gives an empty text.
std::string FormatStageLabel(const char* format, int32_t number);

// The controls the timer drives.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void SetHeartbeat(bool checked) = 0;
    virtual void SetBarRange(int32_t total) = 0;  // 0 .. total
    virtual void SetBarPosition(int32_t position) = 0;
    virtual void SetLabel(const std::string& text) = 0;
    virtual void RepaintBar() = 0;
};

class ProgressTicker {
public:
    // One tick: toggles the heartbeat; then, when the total, the count or the
    // format changed since the last tick, updates the bar's range (total
    // changed), the label with max(total - count, 0) (count or format
    // changed) and the bar's position (count changed), and repaints the bar.
    void Tick(ProgressView& view, int32_t total, int32_t count, const char* format);

private:
    bool heartbeat_ = false;
    int32_t shown_total_ = 0;
    int32_t shown_count_ = 0;
    const char* shown_format_ = nullptr;
};
