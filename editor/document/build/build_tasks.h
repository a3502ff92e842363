#pragma once
// The background side of build and run. Build writes the compiler's input
// files on the user-interface thread, takes a snapshot of what the compiler
// and the engine runner need (the level's values, the build settings and the
// folders) and hands it to StartCompilerTask; Run hands one to
// StartEngineRunner. From then on nothing reads the document: closing the
// level or changing the settings while the compiler runs changes nothing for
// the task, which owns its copy.
//
//   Build:  StartCompilerTask(TakeBuildSnapshot(doc, prefs, tools, program))
//   Run:    StartEngineRunner(TakeBuildSnapshot(doc, prefs, tools, program), true)
//
// The compiler task finds lvx2lvc (tool folder, then program folder), runs
// it in the snapshot's work folder and waits for it; then, when the compiled
// level is there and the settings ask to run after the build, it starts the
// engine runner on it (also after a failed compile, when an older compiled
// level is there). The runner task waits for the runner and then posts a
// refresh to every view and the snapshot's notification. A missing
// program or target is told in message 61350 "File not found '%1'", shown
// on the user-interface thread.

#include <memory>
#include <string>

#include "editor/document/build/build_command_line.h"
#include "editor/document/settings/settings_sections.h"

class CLevelDocument;
namespace plat {
class MessagePort;
}

struct BuildSnapshot {
    LevelBuildValues level;
    CBuildPrefs prefs;
    // Where the build files were written; the children run here and the
    // compiled level and the main script are looked for here.
    std::string workFolder;
    std::string toolFolder;
    std::string programFolder;
    // Gets notifyMessage once the engine runner has ended (nothing when
    // null or closed); it comes from a task thread.
    std::shared_ptr<plat::MessagePort> notifyPort;
    unsigned notifyMessage = 0;
};

// The document's level name, palette file, main script and map values, a
// copy of the build settings, the two program folders and the current
// folder as the work folder. Call on the user-interface thread.
BuildSnapshot TakeBuildSnapshot(CLevelDocument& document, const CBuildPrefs& prefs, const char* toolFolder,
                                const char* programFolder);

// Runs the compiler on a task of its own working on a copy of the snapshot.
// 0 when the task started; -1 when no task slot was free (nothing runs).
int StartCompilerTask(const BuildSnapshot& snapshot);

// True from StartCompilerTask until that compiler task has ended (the
// engine runner it starts does not count).
bool CompilerTaskPending();

// The compiler task's work on the calling thread: find the compiler, run it
// with the command line of the snapshot, wait, then start the engine runner
// when asked and the compiled level is there.
void RunLevelCompiler(const BuildSnapshot& snapshot);

// Runs the engine runner on a task: on the main script when useMainScript is
// set, the level names one and a file of its name is in the work folder,
// else on the compiled level, which must be there. Does nothing for a level
// without a file name. 0 when the task started; -1 when the level has no
// name, the program or the target is missing (with message 61350) or no task
// slot was free. Callable from any thread.
int StartEngineRunner(const BuildSnapshot& snapshot, bool useMainScript);
