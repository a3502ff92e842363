/*
 * File-name helpers that find, add or cut an extension and turn '\' into '/', treating both
 * characters as folder separators.
 */
#include "compiler/core/common/path_names.h"

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

size_t FindExtension(std::string_view path) {
    // Scans from the end down to index 1, so a leading '.' is never an extension: "a/b.c" gives 3,
    // while "d.x/f" meets the '/' first and gives npos.
    for (size_t i = path.size(); i-- > 1;) {
        if (IsPathSeparator(path[i])) return std::string_view::npos;
        if (path[i] == '.') return i;
    }
    return std::string_view::npos;
}

void DefaultExtension(std::string& path, std::string_view extension) {
    if (FindExtension(path) == std::string_view::npos) path.append(extension);
}

void StripExtension(std::string& path) {
    size_t dot = FindExtension(path);
    if (dot != std::string_view::npos) path.erase(dot);
}

std::string NormalizeSeparators(std::string_view path) {
    std::string result(path);
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}
