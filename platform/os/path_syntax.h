#pragma once
#include <string>
#include <string_view>

namespace plat {

// Paths inside the programs keep the syntax of the files they come from: level files, scripts and
// archives name files with '\', typed paths use '/'. Both separate on input; what we build uses '/'.
constexpr bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

// A path is absolute when it starts with a separator.
bool IsAbsolutePath(std::string_view path);

// True when the text holds '*' or '?'.
bool HasWildcards(std::string_view text);

// The path with every '\' turned into '/' and every run of separators collapsed to one.
std::string ToNativePath(std::string_view path);

// The last component of a path, trailing separators ignored ("" for an empty path, "/" for the root).
std::string_view LastComponent(std::string_view path);

// The part before the last component, without the separator that ends it ("" when there is none,
// "/" for a component directly under the root).
std::string_view ParentPart(std::string_view path);

// The process's current folder; "" when it cannot be read.
std::string CurrentDirectory();

// Makes the folder (found without regard to case) the current folder; false when it cannot be.
bool SetCurrentDirectory(std::string_view path);

}  // namespace plat
