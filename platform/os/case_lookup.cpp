/*
 * Maps paths as the programs write them onto the file system. Separators are normalised first. For
 * reading, each missing component is looked up again while ignoring ASCII case. For writing, the
 * spelling is kept exactly and symbolic links are followed to the file they point to. ResolvePath
 * returns at once when the path exists as given; otherwise it walks the components, calling
 * FindIgnoringCase for each one that is missing, until one cannot be found at all.
 */
#include "platform/os/case_lookup.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "platform/os/path_syntax.h"

namespace plat {

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

static bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring case; "" when there is none.
static std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
    // An empty folder means the current one, as for the first component of a relative path; the
    // unique_ptr closes the directory on every return.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir) return {};
    std::string best;
    while (const dirent* entry = readdir(dir.get())) {
        std::string_view candidate(entry->d_name);
        if (!NamesEqualIgnoringCase(candidate, name)) continue;
        // Directory order is unspecified, so keeping the smallest matching name by byte order
        // makes the result the same from run to run.
        if (best.empty() || candidate < best) best = candidate;
    }
    return best;
}

std::string ResolvePath(std::string_view path) {
    std::string native = ToNativePath(path);
    // The trailing separator is dropped, but a lone "/" is kept.
    if (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native.empty() || Exists(native)) return native;

    // Walk the components; once one is missing, the rest are kept as written.
    std::vector<std::string_view> parts;
    std::string_view rest(native);
    bool absolute = !rest.empty() && rest.front() == '/';
    while (!rest.empty()) {
        size_t cut = rest.find('/');
        std::string_view part = rest.substr(0, cut);
        if (!part.empty()) parts.push_back(part);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }

    // Example: for "Data/Maps/e1m1.wad", where only "data/maps" exists, "Data" becomes "data",
    // then "Maps" becomes "maps", and the missing file name is kept as written.
    std::string out = absolute ? "/" : "";
    bool found = true;
    for (std::string_view part : parts) {
        std::string candidate = out + std::string(part);
        // "." and ".." are kept as written and never searched for.
        if (found && part != "." && part != ".." && !Exists(candidate)) {
            std::string match = FindIgnoringCase(out, part);
            if (match.empty()) {
                found = false;
            } else {
                candidate = out + match;
            }
        }
        out = candidate + "/";
    }
    // This removes the separator added after the last component, but leaves the root "/" intact.
    if (out.size() > 1) out.pop_back();
    return out;
}

std::string WriteTargetPath(std::string_view path, int* error) {
    if (error) *error = 0;
    std::string target = ToNativePath(path);
    if (target.size() > 1 && target.back() == '/') target.pop_back();
    // The system's own limit on links followed in one lookup; a chain that
    // goes on past it (a loop) leads to no file.
    for (int hops = 0;; ++hops) {
        struct stat st;
        // The walk ends at the first path that is missing or is not a link, and that path is the
        // target.
        if (target.empty() || lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == kMaxLinkHops) {
            if (error) *error = ELOOP;
            break;
        }
        char link[4096];
        const ssize_t n = readlink(target.c_str(), link, sizeof link);
        // A failed read, or a target that may have been truncated, stops the walk at the current
        // link.
        if (n <= 0 || size_t(n) >= sizeof link) break;
        std::string next(link, size_t(n));
        // A relative link is taken from the folder that holds the link, not from the working
        // folder.
        if (next.front() != '/') {
            const size_t slash = target.rfind('/');
            if (slash != std::string::npos) next = target.substr(0, slash + 1) + next;
        }
        target = ToNativePath(next);
        if (target.size() > 1 && target.back() == '/') target.pop_back();
    }
    return target;
}

}  // namespace plat
