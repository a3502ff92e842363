#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Full path of the running program file ("" when it cannot be read).
std::string ProgramPath();

// The folder the running program lies in, without a trailing separator ("" when unknown). The
// editor keeps its data archive, settings file and plug-ins there.
std::string ProgramFolder();

// The user's base folders of the desktop conventions: the environment variable when it holds an
// absolute path, else the usual default under the home folder ($HOME, else the password entry).
std::string XdgConfigHome();  // $XDG_CONFIG_HOME, default ~/.config
std::string XdgDataHome();    // $XDG_DATA_HOME, default ~/.local/share
// The system-wide search lists, most important first; relative entries are dropped.
std::vector<std::string> XdgConfigDirs();  // $XDG_CONFIG_DIRS, default /etc/xdg
std::vector<std::string> XdgDataDirs();    // $XDG_DATA_DIRS, default /usr/local/share, /usr/share

// The folder of an application's own configuration files: XdgConfigHome() + "/" + name. Not created
// here; writers create it when they first need it (MakeFolderPath).
std::string UserConfigFolder(std::string_view name);

// Creates a folder and any missing parents. True when the folder exists afterwards.
bool MakeFolderPath(std::string_view path);

// True when the folder exists and a file can really be created in it (checked by creating and
// removing a scratch file, so read-only mounts, permissions and ACLs all count).
bool IsFolderWritable(std::string_view folder);

}  // namespace plat
