// The progress timer's display: heartbeat, bar and the stage label counting
// down the work items left, touched only where something changed.
#include "compiler/shell/progress_ticker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Heartbeats are recorded apart from the other calls, so tests can check bar and label changes
// without the toggle getting in the way.
class RecordingView : public ProgressView {
public:
    void SetHeartbeat(bool checked) override { heartbeats.push_back(checked); }
    void SetBarRange(int32_t total) override { calls.push_back("range " + std::to_string(total)); }
    void SetBarPosition(int32_t position) override { calls.push_back("pos " + std::to_string(position)); }
    void SetLabel(const std::string& text) override { calls.push_back("label " + text); }
    void RepaintBar() override { calls.push_back("repaint"); }

    std::vector<bool> heartbeats;
    std::vector<std::string> calls;
};

TEST(ProgressTicker, HeartbeatTogglesEveryTick) {
    RecordingView view;
    ProgressTicker ticker;
    // With total 0, count 0 and no format, nothing differs from the start state, so only the
    // heartbeat is set. It is checked first, then alternates.
    for (int i = 0; i < 4; ++i) ticker.Tick(view, 0, 0, nullptr);
    EXPECT_EQ(view.heartbeats, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(view.calls.empty());  // nothing changed from the start state
}

TEST(ProgressTicker, LabelCountsDownTheItemsLeft) {
    struct Step {
        int32_t total, count;
        const char* format;
        std::vector<std::string> calls;
    };
    // The label is rebuilt only when the count or the format changes. A new total only resets the
    // range, so 20/12 keeps "nexus (0)" until the visibility format gives 20 - 12 = 8. A step with
    // no change makes no call at all, not even a repaint. The position is passed on unclamped, as
    // 12 shows.
    const std::vector<Step> steps = {
        {0, 0, kLabelGeometry, {"label nexus (0)", "repaint"}},
        {10, 0, kLabelGeometry, {"range 10", "repaint"}},
        {10, 3, kLabelGeometry, {"label nexus (7)", "pos 3", "repaint"}},
        {10, 3, kLabelGeometry, {}},
        {10, 12, kLabelGeometry, {"label nexus (0)", "pos 12", "repaint"}},
        {20, 12, kLabelGeometry, {"range 20", "repaint"}},
        {20, 12, kLabelVisibility, {"label portals (8)", "repaint"}},
        {5, 0, kLabelColors, {"range 5", "label colors", "pos 0", "repaint"}},
    };
    RecordingView view;
    ProgressTicker ticker;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.total) + "/" + std::to_string(step.count));
        view.calls.clear();
        ticker.Tick(view, step.total, step.count, step.format);
        EXPECT_EQ(view.calls, step.calls);
    }
}

TEST(ProgressTicker, LabelTexts) {
    // A format without %d, such as the colors one, ignores the count. A null format gives an empty
    // label.
    EXPECT_EQ(FormatStageLabel(kLabelLighting, 42), "shadows (42)");
    EXPECT_EQ(FormatStageLabel(kLabelColors, 42), "colors");
    EXPECT_EQ(FormatStageLabel(kLabelOk, 0), "Ok");
    EXPECT_EQ(FormatStageLabel(nullptr, 3), "");
    // Stages 1 to 4 each have their own format, and a stage beyond 4 gets nullptr.
    EXPECT_STREQ(StageLabelFormat(1), "nexus (%d)");
    EXPECT_STREQ(StageLabelFormat(2), "portals (%d)");
    EXPECT_STREQ(StageLabelFormat(3), "shadows (%d)");
    EXPECT_STREQ(StageLabelFormat(4), "colors");
    EXPECT_EQ(StageLabelFormat(5), nullptr);
}

}  // namespace
