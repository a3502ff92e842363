/*
 * Derives the side file and backup paths by swapping the level's extension and mirroring its
 * letter case, and decides which side file to read. A file counts as present when stat succeeds;
 * two paths are one file when they share device and inode.
 */
#include "level/files/companion_files.h"

#include <sys/stat.h>

#include <cstring>

#include "library/file_name.h"
#include "platform/os/case_lookup.h"
#include "platform/os/path_syntax.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // Device and inode identify a file however its path is spelled.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsAsciiLetter(char c) {
    return IsAsciiUpper(c) || (c >= 'a' && c <= 'z');
}

// ext in the letter cases of model, place by place; where the model has no
// letter ("$$M"), upper case when all the letters it has are.
std::string CasedLike(const char* ext, const char* model) {
    std::string out(ext);
    const std::string shape = model ? model : "";
    bool anyLetter = false, allUpper = true;
    for (char c : shape) {
        if (!IsAsciiLetter(c)) continue;
        anyLetter = true;
        allUpper = allUpper && IsAsciiUpper(c);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // The letter at the same place decides; elsewhere, upper case only when the model's
        // letters are all upper. "ziv" with "LvX" gives "ZiV"; with "$$M" gives "ZIV"; with no
        // extension, "ziv".
        const bool upper =
            i < shape.size() && IsAsciiLetter(shape[i]) ? IsAsciiUpper(shape[i]) : anyLetter && allUpper;
        const char lower = plat::AsciiLower(out[i]);
        // Non-letters pass through, lowered by AsciiLower.
        out[i] = upper && IsAsciiLetter(lower) ? char(lower - 'a' + 'A') : lower;
    }
    return out;
}

}  // namespace

std::string CompanionFilePath(const char* levelPath, const char* ext) {
    if (!levelPath || !*levelPath) return {};
    fname_t name(levelPath);
    const std::string levelExt = name.GetExt() ? name.GetExt() : "";
    name.SetExt(CasedLike(ext, levelExt.c_str()).c_str());
    return name.GetFullPath();
}

bool SideFileIsALevelSources(const char* levelPath) {
    if (!levelPath || !*levelPath) return false;
    const fname_t level(levelPath);
    const char* ext = level.GetExt();
    // A level without an extension, or one with "lvx" in any case, is taken for a level source
    // itself.
    if (!ext || plat::NamesEqualIgnoringCase(ext, "lvx")) return false;
    const std::string source = plat::ToNativePath(CompanionFilePath(levelPath, "lvx"));
    // The SameFile test keeps a level reached through another spelling of its own lvx path from
    // counting.
    return Exists(source) && !SameFile(source, plat::ToNativePath(levelPath));
}

std::string SideFileToRead(const char* levelPath) {
    const std::string own = SideFilePath(levelPath);
    if (own.empty() || SideFileIsALevelSources(levelPath)) return {};
    const std::string exact = plat::ToNativePath(own);
    if (Exists(exact)) return exact;
    const std::string found = plat::ResolvePath(own);
    // A resolution that changes nothing, or points at nothing, gives no side file.
    if (found == exact || !Exists(found)) return {};
    // The levels that side file goes with by the same rule, of this level's
    // kind and a level source: when one is another file than this level,
    // the side file is its.
    const fname_t side(found.c_str());
    const char* sideExt = side.GetExt() ? side.GetExt() : "";
    // The found path without its dot and extension.
    const std::string base = side.GetExt() ? found.substr(0, found.size() - std::strlen(sideExt) - 1) : found;
    const fname_t level(levelPath);
    const std::string self = plat::ToNativePath(levelPath);
    // For "castle.LVX" whose lookup found "castle.ziv", both candidates become "castle.lvx"; it
    // exists and is another file, so nothing is read.
    for (const char* ext : {level.GetExt(), "lvx"}) {
        if (!ext || !*ext) continue;
        const std::string owner = base + "." + CasedLike(ext, sideExt);
        if (Exists(owner) && !SameFile(owner, self)) return {};
    }
    return found;
}
