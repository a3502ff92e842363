// The compiler's dialog driving fake stage bodies: the stages run one after
// another on threads of their own, the end is reported with "Ok" or "Error",
// and the dialog closes by itself only when asked to and only after success.
#include "compiler/shell/map_compiler_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/file_services.h"
#include "compiler/core/run/command_line.h"
#include "compiler/core/run/startup.h"
#include "platform/ui/control_id.h"
#include "platform/ui/message_beep.h"
#include "platform/ui/window_timer.h"
#include "tests/compiler/shell/shell_test_support.h"
#include "tests/support/real_x.h"
#include "tests/support/widget_input.h"

namespace {

using shell_test::CaptureSink;
using shell_test::PumpFor;
using shell_test::PumpUntil;

// What the fake stage bodies saw.
struct StageTrace {
    // Guards order and threads: stage threads push to them while the test thread reads them
    // through Order().
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // Counts bodies running right now. A non-zero value from fetch_add means another body had not
    // left yet, which is recorded in overlapped.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> release{true};  // false: stage 1 waits until it is set
    // Set by stage 1 just before it polls release, so the test knows the run is held inside stage
    // 1.
    std::atomic<bool> waiting{false};
};

// Each body captures the shared trace, so the trace outlives the dialog when a cancelled stage
// thread keeps running. failing_stage 0 fails no stage, because stages are numbered from 1.
StageBodies FakeBodies(const std::shared_ptr<StageTrace>& trace, int failing_stage = 0) {
    StageBodies bodies;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        // The bodies array is zero-based, so stage N goes into slot N - 1.
        bodies[stage - 1] = [trace, stage, failing_stage] {
            if (trace->inside.fetch_add(1) != 0) trace->overlapped = true;
            {
                std::lock_guard<std::mutex> lock(trace->mutex);
                trace->order.push_back(stage);
                trace->threads.push_back(std::this_thread::get_id());
            }
            // Leaves the progress globals at 10 of 10. The failed-run test expects the bar to show
            // this 10.
            ProgressTotal = 10;
            for (int i = 0; i <= 10; ++i) ProgressCount = i;
            // Only stage 1 can be held, which keeps every hold before any "stage N ran" line.
            if (stage == 1) {
                trace->waiting = true;
                while (!trace->release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The log line is written after the hold, so a stage 1 released after cancelling tries
            // to log once the dialog has ended.
            LogPrintf("stage %d ran\n", stage);
            trace->inside.fetch_sub(1);
            // inside is decremented before the error is raised, so a failing stage does not look
            // like an overlap. Stage 2, for example, raises "E102: stage 2 broke".
            if (stage == failing_stage) CriticalError("E%03d: stage %d broke\n", 100 + stage, stage);
        };
    }
    return bodies;
}

class MapCompilerDialogTest : public testing::Test {
protected:
    // The compiler state is global, so it is reset before and after each test to keep one test's
    // sink and progress out of the next.
    void SetUp() override {
        shell_test::ResetCompilerState();
        console_ = std::make_shared<CaptureSink>();
        trace_ = std::make_shared<StageTrace>();
    }
    void TearDown() override {
        // A held stage 1 is released first. Otherwise WaitForStageThreads would wait for a body
        // that polls forever.
        trace_->release = true;
        EXPECT_TRUE(shell_test::WaitForStageThreads());
        // The dialog is destroyed only after every stage thread has finished.
        dialog_.reset();
        shell_test::ResetCompilerState();
    }

    // Builds the setup with the fake bodies and the capturing console, then constructs,
    // initialises and shows the dialog. Initialise must return true here; command lines that end
    // the program are tested separately. Calling it again replaces the dialog held in dialog_.
    MapCompilerDialog& Open(const std::string& command_line, int failing_stage = 0,
                            bool end_when_done = false) {
        MapCompilerSetup setup;
        setup.bodies = FakeBodies(trace_, failing_stage);
        setup.console = console_;
        setup.endWhenDone = end_when_done;
        setup.startTime = CurrentSeconds();
        dialog_ = std::make_unique<MapCompilerDialog>(std::move(setup));
        EXPECT_TRUE(dialog_->Initialise(command_line));
        dialog_->show();
        return *dialog_;
    }

    template <typename T>
    T* Control(int id) {
        // Looks up a child by its control id. qobject_cast gives null if the widget is not a T.
        return qobject_cast<T*>(plat::GetDlgItem(dialog_.get(), id));
    }
    QString ButtonText() { return Control<QPushButton>(kControlButton)->text(); }
    QString LabelText() { return Control<QLabel>(kControlStageLabel)->text(); }
    QStringList Items() {
        QStringList items;
        QListWidget* list = Control<QListWidget>(kControlLog);
        for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
        return items;
    }
    // The order is copied under the lock because stage threads may still be pushing to it.
    std::vector<int> Order() {
        std::lock_guard<std::mutex> lock(trace_->mutex);
        return trace_->order;
    }

    // Makes the dialog the active window with the focus on the control.
    virtual void Focus(QWidget* control) { testing_support::FocusWidget(control); }
    // A key typed into the active window; x_key is its name for the X server.
    virtual void Type(int qt_key, Qt::KeyboardModifiers modifiers, const char* x_key) {
        (void)x_key;
        // The default typing ignores x_key; the real-X subclass uses only x_key.
        testing_support::TypeKey(qt_key, modifiers);
    }

    // Shared by both fixtures, so the same steps run with synthetic keys and with keys sent
    // through an X server.
    void CheckKeys();

    std::shared_ptr<CaptureSink> console_;
    std::shared_ptr<StageTrace> trace_;
    std::unique_ptr<MapCompilerDialog> dialog_;
};

// Return and keypad Enter press the button once the run is over, wherever the
// focus is in the dialog, and the program ends with the run's exit code; while
// a stage runs they cancel nothing. Escape ends a running compile as
// cancelled.
void MapCompilerDialogTest::CheckKeys() {
    // The three ways a run can end, with the exit code each must report. An empty command line
    // shows the usage and runs no stage.
    const struct End {
        const char* name;
        const char* command_line;
        int failing_stage;
        int exit_code;
    } ends[] = {
        {"complete run", "level -pal p.pcx", 0, kExitSuccess},
        {"stage 3 failed", "level -pal p.pcx", 3, kExitCriticalError},
        {"usage", "", 0, kExitUsage},
    };
    // Return and keypad Enter. Enter carries KeypadModifier, as the keypad sends it.
    const struct Key {
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        const char* x_key;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier, "Return"}, {Qt::Key_Enter, Qt::KeypadModifier, "KP_Enter"}};

    // 3 ends x 2 focus controls x 2 keys = 12 runs, each on a fresh dialog and trace.
    for (const End& end : ends) {
        for (int focus : {int(kControlButton), int(kControlLog)}) {
            for (const Key& key : keys) {
                SCOPED_TRACE(std::string(end.name) + ", focus on " + std::to_string(focus) + ", " +
                             key.x_key);
                // The previous run's threads must finish before the reset. Otherwise they could
                // still write to the globals being cleared.
                ASSERT_TRUE(shell_test::WaitForStageThreads());
                shell_test::ResetCompilerState();
                trace_ = std::make_shared<StageTrace>();
                // Holds stage 1 so the first key arrives while a stage is running.
                trace_->release = false;
                MapCompilerDialog& dialog = Open(end.command_line, end.failing_stage);
                QWidget* control = Control<QWidget>(focus);
                // Only a command line that starts stages can be held. The usage case goes straight
                // to the end-of-run key.
                if (*end.command_line) {
                    ASSERT_TRUE(PumpUntil([&] { return trace_->waiting.load(); }));
                    Focus(control);
                    Type(key.qt_key, key.modifiers, key.x_key);
                    // Gives the key 200 ms to be handled. The dialog must still be running
                    // afterwards.
                    PumpFor(200);
                    EXPECT_FALSE(dialog.Ended()) << "the key cancelled the compile";
                    trace_->release = true;
                }
                // Once the run is over, the same key on the same control must press Ok, hide the
                // dialog and set the exit code.
                ASSERT_TRUE(PumpUntil([&] { return dialog.RunOver(); }));
                Focus(control);
                Type(key.qt_key, key.modifiers, key.x_key);
                ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); })) << "the key did not press Ok";
                EXPECT_FALSE(dialog.isVisible());
                EXPECT_EQ(dialog.ExitCode(), end.exit_code);
            }
        }
    }

    // Last check: Escape typed while stage 1 is held, with the focus on the log, ends the run as
    // cancelled.
    ASSERT_TRUE(shell_test::WaitForStageThreads());
    shell_test::ResetCompilerState();
    trace_ = std::make_shared<StageTrace>();
    trace_->release = false;
    MapCompilerDialog& dialog = Open("level -pal p.pcx");
    ASSERT_TRUE(PumpUntil([&] { return trace_->waiting.load(); }));
    Focus(Control<QWidget>(kControlLog));
    Type(Qt::Key_Escape, Qt::NoModifier, "Escape");
    ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); }));
    EXPECT_EQ(dialog.ExitCode(), kExitCancelled);
}

