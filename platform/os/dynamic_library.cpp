#include "platform/os/dynamic_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/os/case_lookup.h"
#include "platform/os/config_paths.h"
#include "platform/os/path_syntax.h"

namespace plat {

namespace {

thread_local std::string lastError;

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// dlerror() both reports and clears, so the text is taken at once.
void TakeDlError(std::string_view fallback) {
    const char* text = dlerror();
    lastError = text ? text : std::string(fallback);
}

LibraryHandle Open(const std::string& path) {
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
        lastError.clear();
    } else {
        TakeDlError("cannot load " + path);
    }
    return handle;
}

// The file of that name in a folder, spelled as it is on disk; "" when there is none.
std::string FileIn(const std::string& folder, std::string_view name) {
    if (folder.empty()) return {};
    std::string path = ResolvePath(folder + "/" + std::string(name));
    return IsRegularFile(path) ? path : std::string();
}

}  // namespace

LibraryHandle LoadLibrary(std::string_view name) {
    if (name.empty()) {
        // dlopen would hand out the program itself for an empty name.
        lastError = "no library name given";
        return nullptr;
    }
    bool hasSeparator = false;
    for (char c : name) hasSeparator = hasSeparator || IsPathSeparator(c);
    if (hasSeparator) return Open(ResolvePath(name));

    // A bare name: the program's folder, then the system's library path, then the current folder.
    // Paths handed to dlopen always hold a '/', so dlopen never searches for them itself.
    std::string path = FileIn(ProgramFolder(), name);
    if (!path.empty()) return Open(path);
    dlerror();
    if (void* handle = dlopen(std::string(name).c_str(), RTLD_NOW | RTLD_LOCAL)) {
        lastError.clear();
        return handle;
    }
    std::string systemError;
    if (const char* text = dlerror()) systemError = text;
    path = FileIn(CurrentDirectory(), name);
    if (!path.empty()) return Open(path);
    lastError = systemError.empty() ? "cannot find library " + std::string(name) : systemError;
    return nullptr;
}

void* GetProcAddress(LibraryHandle library, const char* symbol) {
    if (!library || !symbol) {
        lastError = library ? "no symbol name given" : "no library given";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(library, symbol);
    if (address) {
        lastError.clear();
    } else {
        TakeDlError(std::string("symbol not found: ") + symbol);
    }
    return address;
}

bool FreeLibrary(LibraryHandle library) {
    if (!library) {
        lastError = "no library given";
        return false;
    }
    dlerror();
    if (dlclose(library) != 0) {
        TakeDlError("cannot unload library");
        return false;
    }
    lastError.clear();
    return true;
}

std::string LastLibraryError() {
    return lastError;
}

}  // namespace plat
