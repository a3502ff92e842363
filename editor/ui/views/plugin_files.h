#pragma once
// Where renderer plug-ins live and what they are called. A plug-in is known
// by its name as the settings store it ("BYXBase.DLL"); its file is the
// shared library of the same base name with ".so" ("BYXBase.so"). Plug-ins
// are loaded only by absolute path from the program folder: the current
// folder becomes a level's folder, and a library found there is never
// loaded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "<base>.DLL" for a name or file ending in ".dll" or ".so" (any case);
// other names as they are.
std::string CanonicalRendererName(std::string_view name);
// The file of a name: "<base>.so" for "<base>.DLL".
std::string RendererFileOfName(std::string_view name);
// Names compared without case, ".DLL" and ".so" alike.
bool SameRendererName(std::string_view a, std::string_view b);
// The part after the last '\' or '/'.
std::string_view RendererFilePart(std::string_view path);

// The folder the plug-ins come from: CFolderPrefs::programFolder, or the
// running program's folder while that is empty. No trailing separator.
std::string RendererFolder();
// The library of a name or path: a path with a folder keeps it, a bare name
// is taken from the folder (RendererFolder when empty); the file part is
// turned into the library's file name.
std::string RendererLibraryPath(std::string_view nameOrPath, std::string_view folder = {});
// True when the library of the name exists in the folder.
bool RendererLibraryExists(std::string_view name, std::string_view folder = {});

struct RendererPluginInfo {
    std::string name;  // canonical name
    int32_t caps = 0;
};

// Every library "BYX*.so" of the folder (RendererFolder when empty) that
// loads, exports BYX_GetInfo and passes the version test, sorted by name;
// each is loaded by its absolute path and freed again. Others are skipped.
std::vector<RendererPluginInfo> FindRendererPlugins(std::string_view folder = {});
