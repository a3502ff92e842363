/*
 * Joins the arguments into one command line, starts a compiler session on it and turns the
 * session's decision into the exit code; no compile stage ever runs.
 */
#include "compiler/shell/headless_run.h"

#include "compiler/core/command_line.h"
#include "compiler/core/log.h"
#include "compiler/core/startup.h"

int RunCompilerWithoutDialog(const std::vector<std::string>& arguments) {
    StartupResult start = StartCompilerSession(JoinCommandLine(arguments));
    switch (start.action) {
        case StartupAction::kEnd:
            return start.exitCode;
        case StartupAction::kShowUsage:
            LogUsage();
            return start.exitCode;
        // Valid arguments fall through to the message below, so they return kExitCriticalError
        // too.
        case StartupAction::kCompile:
            break;
    }
    LogErrorPrintf("\nThe compile stages are not built into this program yet: nothing was compiled.\n");
    return kExitCriticalError;
}
