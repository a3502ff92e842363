#pragma once
// Dialog 102 "Map Compiler": the compiler's whole user interface. It shows the
// log, the stage label, the progress bar and a blinking heartbeat, runs the
// four compile stages one after another on threads of their own, and ends
// with "Ok" or "Error" on its one button.
#include <QDialog>
#include <memory>
#include <string>

#include "compiler/shell/dialog_log_sink.h"
#include "compiler/shell/progress_ticker.h"
#include "compiler/shell/stage_thread.h"
#include "platform/ui/posted_message.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// Control ids of the dialog.
enum : int {
    kDialogMapCompiler = 102,
    kControlButton = 2,  // "Cancel", "Ok" at the end
    kControlProgress = 1003,
    kControlLog = 1004,
    kControlStageLabel = 1005,
    kControlHeartbeat = 1006,
};

// Private messages of the dialog.
enum : unsigned {
    kMsgStageFinished = 0x8001,  // lParam: the stage's record
    kMsgStartNextStage = 0x8002,
    // Sent by the log sink from the thread that logs.
    kMsgLogChanged = 0x8100,
    kMsgStopProgressTimer = 0x8101,
    kMsgBeep = 0x8102,
};

inline constexpr int kProgressTimerId = 1;
inline constexpr int kProgressTimerMilliseconds = 500;

// The exit code when the dialog was closed before the run was over.
inline constexpr int kExitCancelled = 3;

struct MapCompilerSetup {
    StageBodies bodies = CompilerStageBodies();
    // Prints the raw log text besides the list (standard output, errors also
    // on standard error); null: the log goes only to the list.
    std::shared_ptr<LogSink> console;
    // Nobody can press the button (no display): once the run is over, with
    // "Ok" or "Error", the dialog closes by itself.
    bool endWhenDone = false;
    // Nobody sees the list (no display): it is brought up to date on the
    // progress timer and when the run is over, not for every piece of log
    // text (drawing it cost the compile a good share of its time). The
    // console still gets every piece at once.
    bool logOnTimer = false;
    // When the program started (CurrentSeconds); "Time:" counts from here.
    double startTime = 0;
};

class MapCompilerDialog : public QDialog {
public:
    explicit MapCompilerDialog(MapCompilerSetup setup, QWidget* parent = nullptr);
    // The dialog's log sink is removed; stage threads still running keep
    // their records and post nothing any more.
    ~MapCompilerDialog() override;

    // The dialog's initialisation: installs the log sink, logs the banner,
    // parses the command line into gOptions, starts the progress timer and
    // posts the start of the first stage. False when the program is to end at
    // once without showing the dialog (a critical error or a refused value
    // while parsing); ExitCode() then gives the program's exit code.
    bool Initialise(const std::string& commandLine);

    // The program's exit code: 0 after a complete run, the usage code after
    // invalid arguments, the failed stage thread's code (1) after a stage
    // error, kExitCancelled when closed before the run was over. Only after a
    // complete run is there a compiled level of the run (run_output.h).
    int ExitCode() const { return exit_code_; }
    // The run is over: the button reads "Ok" (success, usage, or error).
    bool RunOver() const { return run_over_; }
    // The dialog has handled WM_CLOSE.
    bool Ended() const { return ended_; }

    uint32_t StageRecordValue(int stage) const { return run_->table.Value(stage); }
    const char* LabelFormat() const { return label_format_; }

    // The 500 ms timer's callback (timer 1).
    void ProgressTimerProc();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Controls;

    void DialogProc(const plat::Message& message);
    void StartNextStage();
    void ShowUsage();
    void FinishRun();
    // A stage failed, or the level could not be begun or put in place: the
    // button reads "Ok", the label "Error", and the run ends with the code.
    void RunFailed(int exitCode);
    // Logs the critical error "E005 - can't write file" for the compiled level
    // and fails the run.
    void CannotWriteLevel();
    void ShowOkButton();
    void EndDialog();
    void RefreshLog();
    // Brings the list up to date when log text came since it last was.
    void RefreshPendingLog();
    void HandleLogNotice(DialogLogSink::Notice notice);
    void PostClose();

    MapCompilerSetup setup_;
    plat::MessageWindow* messages_;
    std::shared_ptr<DialogLogSink> sink_;
    std::shared_ptr<StageRun> run_;
    std::unique_ptr<Controls> controls_;
    ProgressTicker ticker_;

    const char* label_format_ = nullptr;
    bool valid_arguments_ = false;
    bool close_requested_ = false;
    bool run_over_ = false;
    bool ended_ = false;
    bool log_pending_ = false;
    int exit_code_ = 0;
};
