/*
 * Implements the directory search declared in the header. FindEntries either stats the one path a
 * pattern names, or opens the resolved parent folder when the last component holds wildcards. In
 * that case it filters each readdir name through MatchWildcard and stats the names that pass into
 * DirEntry records. Glob does the case-insensitive '*' and '?' matching, and MatchWildcard adds
 * the rule for a trailing ".*". Paths go through ResolvePath before any system call.
 */
#include "platform/os/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/os/case_lookup.h"
#include "platform/os/path_syntax.h"

namespace plat {

namespace {

// Iterative glob with backtracking to the last '*': linear in practice, never exponential.
bool Glob(std::string_view pattern, std::string_view name) {
    // p and n walk the pattern and the name. star remembers the last '*' seen and resume the name
    // position it was last tried at, so a mismatch retries with that star taking one more
    // character.
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Backtrack to just after the last '*'. For "*.c" on "a.b.c", the star first absorbs
            // "a" and then "a.b", until ".c" lines up with the last two characters.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars may match nothing, so "abc*" accepts "abc". Any other leftover pattern means
    // the name ran out first.
    return p == pattern.size();
}

// stat follows links. On failure the entry is left untouched and the caller drops the name.
// Folders report size 0 whatever stat says.
bool StatEntry(const std::string& path, std::string_view name, DirEntry* entry) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    entry->name = std::string(name);
    entry->is_directory = S_ISDIR(st.st_mode);
    entry->size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    entry->write_time = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return true;
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    if (Glob(pattern, name)) return true;
    // "name.*" also finds "name", as the old directory search did.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        // For "read*.*" against "readme", the plain glob fails because the name has no '.', so
        // "read*" alone is tried and matches. Names that contain a '.' get no second try.
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

std::vector<DirEntry> FindEntries(std::string_view pattern) {
    std::vector<DirEntry> found;
    if (pattern.empty()) return found;
    const std::string_view last = LastComponent(pattern);
    // The whole path is resolved, and the entry takes the on-disk spelling of its last component,
    // not the pattern's.
    if (!HasWildcards(last)) {
        const std::string real = ResolvePath(pattern);
        DirEntry entry;
        std::string_view real_name = LastComponent(real);
        if (StatEntry(real, real_name, &entry)) found.push_back(std::move(entry));
        return found;
    }

    const std::string_view parent = ParentPart(pattern);
    // An empty parent means a bare pattern, which is searched in the current folder.
    std::string folder = parent.empty() ? std::string(".") : ResolvePath(parent);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return found;
    // The separator is added only after opendir, so each matched name can be appended to form the
    // path passed to stat.
    if (folder.back() != '/') folder.push_back('/');
    while (const dirent* item = readdir(dir.get())) {
        std::string_view name(item->d_name);
        if (name == "." || name == ".." || !MatchWildcard(last, name)) continue;
        DirEntry entry;
        if (StatEntry(folder + std::string(name), name, &entry)) found.push_back(std::move(entry));
    }
    // Sorted by plain byte comparison of the names, which is case-sensitive, since readdir gives
    // no order.
    std::sort(found.begin(), found.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return found;
}

bool GetFileIdentity(std::string_view path, FileIdentity* identity) {
    if (path.empty()) return false;
    struct stat st;
    if (stat(ResolvePath(path).c_str(), &st) != 0) return false;
    // A null identity still lets the call serve as an existence test.
    if (identity) {
        identity->device = static_cast<uint64_t>(st.st_dev);
        identity->inode = static_cast<uint64_t>(st.st_ino);
    }
    return true;
}

bool MakeDirectory(std::string_view path) {
    const std::string real = ResolvePath(path);
    if (real.empty()) return false;
    // The 0777 mode is narrowed by the process umask.
    return mkdir(real.c_str(), 0777) == 0;
}

}  // namespace plat
