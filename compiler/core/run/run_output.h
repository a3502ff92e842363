#pragma once
// A compiled level is whole or absent. The stages of a run build it under a
// work name beside it, "<name>.lvc.~<process>-<n>", and it takes its own name
// only once the last stage has written it. Any other ending removes the work
// file: a full compile has removed the earlier level when it began, and a run
// that updates one (-entsonly, -texsonly, -lightsonly) works on a copy, so the
// earlier level stays as it was.
#include <string>

// The file the stages read and write: the work file of the run under way, or,
// when no run has begun, the compiled level itself (a stage run on its own,
// as tests and benchmarks do).
std::string CompiledLevelPath();

// A new run may write files (the write gate opens); it has no work file yet.
void OpenRunOutput();

// Before the first stage: removes what killed compiles of this level left,
// names the work file, and removes the earlier compiled level (a full
// compile) or copies it into the work file (an update; a missing level is left
// for the stage to report). False, with errno, when the copy cannot be made
// or the run was given up already.
bool BeginRunOutput();

// Every stage has written: the work file becomes the compiled level, with the
// permission bits of the level it replaces. True, doing nothing, when no
// stage wrote a work file. False, with errno, when it cannot be put in place.
bool CommitRunOutput();

// Any other ending: closes the write gate (temporaries being written are
// removed, and a stage still running writes nothing more), removes the work
// file, and removes the interim files as a whole run of the same kind would.
void AbandonRunOutput();
