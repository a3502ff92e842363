/*
 * Maps stage numbers to label formats, fills a format's number into the label and drives a
 * ProgressView each tick, comparing against the last shown values so unchanged controls stay
 * untouched.
 */
#include "compiler/shell/progress_ticker.h"

#include <algorithm>

namespace {
constexpr size_t kMaxLabel = 127;
}

const char* StageLabelFormat(int stage) {
    switch (stage) {
        case 1:
            return kLabelGeometry;
        case 2:
            return kLabelVisibility;
        case 3:
            return kLabelLighting;
        case 4:
            return kLabelColors;
        default:
            // Any stage outside 1 to 4 gives null, which FormatStageLabel shows as an empty label.
            return nullptr;
    }
}

std::string FormatStageLabel(const char* format, int32_t number) {
    if (!format) return std::string();
    std::string text(format);
    // The formats are the fixed texts above; only their one "%d" is filled in.
    size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    if (text.size() > kMaxLabel) text.resize(kMaxLabel);
    return text;
}

void ProgressTicker::Tick(ProgressView& view, int32_t total, int32_t count, const char* format) {
    heartbeat_ = !heartbeat_;
    view.SetHeartbeat(heartbeat_);

    const bool total_changed = total != shown_total_;
    const bool count_changed = count != shown_count_;
    // Formats are compared by address, so only the same constant counts as unchanged.
    const bool format_changed = format != shown_format_;
    if (!total_changed && !count_changed && !format_changed) return;

    if (total_changed) {
        shown_total_ = total;
        view.SetBarRange(total);
    }
    if (count_changed || format_changed) {
        shown_format_ = format;
        // The label counts down what is left: total 200 and count 150 give "nexus (50)"; a count
        // above the total shows 0.
        view.SetLabel(FormatStageLabel(format, std::max(total - count, 0)));
    }
    if (count_changed) {
        shown_count_ = count;
        view.SetBarPosition(count);
    }
    view.RepaintBar();
}
