#include "compiler/shell/compiler_program.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "compiler/core/common/file_services.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/command_line.h"
#include "compiler/core/run/console_log_sink.h"
#include "compiler/core/run/options.h"
#include "compiler/shell/stage_thread.h"
#include "platform/ui/application.h"
#include "platform/ui/termination.h"

namespace {

// Standard error carries the compiler's errors for the editor and scripts that
// read it: Qt's own notes (such as a missing runtime folder on a headless
// machine) stay out of it; only its real errors pass.
void QtMessagesToStandardError(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int RunCompilerProgram(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    MapCompilerSetup setup;
    setup.startTime = CurrentSeconds();

    qInstallMessageHandler(QtMessagesToStandardError);
    // Qt sees only the program's name: every word of the command line is the
    // compiler's, and words such as "-reverse" or "-style" must not be taken.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    plat::Application application(qt_argc, qt_argv);

    setup.console = std::make_shared<ConsoleLogSink>(std::cout, std::cerr);
    setup.endWhenDone = application.offscreen();
    setup.logOnTimer = application.offscreen();
    return LeaveProgram(RunMapCompiler(arguments, std::move(setup)));
}

int RunMapCompiler(const std::vector<std::string>& arguments, MapCompilerSetup setup) {
    // A fresh set of options: no input or output path yet.
    ResetOptions();
    MapCompilerDialog dialog(std::move(setup));
    if (dialog.Initialise(JoinCommandLine(arguments))) {
        // SIGTERM and SIGINT end the run as the close box does: a run not yet
        // over is cancelled and leaves no part of a compiled level.
        plat::CloseOnTerminationSignal(&dialog);
        dialog.exec();
        plat::StopClosingOnTerminationSignal();
    }
    return dialog.ExitCode();
}

int LeaveProgram(int exitCode) {
    SetLogSink(nullptr);
    if (LiveStageThreads() > 0) EndProcessNow(exitCode);
    return exitCode;
}

void EndProcessNow(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
