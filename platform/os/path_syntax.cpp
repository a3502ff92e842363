/*
 * Answers questions about path text with '/' and '\' treated alike, and rewrites paths into the
 * '/' form. The two working-folder calls go to the system: SetCurrentDirectory first passes the
 * path through ResolvePath.
 */
#include "platform/os/path_syntax.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/os/case_lookup.h"

namespace plat {

bool IsAbsolutePath(std::string_view path) {
    return !path.empty() && IsPathSeparator(path.front());
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

std::string ToNativePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (IsPathSeparator(c)) {
            // A separator is written only when the output does not already end in '/'. For
            // example, "a\\/b" becomes "a/b", and a leading run becomes a single "/".
            if (out.empty() || out.back() != '/') out.push_back('/');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

static std::string_view TrimTrailingSeparators(std::string_view path) {
    while (path.size() > 1 && IsPathSeparator(path.back())) path.remove_suffix(1);
    return path;
}

std::string_view LastComponent(std::string_view path) {
    path = TrimTrailingSeparators(path);
    if (path.size() == 1 && IsPathSeparator(path[0])) return "/";
    size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view ParentPart(std::string_view path) {
    path = TrimTrailingSeparators(path);
    size_t cut = path.find_last_of("/\\");
    if (cut == std::string_view::npos || path.size() == 1) return {};
    std::string_view parent = path.substr(0, cut);
    while (parent.size() > 1 && IsPathSeparator(parent.back())) parent.remove_suffix(1);
    // An empty parent means the cut was the leading separator, as in "/a", so the root character
    // itself is returned.
    return parent.empty() ? path.substr(0, 1) : parent;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.data();
        // Only ERANGE means the buffer was too short. The buffer doubles from 4096, and growth
        // stops once it exceeds 1 MiB, so the largest try is 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentDirectory(std::string_view path) {
    if (path.empty()) return false;
    return chdir(ResolvePath(path).c_str()) == 0;
}

}  // namespace plat
