#include "editor/document/build/build_tasks.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <utility>

#include "editor/document/build/background_task.h"
#include "editor/document/build/build_programs.h"
#include "editor/document/build/child_process.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/view_table.h"
#include "level/services/level_document.h"
#include "library/file_name.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_box_async.h"
#include "platform/ui/posted_message.h"

namespace {

// The system's MB_TOPMOST: the box stays above every window.
constexpr unsigned kTopmost = 0x40000;

// 61350 with the name, on the user-interface thread: the caller may be a task
// thread, which must not touch a window.
void ReportFileNotFound(const std::string& name) {
    std::string text = LoadResString(kStrFileNotFound);
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + name.size()))
        text.replace(at, 2, name);
    plat::PostMessageBox(text, LoadResString(kStrAppTitle),
                         plat::MB_OK | plat::MB_ICONINFORMATION | kTopmost);
}

bool FileInFolder(const std::string& folder, const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / name, ec);
}

// Starts, awaits and closes one child; its exit code is fetched and, as
// before, not acted on. The compiler leaves a compiled level only whole: a
// full compile that failed or was cancelled leaves none (so the game is not
// started), an update that did leaves the older level as it was.
void RunAndWait(const std::string& program, const std::string& line, const std::string& folder) {
    const int process = RunProgram(program.c_str(), line.c_str(), folder.c_str());
    WaitProgram(process);
    int32_t code = 0;
    GetProgramExitCode(process, &code);
    CloseProgram(process);
}

// Compiler tasks started and not yet at their end.
std::atomic<int> gPendingCompiles{0};

int32_t CompilerTask(void* userData) {
    std::unique_ptr<BuildSnapshot> snapshot(static_cast<BuildSnapshot*>(userData));
    RunLevelCompiler(*snapshot);
    gPendingCompiles.fetch_sub(1);
    return 1;
}

struct EngineRun {
    std::string program;
    std::string line;
    std::string workFolder;
    std::shared_ptr<plat::MessagePort> notifyPort;
    unsigned notifyMessage = 0;
};

int32_t EngineRunnerTask(void* userData) {
    std::unique_ptr<EngineRun> run(static_cast<EngineRun*>(userData));
    RunAndWait(run->program, run->line, run->workFolder);
    // The runner may have changed the display mode: every view is sized and
    // drawn anew (posted; no view is left after the level closed).
    PostViewsRefresh();
    plat::PostMessage(run->notifyPort, run->notifyMessage);
    return 1;
}

std::string NameWithoutFolder(const char* path) {
    if (!path || !*path) return {};
    fname_t name(path);
    return name.GetFileName() ? name.GetFileName() : "";
}

}  // namespace

BuildSnapshot TakeBuildSnapshot(CLevelDocument& document, const CBuildPrefs& prefs, const char* toolFolder,
                                const char* programFolder) {
    BuildSnapshot snapshot;
    if (const fname_t* path = document.GetLevelPath(); path && path->GetFullPath() && *path->GetFullPath()) {
        fname_t copy(*path);
        snapshot.level.levelName = copy.GetBaseName() ? copy.GetBaseName() : "";
    }
    snapshot.level.paletteFile = NameWithoutFolder(document.GetPaletteFileName());
    snapshot.level.mainScript = NameWithoutFolder(document.GetMainScriptName());
    snapshot.level.nexus = document.GetNexus();
    snapshot.level.sunAzimuth = document.GetSunAzimuth();
    snapshot.level.sunElevation = document.GetSunElevation();
    snapshot.level.sunColor = document.GetSunColor();
    snapshot.level.ambientColor = document.GetAmbientColor();
    for (int fog = 0; fog < 4; ++fog) snapshot.level.fogColors[fog] = document.GetFogColor(fog);
    snapshot.prefs = prefs;
    std::error_code ec;
    snapshot.workFolder = std::filesystem::current_path(ec).string();
    snapshot.toolFolder = toolFolder ? toolFolder : "";
    snapshot.programFolder = programFolder ? programFolder : "";
    return snapshot;
}

int StartCompilerTask(const BuildSnapshot& snapshot) {
    auto copy = std::make_unique<BuildSnapshot>(snapshot);
    gPendingCompiles.fetch_add(1);
    if (StartBackgroundTask(&CompilerTask, nullptr, copy.get()) != 0) {
        gPendingCompiles.fetch_sub(1);
        return -1;
    }
    copy.release();  // the task owns it now
    return 0;
}

bool CompilerTaskPending() {
    return gPendingCompiles.load() > 0;
}

void RunLevelCompiler(const BuildSnapshot& snapshot) {
    const std::string program =
        FindBuildProgram(snapshot.toolFolder, snapshot.programFolder, kCompilerProgram);
    if (program.empty()) {
        ReportFileNotFound(kCompilerProgram);
        return;
    }
    RunAndWait(program, CompilerCommandLine(program, snapshot.prefs, snapshot.level), snapshot.workFolder);
    if (snapshot.prefs.runAfterBuild &&
        FileInFolder(snapshot.workFolder, snapshot.level.levelName + kCompiledLevelExtension))
        StartEngineRunner(snapshot, false);
}

int StartEngineRunner(const BuildSnapshot& snapshot, bool useMainScript) {
    const LevelBuildValues& level = snapshot.level;
    if (level.levelName.empty()) return -1;
    const bool useScript =
        useMainScript && !level.mainScript.empty() && FileInFolder(snapshot.workFolder, level.mainScript);

    auto run = std::make_unique<EngineRun>();
    run->program = FindBuildProgram(snapshot.toolFolder, snapshot.programFolder, kEngineRunnerProgram);
    if (run->program.empty()) {
        ReportFileNotFound(kEngineRunnerProgram);
        return -1;
    }
    const std::string target = useScript ? level.mainScript : level.levelName + kCompiledLevelExtension;
    if (!useScript && !FileInFolder(snapshot.workFolder, target)) {
        ReportFileNotFound(target);
        return -1;
    }
    run->line = EngineRunnerCommandLine(run->program, target, level.nexus, snapshot.prefs.engineOptions);
    run->workFolder = snapshot.workFolder;
    run->notifyPort = snapshot.notifyPort;
    run->notifyMessage = snapshot.notifyMessage;
    if (StartBackgroundTask(&EngineRunnerTask, nullptr, run.get()) != 0) return -1;
    run.release();  // the task owns it now
    return 0;
}
