/*
 * Deletes the files that killed compiles left behind. For each given file it lists the file's
 * folder and takes the names that start with the file's name and a dot. It reads the owning
 * process from the rest of each name with LeftoverOwner, and removes the regular files whose owner
 * is neither this process nor still running, sparing the level source.
 */
#include "compiler/core/run/dead_temporaries.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// "<digits>-<digits>" at pos; its first number in owner. The position after it,
// or npos.
size_t ReadPair(const std::string& text, size_t pos, long* owner) {
    size_t at = pos;
    long value = 0;
    // At most ten digits go into the first number; an eleventh digit then fails the '-' test
    // below, so the name is not taken.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - pos < 10)
        value = value * 10 + (text[at++] - '0');
    // For example, "123-4" read from position 0 gives owner 123 and returns 5, the length of the
    // text.
    if (at == pos || at >= text.size() || text[at] != '-') return std::string::npos;
    const size_t second = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == second) return std::string::npos;
    *owner = value;
    return at;
}

bool EndsWithTmp(const std::string& text, size_t pos) {
    return text.compare(pos, std::string::npos, ".tmp") == 0;
}

bool ProcessRuns(long pid) {
    // Signal 0 delivers nothing and only checks the process; EPERM means it exists but belongs to
    // another user, so it still counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool SameFile(const struct stat& a, const std::string& path) {
    struct stat b {};
    // The same device and inode mean the same file, even when it is reached through another name
    // or link.
    return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

long LeftoverOwner(const std::string& rest) {
    long owner = 0, inner = 0;
    if (!rest.empty() && rest[0] == '~') {
        const size_t end = ReadPair(rest, 1, &owner);
        // "~123-4" gives 123 and "~123-4.123-5.tmp" gives 123 (the inner pair is read but not
        // used), while "~123-4.tmp" gives 0 because "tmp" is no pair.
        if (end == rest.size()) return owner;
        if (end == std::string::npos || rest[end] != '.') return 0;
        const size_t tmp = ReadPair(rest, end + 1, &inner);
        return tmp != std::string::npos && EndsWithTmp(rest, tmp) ? owner : 0;
    }
    const size_t end = ReadPair(rest, 0, &owner);
    // "123-4.tmp" gives 123; "123-4.tmp.bak" gives 0 because exactly ".tmp" must remain.
    return end != std::string::npos && EndsWithTmp(rest, end) ? owner : 0;
}

void RemoveDeadTemporaries(const std::vector<std::string>& files, const std::string& keep) {
    struct stat kept {};
    // The source is protected only when it can be found by stat.
    const bool protect = !keep.empty() && ::stat(keep.c_str(), &kept) == 0;
    for (const std::string& file : files) {
        const size_t slash = file.rfind('/');
        // "e1m1.lvc" gives ".", "/e1m1.lvc" gives "/" and "maps/e1m1.lvc" gives "maps".
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
        // The dot is part of the prefix, so "e1m1.lvc" does not take "e1m1.lvcx".
        const std::string prefix = (slash == std::string::npos ? file : file.substr(slash + 1)) + ".";
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        std::vector<std::string> dead;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
            const long owner = LeftoverOwner(name.substr(prefix.size()));
            // Our own files and those of a compile still running are in use.
            if (owner <= 0 || owner == ::getpid() || ProcessRuns(owner)) continue;
            dead.push_back(folder + "/" + name);
        }
        ::closedir(dir);
        // Files are removed only after the folder is closed, so the folder does not change while
        // it is being read.
        for (const std::string& path : dead) {
            struct stat info {};
            // lstat does not follow links, so only regular files are removed, never the targets of
            // links or folders.
            if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            if (protect && SameFile(kept, path)) continue;
            ::unlink(path.c_str());
        }
    }
}
