// The static file-system helpers of file_t: times, existence tests, absolute paths, folders.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "library/file.h"
#include "platform/os/dir_search.h"
#include "platform/os/path_syntax.h"

bool file_t::get_file_time(const char* path, FILETIME* time) {
    return path && plat::GetFileWriteTime(path, time);
}

bool file_t::set_file_time(const char* path, const FILETIME* time) {
    return path && time && plat::SetFileTimes(path, *time);
}

bool file_t::FileExist(const char* path, fileinfo_t* info) {
    if (!path) return false;
    const std::vector<plat::DirEntry> found = plat::FindEntries(path);
    if (found.empty()) return false;
    if (info) {
        *info = fileinfo_t{};
        const std::string absolute = AbsPath(path);
        const size_t n = std::min(absolute.size(), sizeof info->path - 1);
        std::memcpy(info->path, absolute.data(), n);
        info->write_time = found.front().write_time;
        info->size_high = static_cast<uint32_t>(found.front().size >> 32);
        info->size_low = static_cast<uint32_t>(found.front().size);
    }
    return true;
}

std::string file_t::AbsPath(const char* path) {
    if (!path) return {};
    std::string_view rest(path);
    if (plat::IsAbsolutePath(rest)) return std::string(rest);
    std::string folder = plat::CurrentDirectory();
    if (folder.empty()) return std::string(rest);
    // The root "/" becomes "", so that joining below gives "/name".
    if (folder.back() == '/') folder.pop_back();
    // Each leading "../" takes one level off the current folder; at the root it stays there.
    while (rest.size() >= 3 && rest[0] == '.' && rest[1] == '.' && plat::IsPathSeparator(rest[2])) {
        const size_t cut = folder.rfind('/');
        if (cut != std::string::npos) folder.resize(cut);
        rest.remove_prefix(3);
    }
    return folder + "/" + std::string(rest);
}

bool file_t::DirExist(const char* path) {
    if (!path) return false;
    for (const plat::DirEntry& entry : plat::FindEntries(path)) {
        if (entry.is_directory && entry.name != ".") return true;
    }
    return false;
}

void file_t::MakeDir(const char* path) {
    if (!path || !*path || DirExist(path)) return;
    const std::string_view full(path);
    // The first character is the root or the start of the first name: never a level of its own.
    for (size_t i = 1; i + 1 < full.size(); ++i) {
        if (plat::IsPathSeparator(full[i]) && !plat::IsPathSeparator(full[i - 1])) {
            plat::MakeDirectory(full.substr(0, i));
        }
    }
    plat::MakeDirectory(full);
}

std::string file_t::ConvertFileTime(const FILETIME* time) {
    if (!time) return {};
    const plat::CivilTime civil = plat::FileTimeToCivil(*time);
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d  %02d:%02d", civil.day, civil.month, civil.year,
                  civil.hour, civil.minute);
    return text;
}
