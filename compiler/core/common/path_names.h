#pragma once
// File-name helpers of the compiler. Both '/' and '\' separate folders: level
// files and command lines written on Windows use '\'.
#include <string>
#include <string_view>

bool IsPathSeparator(char c);

// Position of the extension's '.' in the path, or npos when it has none. A
// path has an extension when a '.' stands after its last separator and is not
// the path's first character; the last such '.' counts.
size_t FindExtension(std::string_view path);

// Appends the extension (given with its dot, e.g. ".$$M") when the path has
// none.
void DefaultExtension(std::string& path, std::string_view extension);

// Cuts the path at its extension's '.'; a path without an extension stays as
// it is.
void StripExtension(std::string& path);

// The path with every '\' turned into '/', the separator of this system.
std::string NormalizeSeparators(std::string_view path);