TEST_F(MapCompilerDialogTest, AllFourStagesRunInOrderOnTheirOwnThreads) {
    // The beep count is read first, so the end of the run can be shown to beep.
    const int beeps = plat::MessageBeepCount();
    MapCompilerDialog& dialog = Open("level -pal p.pcx");
    // The button reads Cancel while a stage runs and Ok afterwards.
    EXPECT_EQ(ButtonText(), "Cancel");
    ASSERT_TRUE(PumpUntil([&] { return dialog.RunOver(); }));

    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(trace_->overlapped);
    // No body may run on the test's own thread.
    for (std::thread::id thread : trace_->threads) EXPECT_NE(thread, std::this_thread::get_id());
    // A completed stage records its number ORed with kStageRunning and kStageFinished. The failure
    // test shows stages that never started keep only their number.
    for (int stage = 1; stage <= kStageCount; ++stage)
        EXPECT_EQ(dialog.StageRecordValue(stage), uint32_t(stage) | kStageRunning | kStageFinished);

    const std::string log = console_->All();
    // rfind with position 0 is true only when the log starts with the banner.
    EXPECT_EQ(log.rfind("LVX to LVC Compiler V5.24 (LVC6)\n", 0), 0u);
    EXPECT_NE(log.find("stage 1 ran\nstage 2 ran\nstage 3 ran\nstage 4 ran\n"), std::string::npos);
    // The search for " sec\n\n " starts at the time line, so the two must appear in this order.
    const size_t time = log.find(" \nTime: ");
    ASSERT_NE(time, std::string::npos);
    EXPECT_NE(log.find(" sec\n\n ", time), std::string::npos);
    EXPECT_EQ(console_->Errors(), "");

    EXPECT_EQ(ButtonText(), "Ok");
    EXPECT_EQ(LabelText(), "Ok");
    // The progress timer must be stopped once the run is over.
    EXPECT_FALSE(plat::IsTimerSet(&dialog, kProgressTimerId));
    EXPECT_GT(plat::MessageBeepCount(), beeps);
    EXPECT_TRUE(Items().contains("stage 4 ran"));
    // The last row is selected, so the newest line is the one shown.
    EXPECT_EQ(Control<QListWidget>(kControlLog)->currentRow(), Items().size() - 1);

    // Without -close the dialog waits for the button.
    PumpFor(600);
    EXPECT_FALSE(dialog.Ended());
    EXPECT_TRUE(dialog.isVisible());
    Control<QPushButton>(kControlButton)->click();
    ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); }));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ExitCode(), kExitSuccess);
    // After the end, logging returns -1.
    EXPECT_EQ(LogPrintf("after the end\n"), -1);
}

