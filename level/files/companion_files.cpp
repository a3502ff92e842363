#include "level/files/companion_files.h"

#include <sys/stat.h>

#include <cctype>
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
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// ext in the letter cases of model, place by place.
std::string CasedLike(const char* ext, const char* model) {
    std::string out(ext);
    const size_t modelLength = model ? std::strlen(model) : 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        const bool upper = i < modelLength && std::isupper(static_cast<unsigned char>(model[i])) &&
                           static_cast<unsigned char>(model[i]) < 0x80;
        out[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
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

std::string SideFileToRead(const char* levelPath) {
    const std::string own = SideFilePath(levelPath);
    if (own.empty()) return {};
    const std::string exact = plat::ToNativePath(own);
    if (Exists(exact)) return exact;
    const std::string found = plat::ResolvePath(own);
    if (found == exact || !Exists(found)) return {};
    // The level that side file goes with, by the same rule: when that is
    // another file than this level, the side file is its own.
    const fname_t side(found.c_str());
    const char* sideExt = side.GetExt();
    const fname_t level(levelPath);
    const char* levelExt = level.GetExt();
    std::string owner = sideExt ? found.substr(0, found.size() - std::strlen(sideExt) - 1) : found;
    if (levelExt && *levelExt) owner += "." + CasedLike(levelExt, sideExt);
    if (Exists(owner) && !SameFile(owner, plat::ToNativePath(levelPath))) return {};
    return found;
}
