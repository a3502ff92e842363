#pragma once
// Every file a compile makes passes through one gate. A run that is given up
// (cancelled, or failed) closes it: from then on no file is made or put in
// place, and the temporary files being written are removed. The stage still
// running on its thread then fails at its next write instead of leaving a
// file behind after the run has cleaned up.
#include <functional>
#include <string>

namespace write_gate {

// Runs make while holding the gate and returns what it returns; false with
// errno ECANCELED, without running it, once the gate is closed.
bool Pass(const std::function<bool()>& make);

// A temporary file being written: Close removes it. Both are for callers
// inside Pass (Register) or outside it (Forget).
void Register(const std::string& path);
void Forget(const std::string& path);

// Closes the gate and removes the registered temporaries. Waits for a Pass
// under way to end first.
void Close();
// Opens the gate for a new run.
void Open();
bool IsClosed();

}  // namespace write_gate