TEST_F(MapCompilerDialogTest, ReturnPressesOkOnlyOnceTheRunIsOver) {
    CheckKeys();
}

// The same keys typed through an X server (the suite's real-X CTest entry);
// skipped offscreen. A key counts as typed once the dialog has it: one that a
// loaded machine delivers late must not land after the step it was meant for.
class RealXMapCompilerDialogTest : public MapCompilerDialogTest {
protected:
    void SetUp() override {
        MapCompilerDialogTest::SetUp();
        if (testing_support::HaveRealX()) return;
        if (std::getenv("ZIV_REQUIRE_X")) FAIL() << "no X server with xdotool";
        GTEST_SKIP() << "needs an X server and xdotool";
    }
    void Focus(QWidget* control) override {
        ASSERT_TRUE(testing_support::ActivateWindow(control)) << "the dialog never became active";
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == control; }));
    }
    void Type(int, Qt::KeyboardModifiers, const char* x_key) override {
        ASSERT_TRUE(testing_support::KeyDelivered(x_key)) << x_key << " never arrived";
    }
};

TEST_F(RealXMapCompilerDialogTest, ReturnPressesOkOnlyOnceTheRunIsOver) {
    CheckKeys();
}

TEST_F(MapCompilerDialogTest, CloseOptionEndsTheDialogAfterTheLastStage) {
    // With -close, the dialog ends by itself once all four stages have completed.
    MapCompilerDialog& dialog = Open("level -pal p.pcx -close");
    ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); }));
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(dialog.ExitCode(), kExitSuccess);
    EXPECT_NE(console_->All().find("Time: "), std::string::npos);
}

