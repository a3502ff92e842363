#include "compiler/shell/map_compiler_dialog.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <thread>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/file_services.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/run_output.h"
#include "compiler/core/run/startup.h"
#include "compiler/shell/compiler_icon.h"
#include "compiler/shell/out_of_memory.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/message_beep.h"
#include "platform/ui/message_box.h"
#include "platform/ui/top_most.h"
#include "platform/ui/window_timer.h"

namespace {

QString LogText(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// A list box shows whole rows only: its height shrinks to the rows that fit.
// The dialog's template lets the log reach into the progress bar and relied on
// this to keep the two apart, so the rows must also end above the bar.
void FitToWholeRows(QListWidget* list, int bottom_limit) {
    list->addItem(QStringLiteral("X"));
    const int row = list->sizeHintForRow(0);
    delete list->takeItem(0);
    const int frame = 2 * list->frameWidth();
    const int room = std::min(list->height(), bottom_limit - list->y());
    if (row <= 0 || room <= frame + row) return;
    list->resize(list->width(), frame + (room - frame) / row * row);
}

}  // namespace

// The dialog's controls, and the progress display on them.
class MapCompilerDialog::Controls : public ProgressView {
public:
    explicit Controls(QDialog* dialog) {
        button = new QPushButton(QStringLiteral("Cancel"), dialog);
        plat::PlaceInDialogUnits(button, 175, 5, 46, 14);
        button->setAutoDefault(false);

        log = new QListWidget(dialog);
        plat::PlaceInDialogUnits(log, 6, 20, 215, 90);
        log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Long lines are cut at the edge, as the list box had no horizontal
        // scroll bar.
        log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        log->setTextElideMode(Qt::ElideNone);
        log->setSelectionMode(QAbstractItemView::SingleSelection);

        label = new QLabel(dialog);
        plat::PlaceInDialogUnits(label, 5, 5, 160, 9);

        bar = new QProgressBar(dialog);
        plat::PlaceInDialogUnits(bar, 6, 105, 201, 10);
        FitToWholeRows(log, bar->y() - 2);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);

        heartbeat = new QRadioButton(dialog);
        plat::PlaceInDialogUnits(heartbeat, 209, 105, 10, 10);
        // A lone radio button that the timer checks and unchecks.
        heartbeat->setAutoExclusive(false);

        plat::SetControlId(button, kControlButton);
        plat::SetControlId(log, kControlLog);
        plat::SetControlId(label, kControlStageLabel);
        plat::SetControlId(bar, kControlProgress);
        plat::SetControlId(heartbeat, kControlHeartbeat);
    }

    void SetHeartbeat(bool checked) override {
        heartbeat->setChecked(checked);
        heartbeat->update();
    }

    // The bar keeps its position inside its range, and a range of 0 shows an
    // empty bar (Qt would animate a "busy" bar instead).
    void SetBarRange(int32_t total) override {
        total_ = std::max(total, 0);
        bar->setRange(0, std::max(total_, 1));
        SetBarPosition(position_);
    }
    void SetBarPosition(int32_t position) override {
        position_ = std::clamp(position, 0, total_);
        bar->setValue(position_);
    }
    void SetLabel(const std::string& text) override { label->setText(LogText(text)); }
    void RepaintBar() override { bar->update(); }

    QPushButton* button;
    QListWidget* log;
    QLabel* label;
    QProgressBar* bar;
    QRadioButton* heartbeat;

private:
    int32_t total_ = 100;
    int32_t position_ = 0;
};

