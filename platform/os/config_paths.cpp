/*
 * Finds the folders a program uses: its own file and folder, read from the /proc/self/exe link,
 * and the user and system folders of the XDG desktop conventions, read from environment variables
 * with fallbacks. It also creates folder paths and tests whether a folder accepts new files.
 * HomeFolder, Joined, UserBase and SearchList are the shared helpers: the per-user functions go
 * through UserBase, and the search lists go through SearchList.
 */
#include "platform/os/config_paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/os/path_syntax.h"

namespace plat {

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // Services may run without HOME; the password entry still knows the folder.
    struct passwd entry;
    struct passwd* found = nullptr;
    // If the password entry does not fit this buffer, getpwuid_r fails and the root folder is
    // used.
    std::string buffer(16384, '\0');
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

std::string Joined(std::string folder, std::string_view name) {
    // Adds a separator only when one is missing, so "/home/u" with ".config" gives
    // "/home/u/.config", and "/" with "x" gives "/x".
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder.append(name);
    return folder;
}

// An absolute path from the environment, or the default under the home folder. Relative values
// are ignored, as the desktop conventions require.
std::string UserBase(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        std::string path = ToNativePath(value);
        if (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    return Joined(HomeFolder(), fallback);
}

std::vector<std::string> SearchList(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, so the fallback list is used.
    std::string_view list = (value && *value) ? std::string_view(value) : fallback;
    std::vector<std::string> folders;
    while (true) {
        size_t cut = list.find(':');
        std::string_view item = list.substr(0, cut);
        // Only absolute entries are kept: "/usr/share/:rel:" yields just "/usr/share".
        if (!item.empty() && item.front() == '/') {
            std::string path = ToNativePath(item);
            if (path.size() > 1 && path.back() == '/') path.pop_back();
            folders.push_back(path);
        }
        if (cut == std::string_view::npos) break;
        list.remove_prefix(cut + 1);
    }
    return folders;
}

}  // namespace

std::string ProgramPath() {
    std::error_code ec;
    // The error code form keeps a missing or unreadable link from throwing; the caller gets ""
    // instead.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string ProgramFolder() {
    std::string path = ProgramPath();
    if (path.empty()) return {};
    return std::string(ParentPart(path));
}

std::string XdgConfigHome() {
    return UserBase("XDG_CONFIG_HOME", ".config");
}

std::string XdgDataHome() {
    return UserBase("XDG_DATA_HOME", ".local/share");
}

std::vector<std::string> XdgConfigDirs() {
    return SearchList("XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::string> XdgDataDirs() {
    return SearchList("XDG_DATA_DIRS", "/usr/local/share/:/usr/share/");
}

std::string UserConfigFolder(std::string_view name) {
    return Joined(XdgConfigHome(), name);
}

bool MakeFolderPath(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::path folder(ToNativePath(path));
    // The error from this call is not used; success is judged by whether the folder exists
    // afterwards, so a folder that was already there also counts.
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

bool IsFolderWritable(std::string_view folder) {
    if (folder.empty()) return false;
    std::string base = ToNativePath(folder);
    struct stat st;
    if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string scratch = Joined(base, ".write-test-XXXXXX");
    // mkstemp replaces the XXXXXX in place with a unique suffix, so an existing file is never
    // opened or overwritten by the test.
    int fd = mkstemp(scratch.data());
    if (fd < 0) return false;
    close(fd);
    // The scratch file is removed straight away, so the test leaves nothing behind.
    unlink(scratch.c_str());
    return true;
}

}  // namespace plat