TEST_F(MapCompilerDialogTest, CriticalErrorInStageTwoStopsTheRunAndKeepsTheDialogOpen) {
    // Stage 2 raises a critical error even though -close was given.
    MapCompilerDialog& dialog = Open("level -pal p.pcx -close", 2);
    ASSERT_TRUE(PumpUntil([&] { return dialog.RunOver(); }));

    EXPECT_EQ(Order(), (std::vector<int>{1, 2}));
    EXPECT_EQ(dialog.StageRecordValue(1), 1u | kStageRunning | kStageFinished);
    EXPECT_EQ(dialog.StageRecordValue(2), 2u | kStageFailed | kStageFinished);
    EXPECT_EQ(dialog.StageRecordValue(3), 3u);
    EXPECT_EQ(dialog.StageRecordValue(4), 4u);

    EXPECT_EQ(LabelText(), "Error");
    EXPECT_EQ(ButtonText(), "Ok");
    EXPECT_STREQ(dialog.LabelFormat(), "Error");
    // The bar keeps the ProgressTotal that the failing body set.
    EXPECT_EQ(Control<QProgressBar>(kControlProgress)->value(), 10);  // ProgressTotal
    EXPECT_FALSE(plat::IsTimerSet(&dialog, kProgressTimerId));
    // The error output is the critical-error banner followed by the stage's message.
    EXPECT_EQ(console_->Errors(), "\n------ CRITICAL ERROR ------\nE102: stage 2 broke\n");
    // A failed run prints no time line.
    EXPECT_EQ(console_->All().find("Time:"), std::string::npos);
    EXPECT_TRUE(Items().contains("E102: stage 2 broke"));

    // -close asks for the end of a complete run only.
    PumpFor(1200);
    EXPECT_FALSE(dialog.Ended());
    EXPECT_TRUE(dialog.isVisible());
    // Stages 3 and 4 never start, even while the dialog keeps running.
    EXPECT_EQ(Order().size(), 2u);
    EXPECT_EQ(dialog.ExitCode(), kExitCriticalError);

    Control<QPushButton>(kControlButton)->click();
    ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); }));
    EXPECT_EQ(dialog.ExitCode(), kExitCriticalError);
}

TEST_F(MapCompilerDialogTest, WithoutAnyoneToPressTheButtonAFailedRunEndsToo) {
    // With endWhenDone, even a failed run ends the dialog, unlike -close.
    MapCompilerDialog& dialog = Open("level -pal p.pcx", 1, /*end_when_done=*/true);
    ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); }));
    EXPECT_EQ(Order(), (std::vector<int>{1}));
    EXPECT_EQ(dialog.ExitCode(), kExitCriticalError);
}

TEST_F(MapCompilerDialogTest, InvalidArgumentsShowTheUsageAndRunNoStage) {
    const int beeps = plat::MessageBeepCount();
    // An empty command line passes Initialise, prints the banner and the usage texts, and runs no
    // stage.
    MapCompilerDialog& dialog = Open("");
    ASSERT_TRUE(PumpUntil([&] { return dialog.RunOver(); }));
    EXPECT_EQ(console_->All(), std::string("LVX to LVC Compiler V5.24 (LVC6)\n") + "\n " + kUsageTexts[0] +
                                   kUsageTexts[1] + "\n ");
    EXPECT_EQ(ButtonText(), "Ok");
    EXPECT_STREQ(dialog.LabelFormat(), "Ok");
    // A timer tick after the run has ended must not overwrite the "Ok" label.
    dialog.ProgressTimerProc();
    EXPECT_EQ(LabelText(), "Ok");
    EXPECT_GT(plat::MessageBeepCount(), beeps);
    for (int stage = 1; stage <= kStageCount; ++stage)
        EXPECT_EQ(dialog.StageRecordValue(stage), uint32_t(stage));
    EXPECT_TRUE(Order().empty());
    // The usage end reports a non-zero exit code and waits for the button: 300 ms of pumping does
    // not end it.
    EXPECT_NE(dialog.ExitCode(), 0);
    PumpFor(300);
    EXPECT_FALSE(dialog.Ended());
}

