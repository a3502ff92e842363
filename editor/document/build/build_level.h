#pragma once
// Build and Run of the open level, as the Build and Run Level dialogs start
// them on the user-interface thread.
//
// BuildLevel writes the compiler's input beside the level, in the current
// folder: the export "<name>.$$M", the build archive "<name>.$$w" of the
// textures the level uses and the palette "<name>.raw", each named by the
// level's file name without folder or extension. The level's palette file,
// which the compiler opens by its name in that folder, is copied in when no
// file of its name is there (one that is there is kept). Blocks without a
// texture or with a texture that cannot be found are asked about first
// (61388, 61389); "Yes" writes the default texture in their place for this
// build only. Then the compiler runs on a task that works on a snapshot
// (build_tasks.h): closing the level meanwhile changes nothing for it.
//
// While the compiler of an earlier build has not finished, a new build is
// refused with a message and writes nothing: it would replace the files
// that compiler is still reading.

// How the questions about blocks without (found) textures are answered:
// by the user, or, for a build nobody watches (ZIV -build), "Yes" with the
// question and the answer on standard error.
enum class BuildQuestions { Ask, AnswerYes };

// Builds the open level. 1 when the compiler's task was started; 0 when
// nothing was built (no level, no file name, no build kind chosen, a
// question answered "Cancel", a file that could not be written, an earlier
// build still compiling, or no free task slot). A level never saved is told
// to be saved first (61428).
int BuildLevel(BuildQuestions questions = BuildQuestions::Ask);

// Runs the engine runner on the level's main script, or its compiled level
// (build_tasks.h). 1 when the runner's task was started; 0 otherwise (a
// missing runner or compiled level is told in 61350).
int RunEngine();
