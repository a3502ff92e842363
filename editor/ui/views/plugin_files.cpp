/*
 * Maps renderer plug-in names to library files and full paths, and scans the plug-in folder.
 * BaseOf strips a ".dll" or ".so" ending of any case, so CanonicalRendererName, RendererFileOfName
 * and SameRendererName all work from the same base. RendererLibraryPath joins that file to the
 * folder from RendererFolder. RendererLibraryExists and FindRendererPlugins both build on those
 * paths; the scan loads each candidate library just long enough to ask BYX_GetInfo for its version
 * and caps.
 */
#include "editor/ui/views/plugin_files.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

#include "editor/document/settings/settings_store.h"
#include "level/objects/view_renderer.h"
#include "platform/os/config_paths.h"
#include "platform/os/dir_search.h"
#include "platform/os/dynamic_library.h"
#include "platform/os/path_syntax.h"

namespace {

// The size test comes first so the pointer arithmetic never reaches before the start of text; an
// empty suffix always matches.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           strncasecmp(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

// The base name of a plug-in name or file, and whether it had a library
// extension.
std::string_view BaseOf(std::string_view name, bool* isLibrary) {
    // ".dll" is tried before ".so". A name ending in neither comes back whole, so "BYXBase" stays
    // "BYXBase" with isLibrary false.
    for (std::string_view ext : {std::string_view(".dll"), std::string_view(".so")}) {
        if (EndsWithNoCase(name, ext)) {
            if (isLibrary) *isLibrary = true;
            return name.substr(0, name.size() - ext.size());
        }
    }
    if (isLibrary) *isLibrary = false;
    return name;
}

// Trailing separators are trimmed but a lone "/" is kept as the root. Then exactly one '/' joins
// the parts, so "plug//" with "a.so" gives "plug/a.so", and an empty folder gives just the file.
std::string JoinFolder(std::string_view folder, std::string_view file) {
    std::string path(folder);
    while (path.size() > 1 && plat::IsPathSeparator(path.back())) path.pop_back();
    if (!path.empty() && !plat::IsPathSeparator(path.back())) path += '/';
    path += file;
    return path;
}

}  // namespace

std::string CanonicalRendererName(std::string_view name) {
    bool library = false;
    const std::string_view base = BaseOf(name, &library);
    // "byxbase.so" becomes "byxbase.DLL": the base keeps its case and only the extension is
    // replaced.
    return library ? std::string(base) + ".DLL" : std::string(name);
}

std::string RendererFileOfName(std::string_view name) {
    bool library = false;
    const std::string_view base = BaseOf(name, &library);
    return library ? std::string(base) + ".so" : std::string(name);
}

// Both sides are made canonical first, so "BYXBase.so" and "byxbase.DLL" compare equal; the size
// test stops a mere prefix from matching.
bool SameRendererName(std::string_view a, std::string_view b) {
    const std::string ca = CanonicalRendererName(a), cb = CanonicalRendererName(b);
    return ca.size() == cb.size() && strncasecmp(ca.data(), cb.data(), ca.size()) == 0;
}

std::string_view RendererFilePart(std::string_view path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string RendererFolder() {
    std::string folder = theSettings.folders.programFolder;
    if (folder.empty()) folder = plat::ProgramFolder();
    while (folder.size() > 1 && plat::IsPathSeparator(folder.back())) folder.pop_back();
    return folder;
}

std::string RendererLibraryPath(std::string_view nameOrPath, std::string_view folder) {
    const std::string_view file = RendererFilePart(nameOrPath);
    const std::string library = RendererFileOfName(file);
    // When the path has a folder part, dir is everything before the last separator. "/a.so" yields
    // an empty dir, which is mapped back to the root.
    if (file.size() != nameOrPath.size()) {
        const std::string_view dir = nameOrPath.substr(0, nameOrPath.size() - file.size() - 1);
        if (plat::IsAbsolutePath(nameOrPath)) return JoinFolder(dir.empty() ? "/" : dir, library);
        // A relative folder counts from the program folder, never from the
        // current one.
        return JoinFolder(JoinFolder(folder.empty() ? RendererFolder() : std::string(folder), dir), library);
    }
    return JoinFolder(folder.empty() ? RendererFolder() : std::string(folder), library);
}

bool RendererLibraryExists(std::string_view name, std::string_view folder) {
    if (name.empty()) return false;
    const std::string path = RendererLibraryPath(name, folder);
    struct stat info;
    // stat checks the exact path, and the case-blind search below runs only when that fails.
    if (stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode);
    // Found without regard to case, as the loader finds it.
    const std::vector<plat::DirEntry> found = plat::FindEntries(path);
    return !found.empty() && !found.front().is_directory;
}

std::vector<RendererPluginInfo> FindRendererPlugins(std::string_view folder) {
    const std::string dir = folder.empty() ? RendererFolder() : std::string(folder);
    std::vector<RendererPluginInfo> plugins;
    for (const plat::DirEntry& entry : plat::FindEntries(JoinFolder(dir, "BYX*.so"))) {
        if (entry.is_directory) continue;
        // Each candidate is loaded by its joined folder path and freed at the end of the loop
        // whatever it answers, so no library stays loaded after the scan.
        plat::LibraryHandle library = plat::LoadLibrary(JoinFolder(dir, entry.name));
        if (!library) continue;
        auto getInfo = plat::GetProcAs<ByxGetInfoFn>(library, kByxGetInfoName);
        int32_t info = 0, version = 0, caps = 0;
        bool answered = false;
        if (getInfo) {
            // If the plug-in's info call throws, that library is simply left out of the result.
            try {
                getInfo(&info, &version, &caps);
                answered = true;
            } catch (...) {
            }
        }
        // The entry is listed under its canonical name, so the file "BYXBase.so" appears as
        // "BYXBase.DLL".
        if (answered && IsByxVersionAccepted(version))
            plugins.push_back({CanonicalRendererName(entry.name), caps});
        plat::FreeLibrary(library);
    }
    return plugins;
}