TEST_F(MapCompilerDialogTest, InvalidArgumentsWithCloseEndTheDialog) {
    // An invalid command line with -close ends the dialog, with the usage exit code.
    MapCompilerDialog& dialog = Open("-close");
    ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); }));
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(dialog.ExitCode(), kExitUsage);
    // The usage was complete before the dialog closed.
    EXPECT_EQ(console_->All(), std::string("LVX to LVC Compiler V5.24 (LVC6)\n") + "\n " + kUsageTexts[0] +
                                   kUsageTexts[1] + "\n ");
}

// For these command lines Initialise returns false. The program ends with the given code and
// errors, and no window is shown and no timer is set.
TEST_F(MapCompilerDialogTest, CommandLineThatEndsTheProgramShowsNoDialog) {
    struct Case {
        const char* command_line;
        int exit_code;
        const char* errors;
    };
    for (const Case& c :
         {Case{"level -pal p -jitter", kExitCriticalError,
               "\n------ CRITICAL ERROR ------\nMissing command-line parameter for -jitter\n"},
          Case{"level -pal p -r 200,57", kExitRefused, "Invalid option :  -r 200,57\n"}}) {
        SCOPED_TRACE(c.command_line);
        // Each case has its own reset, console and stack dialog. The shared trace only proves that
        // no body ran.
        shell_test::ResetCompilerState();
        auto console = std::make_shared<CaptureSink>();
        MapCompilerSetup setup;
        setup.bodies = FakeBodies(trace_);
        setup.console = console;
        MapCompilerDialog dialog(std::move(setup));
        EXPECT_FALSE(dialog.Initialise(c.command_line));
        EXPECT_EQ(dialog.ExitCode(), c.exit_code);
        EXPECT_EQ(console->Errors(), c.errors);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(plat::IsTimerSet(&dialog, kProgressTimerId));
    }
    EXPECT_TRUE(Order().empty());
}

// Stage 1 is held, then the button, still reading Cancel, is clicked.
TEST_F(MapCompilerDialogTest, ClosingDuringAStageEndsTheRunAsCancelled) {
    trace_->release = false;
    MapCompilerDialog& dialog = Open("level -pal p.pcx");
    ASSERT_TRUE(PumpUntil([&] { return trace_->waiting.load(); }));
    Control<QPushButton>(kControlButton)->click();
    ASSERT_TRUE(PumpUntil([&] { return dialog.Ended(); }));
    EXPECT_EQ(dialog.ExitCode(), kExitCancelled);
    // The dialog has ended while the held stage thread is still alive.
    EXPECT_EQ(LiveStageThreads(), 1);

    // The stage thread goes on, but writes nowhere and starts nothing.
    trace_->release = true;
    ASSERT_TRUE(shell_test::WaitForStageThreads());
    PumpFor(100);
    EXPECT_EQ(Order(), (std::vector<int>{1}));
    EXPECT_EQ(dialog.StageRecordValue(2), 2u);
    EXPECT_EQ(console_->All().find("stage 1 ran"), std::string::npos);
}

TEST_F(MapCompilerDialogTest, LabelCountsDownTheWorkLeft) {
    trace_->release = false;
    MapCompilerDialog& dialog = Open("level -pal p.pcx");
    ASSERT_TRUE(PumpUntil([&] { return trace_->waiting.load(); }));
    auto* bar = Control<QProgressBar>(kControlProgress);

    // 10 total with 3 done leaves 10 - 3 = 7 for the label, and the bar is set to 3 of 10.
    ProgressTotal = 10;
    ProgressCount = 3;
    dialog.ProgressTimerProc();
    EXPECT_EQ(LabelText(), "nexus (7)");
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 3);

    // 12 done of 10 total shows 0 left rather than -2, and the bar is held at its maximum of 10.
    ProgressCount = 12;
    dialog.ProgressTimerProc();
    EXPECT_EQ(LabelText(), "nexus (0)");
    EXPECT_EQ(bar->value(), 10);  // the bar keeps inside its range

    // A total of 0 must still leave the bar with a real range. A range of 0 to 0 would show a busy
    // bar.
    ProgressTotal = 0;
    ProgressCount = 0;
    dialog.ProgressTimerProc();
    EXPECT_EQ(LabelText(), "nexus (0)");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GT(bar->maximum(), bar->minimum());  // an empty bar, not a busy one
}