MapCompilerDialog::MapCompilerDialog(MapCompilerSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
    setWindowTitle(QStringLiteral("Map Compiler"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(plat::DialogUnitsToPixels(QSize(227, 120)));
    controls_ = std::make_unique<Controls>(this);
    plat::SetControlId(this, kDialogMapCompiler);

    messages_ = new plat::MessageWindow([this](const plat::Message& message) { DialogProc(message); }, this);
    std::shared_ptr<plat::MessagePort> port = messages_->port();
    const std::thread::id dialog_thread = std::this_thread::get_id();

    // Log text may come from a stage thread: it only posts to the dialog.
    sink_ = std::make_shared<DialogLogSink>(setup_.console,
                                            [this, port, dialog_thread](DialogLogSink::Notice notice) {
                                                if (std::this_thread::get_id() == dialog_thread)
                                                    return HandleLogNotice(notice);
                                                switch (notice) {
                                                    case DialogLogSink::Notice::kLogChanged:
                                                        port->Post(kMsgLogChanged);
                                                        break;
                                                    case DialogLogSink::Notice::kStopProgressTimer:
                                                        port->Post(kMsgStopProgressTimer);
                                                        break;
                                                    case DialogLogSink::Notice::kBeep:
                                                        port->Post(kMsgBeep);
                                                        break;
                                                }
                                            });

    run_ = std::make_shared<StageRun>();
    run_->bodies = setup_.bodies;
    run_->post = [port](uint32_t record) { port->Post(kMsgStageFinished, 0, static_cast<intptr_t>(record)); };

    connect(controls_->button, &QPushButton::clicked, this, [this] {
        DialogProc({plat::WM_COMMAND, kControlButton, 0});
    });
}

MapCompilerDialog::~MapCompilerDialog() {
    messages_->close();
    sink_->Close();
    if (GetLogSink() == sink_) SetLogSink(nullptr);
}

bool MapCompilerDialog::Initialise(const std::string& commandLine) {
    setWindowIcon(CompilerIcon());
    plat::SetTopMost(this);
    SetLogSink(sink_);
    InstallOutOfMemoryHandler();
    OpenRunOutput();

    StartupResult start = StartCompilerSession(commandLine);
    exit_code_ = start.exitCode;
    if (start.action == StartupAction::kEnd) return false;
    valid_arguments_ = start.action == StartupAction::kCompile;
    close_requested_ = gOptions.close;

    plat::SetTimer(this, kProgressTimerId, kProgressTimerMilliseconds, [this] { ProgressTimerProc(); });
    messages_->port()->Post(kMsgStartNextStage);
    return true;
}

void MapCompilerDialog::DialogProc(const plat::Message& message) {
    switch (message.id) {
        case plat::WM_COMMAND: {
            const int id = static_cast<int>(message.wParam & 0xffff);
            if (id == plat::IDOK || id == plat::IDCANCEL) PostClose();
            break;
        }
        case plat::WM_CLOSE:
            EndDialog();
            break;
        case kMsgStartNextStage:
            StartNextStage();
            break;
        case kMsgStageFinished:
            if (static_cast<uint32_t>(message.lParam) & kStageFailed) {
                const int failed = run_->failedExitCode.load();
                RunFailed(failed != 0 ? failed : kExitCriticalError);
            } else
                StartNextStage();
            break;
        case kMsgLogChanged:
            HandleLogNotice(DialogLogSink::Notice::kLogChanged);
            break;
        case kMsgStopProgressTimer:
            HandleLogNotice(DialogLogSink::Notice::kStopProgressTimer);
            break;
        case kMsgBeep:
            HandleLogNotice(DialogLogSink::Notice::kBeep);
            break;
        default:
            break;
    }
}

void MapCompilerDialog::HandleLogNotice(DialogLogSink::Notice notice) {
    switch (notice) {
        case DialogLogSink::Notice::kLogChanged:
            if (setup_.logOnTimer)
                log_pending_ = true;
            else
                RefreshLog();
            break;
        case DialogLogSink::Notice::kStopProgressTimer:
            plat::KillTimer(this, kProgressTimerId);
            break;
        case DialogLogSink::Notice::kBeep:
            plat::MessageBeep(plat::MB_ICONWARNING);
            break;
    }
}

void MapCompilerDialog::PostClose() {
    messages_->port()->Post(plat::WM_CLOSE);
}

void MapCompilerDialog::StartNextStage() {
    if (run_over_) return;
    if (!valid_arguments_) return ShowUsage();
    if (int stage = run_->table.NextUnstarted()) {
        // The stages build the level under a work name (run_output.h).
        if (stage == 1 && !BeginRunOutput()) return CannotWriteLevel();
        StartStageThread(run_, stage);
        label_format_ = StageLabelFormat(stage);
        return;
    }
    FinishRun();
}

void MapCompilerDialog::ShowUsage() {
    if (close_requested_) messages_->port()->Post(plat::WM_COMMAND, plat::IDCANCEL);
    LogUsage();
    ShowOkButton();
    label_format_ = kLabelOk;
    RefreshPendingLog();
    run_over_ = true;
    if (setup_.endWhenDone && !close_requested_) messages_->port()->Post(plat::WM_COMMAND, plat::IDCANCEL);
}

void MapCompilerDialog::FinishRun() {
    // The level takes its name only now that every stage has written it.
    if (!CommitRunOutput()) return CannotWriteLevel();
    const double end = CurrentSeconds();
    LogPrintf(" \nTime: %5.1f sec\n", end - setup_.startTime);
    plat::KillTimer(this, kProgressTimerId);
    if (close_requested_) messages_->port()->Post(plat::WM_COMMAND, plat::IDCANCEL);
    plat::MessageBeep(plat::MB_ICONWARNING);
    LogPrintf("\n ");
    ShowOkButton();
    controls_->label->setText(QString::fromLatin1(kLabelOk));
    RefreshPendingLog();
    run_over_ = true;
    if (setup_.endWhenDone && !close_requested_) messages_->port()->Post(plat::WM_COMMAND, plat::IDCANCEL);
}

void MapCompilerDialog::CannotWriteLevel() {
    const int code =
        RunCatchingCriticalError([] { CriticalError("E005 - can't write file %s", gOptions.outputPath.c_str()); });
    RunFailed(code);
}

void MapCompilerDialog::RunFailed(int exitCode) {
    // Nothing of the run stays: no work file, no compiled level it began.
    AbandonRunOutput();
    ShowOkButton();
    controls_->SetBarPosition(ProgressTotal.load());
    label_format_ = kLabelError;
    controls_->label->setText(QString::fromLatin1(kLabelError));
    controls_->bar->update();
    RefreshPendingLog();
    exit_code_ = exitCode;
    run_over_ = true;
    // The dialog stays open for the user to read the error, also with -close;
    // only when nobody can press the button does it end by itself.
    if (setup_.endWhenDone) messages_->port()->Post(plat::WM_COMMAND, plat::IDCANCEL);
}

// Once the run is over the button is the dialog's default: Return presses it
// wherever the focus is in the dialog, as Space does on the button. While a
// stage runs it is no default, so a stray Return never cancels the compile.
void MapCompilerDialog::ShowOkButton() {
    controls_->button->setText(QStringLiteral("Ok"));
    controls_->button->setDefault(true);
    controls_->button->update();
}

void MapCompilerDialog::EndDialog() {
    if (ended_) return;
    ended_ = true;
    if (!run_over_) {
        // Cancelled: the stage still running writes nothing more, and what
        // the run wrote so far goes.
        AbandonRunOutput();
        if (exit_code_ == kExitSuccess) exit_code_ = kExitCancelled;
    }
    messages_->close();
    // From now on nothing is logged; a stage thread still running writes
    // nowhere.
    sink_->Close();
    if (GetLogSink() == sink_) SetLogSink(nullptr);
    plat::KillTimer(this, kProgressTimerId);
    done(exit_code_);
}

void MapCompilerDialog::RefreshLog() {
    std::deque<std::string> lines = sink_->FetchLines();
    QListWidget* list = controls_->log;
    const int count = static_cast<int>(lines.size());
    for (int row = 0; row < count; ++row) {
        QString text = LogText(lines[static_cast<size_t>(row)]);
        if (row < list->count()) {
            if (list->item(row)->text() != text) list->item(row)->setText(text);
        } else {
            list->addItem(text);
        }
    }
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    if (count > 0) {
        // The caret goes to the last line; nothing is selected.
        list->selectionModel()->setCurrentIndex(list->model()->index(count - 1, 0),
                                                QItemSelectionModel::NoUpdate);
        list->scrollToBottom();
    }
}

void MapCompilerDialog::RefreshPendingLog() {
    if (!log_pending_) return;
    log_pending_ = false;
    RefreshLog();
}

void MapCompilerDialog::ProgressTimerProc() {
    RefreshPendingLog();
    ticker_.Tick(*controls_, ProgressTotal.load(), ProgressCount.load(), label_format_);
}

void MapCompilerDialog::reject() {
    DialogProc({plat::WM_COMMAND, plat::IDCANCEL, 0});
}

void MapCompilerDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    DialogProc({plat::WM_CLOSE, 0, 0});
}
