#pragma once
// What a compile that was killed (kill -9, a crash, a power cut) leaves beside
// its compiled level: the work file "<name>.lvc.~<process>-<n>", the
// temporary files of a write in flight ("<file>.<process>-<n>.tmp", of the
// work file, of the compiled level or of the portal file "<name>.$$p"). The
// next compile of the level removes them, unless their process still runs.
#include <string>
#include <vector>

// Removes the leftovers of dead processes beside each of the files (the
// compiled level and the portal file). A file that is the level source
// (keep) is never removed.
void RemoveDeadTemporaries(const std::vector<std::string>& files, const std::string& keep);

// The process that made a leftover, from the part of its name after "<file>.":
// "~<process>-<n>", "~<process>-<n>.<process>-<n>.tmp" or
// "<process>-<n>.tmp". 0 for any other name.
long LeftoverOwner(const std::string& rest);
