/*
 * Looks a build program up in the tool folder, then the program folder, taking the first candidate
 * that is a regular file this process may execute.
 */
#include "editor/document/build/build_programs.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "library/file_name.h"

namespace {

bool IsProgramFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindBuildProgram(const std::string& toolFolder, const std::string& programFolder,
                             const std::string& name) {
    for (const std::string* folder : {&toolFolder, &programFolder}) {
        if (folder->empty()) continue;
        // The bare name is tried before the ".exe" name, so a folder holding both returns the bare
        // one.
        for (const std::string& file : {name, name + ".exe"}) {
            std::string path;
            JoinPath(folder->c_str(), file.c_str(), path);
            if (IsProgramFile(path)) return path;
        }
    }
    return {};
}
