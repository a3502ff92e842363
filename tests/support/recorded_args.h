#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// What the stand-in program tools/record_args saw: its folder, argv, and
// (with ZIV_RECORD_FILES set) the descriptors above 2 it found open.
struct RecordedRun {
    std::string cwd;
    std::vector<std::string> args;
    std::vector<int> files;
};

// The build tree: ZIV_BUILD_DIR, or else the folder above the test
// program's own folder (build/tests/<suite>).
inline std::string BuildDir() {
    const char* build = std::getenv("ZIV_BUILD_DIR");
    if (build && *build) return build;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().parent_path().string();
}

// The stand-in program tools/record_args in the build tree.
inline std::string StandInProgram() {
    return BuildDir() + "/tools/record_args";
}

inline std::string UnescapeRecorded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Reads a record file; false when it is missing or not a record.
inline bool ReadRecordedRun(const std::string& path, RecordedRun* run) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    *run = RecordedRun{};
    std::string line;
    bool sawCwd = false;
    while (std::getline(in, line)) {
        if (line.rfind("cwd ", 0) == 0) {
            run->cwd = UnescapeRecorded(line.substr(4));
            sawCwd = true;
        } else if (line.rfind("arg ", 0) == 0) {
            run->args.push_back(UnescapeRecorded(line.substr(4)));
        } else if (line.rfind("file ", 0) == 0) {
            run->files.push_back(std::atoi(line.c_str() + 5));
        } else {
            return false;
        }
    }
    return sawCwd;
}

}  // namespace testing_support
