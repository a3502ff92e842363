#pragma once
// The build a script asks of the editor: with "-build" on the command line
// the editor builds the level it opened as its Build command does, with the
// stored build settings and no dialog, waits for the compiler and ends (a
// newcomer without a display sees the editor build the level that way).

#include <functional>
#include <string>
#include <vector>

class QObject;

// True when one argument is "-build".
bool BuildOption(const std::vector<std::string>& arguments);

// Builds the open level nobody watching: the questions about blocks without
// (found) textures are answered "Yes", and no engine runner starts after the
// compiler. Once the compiler has ended, done gets, on the user-interface
// thread, whether it wrote the compiled level "<name>.lvc" anew; a refused
// build gets false at once. The reason of a false goes to standard error.
// The waiting belongs to context and ends with it.
void StartScriptBuild(QObject* context, std::function<void(bool written)> done);