// Each ProgressTimerProc call flips the heartbeat, so two calls bring it back to where it started.
TEST_F(MapCompilerDialogTest, HeartbeatBlinksWithTheTimer) {
    trace_->release = false;
    MapCompilerDialog& dialog = Open("level -pal p.pcx");
    auto* heartbeat = Control<QRadioButton>(kControlHeartbeat);
    ASSERT_TRUE(plat::IsTimerSet(&dialog, kProgressTimerId));

    const bool before = heartbeat->isChecked();
    dialog.ProgressTimerProc();
    EXPECT_NE(heartbeat->isChecked(), before);
    dialog.ProgressTimerProc();
    EXPECT_EQ(heartbeat->isChecked(), before);

    // The 500 ms timer does the same by itself.
    int changes = 0;
    bool last = heartbeat->isChecked();
    // Watches for two flips within 5 s, which can come only from the running timer.
    PumpUntil(
        [&] {
            if (heartbeat->isChecked() != last) {
                last = heartbeat->isChecked();
                ++changes;
            }
            return changes >= 2;
        },
        5000);
    EXPECT_GE(changes, 2);
}

TEST_F(MapCompilerDialogTest, WithoutADisplayTheListIsBroughtUpToDateOnTheTimerAndAtTheEnd) {
    StageBodies bodies;
    for (StageBody& body : bodies) body = [] {};
    // Only the first body does anything: it logs, is held, then logs again.
    bodies[0] = [trace = trace_] {
        LogPrintf("first\n");
        trace->waiting = true;
        while (!trace->release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        LogPrintf("second\n");
    };
    trace_->release = false;
    MapCompilerSetup setup;
    setup.bodies = bodies;
    setup.console = console_;
    // With logOnTimer, the list takes new lines only on a timer tick or at the end of the run.
    setup.logOnTimer = true;
    dialog_ = std::make_unique<MapCompilerDialog>(std::move(setup));
    ASSERT_TRUE(dialog_->Initialise("level -pal p.pcx"));
    ASSERT_TRUE(PumpUntil([&] { return trace_->waiting.load(); }));
    EXPECT_NE(console_->All().find("first\n"), std::string::npos);

    // No tick: the line waits, whatever the dialog handles meanwhile.
    plat::KillTimer(dialog_.get(), kProgressTimerId);
    PumpFor(200);
    EXPECT_FALSE(Items().contains("first"));
    dialog_->ProgressTimerProc();
    EXPECT_TRUE(Items().contains("first"));

    trace_->release = true;
    ASSERT_TRUE(PumpUntil([&] { return dialog_->RunOver(); }));
    EXPECT_TRUE(Items().contains("second"));
    // What the end of the run logs is there too, with the timer stopped.
    EXPECT_FALSE(Items().filter("Time:").isEmpty());
    EXPECT_LT(console_->All().find("first\n"), console_->All().find("second\n"));
}

TEST_F(MapCompilerDialogTest, LongLinesFromAStageAreWrappedInTheList) {
    StageBodies bodies;
    for (StageBody& body : bodies) body = [] {};
    // A 200-character line becomes 79 + 79 + 42 in the list, like the log list's own wrapping.
    bodies[0] = [] { LogPrintf("%s\n", std::string(200, 'w').c_str()); };
    MapCompilerSetup setup;
    setup.bodies = bodies;
    dialog_ = std::make_unique<MapCompilerDialog>(std::move(setup));
    ASSERT_TRUE(dialog_->Initialise("level -pal p.pcx"));
    ASSERT_TRUE(PumpUntil([&] { return dialog_->RunOver(); }));
    const QStringList items = Items();
    EXPECT_TRUE(items.contains(QString(79, 'w')));
    EXPECT_TRUE(items.contains(QString(42, 'w')));
    for (const QString& item : items) EXPECT_LT(item.size(), 80);
}

}  // namespace
