#pragma once
#include <string>
#include <string_view>

namespace plat {

// The file-system form of a path as the programs write it: separators become '/', runs of them
// collapse, and every component that does not exist with the exact spelling given is looked up in
// its folder without regard to (ASCII) case, because level files, scripts and archives name their
// resources in any case, as they could on the system they were made on. Components that cannot be
// found are kept as written, so the result also names files and folders about to be created.
// When several entries differ only in case, the exact spelling wins, else the first by byte order.
std::string ResolvePath(std::string_view path);

// The file-system form of a path the designer names for writing: separators become '/', and the
// spelling is taken exactly (a file that differs only in case is another file, never replaced in
// its place). When the path is a symbolic link, the file it points to is the one written (links
// of links and relative links followed), so that the link stays a link and the temporary file
// and the backup go beside that file. A chain of links longer than the system follows (a loop)
// names no file to write: error (when given) gets ELOOP, else 0.
inline constexpr int kMaxLinkHops = 40;
std::string WriteTargetPath(std::string_view path, int* error = nullptr);

// ASCII lower case: names are compared the same way whatever locale the program runs in.
constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiLower(std::string_view text);

// ASCII case-insensitive equality of two names.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace plat
