// Stand-in for external programs (the game, the level compiler, the engine
// runner) in tests: it records the folder it was started in and every argument
// it received, then ends. The record goes to the file named by
// ZIV_RECORD_ARGS, or to "record_args.out" in the current folder; a "%n" in
// that name stands for the base name the program was started under, so one
// setting serves several stand-ins ("%n.rec" gives "lvx2lvc.rec" and
// "vexo.rec"). It is written under a temporary name and renamed, so a reader
// never sees half a record.
//
// Record format, one line each, values escaped (\\ for a backslash, \n, \r):
//   cwd <folder>
//   arg <argv[0]>
//   arg <argv[1]> ...
//   file <descriptor>   (only with ZIV_RECORD_FILES: every open descriptor
//                        above the standard three)
//
// More behaviour for tests of programs that start children, each by a
// variable of the environment:
//   ZIV_RECORD_NOISE  bytes written to standard output and to standard error
//                     before the record is written (a pipe that nobody reads
//                     fills up and holds the program there);
//   ZIV_RECORD_WAIT   a file name: after recording, wait until it exists (at
//                     most a minute, then end with status 3): a slow program;
//   ZIV_RECORD_TOUCH  a file created, empty, before ending (the output a real
//                     program would have written);
//   ZIV_RECORD_EXIT   the exit status (else 0).
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Escape(const char* s) {
    std::string out;
    for (; *s; ++s) {
        switch (*s) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += *s;
        }
    }
    return out;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string BaseName(const char* path) {
    std::string name = path;
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string RecordPath(const char* programName) {
    std::string path = Env("ZIV_RECORD_ARGS");
    if (path.empty()) return "record_args.out";
    for (size_t at = path.find("%n"); at != std::string::npos; at = path.find("%n", at)) {
        const std::string name = BaseName(programName);
        path.replace(at, 2, name);
        at += name.size();
    }
    return path;
}

// Open descriptors above 2, the one that lists them left out.
std::vector<int> OpenFiles() {
    std::vector<int> files;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return files;
    const int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd > 2 && fd != own) files.push_back(int(fd));
    }
    closedir(dir);
    return files;
}

void MakeNoise(long bytes) {
    const std::string block(4096, 'x');
    for (long left = bytes; left > 0; left -= long(block.size())) {
        const size_t n = left < long(block.size()) ? size_t(left) : block.size();
        std::fwrite(block.data(), 1, n, stdout);
        std::fwrite(block.data(), 1, n, stderr);
    }
    std::fflush(stdout);
    std::fflush(stderr);
}

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
        if (access(path.c_str(), F_OK) == 0) return true;
        usleep(10000);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = RecordPath(argc > 0 ? argv[0] : "");
    if (!Env("ZIV_RECORD_NOISE").empty()) MakeNoise(std::atol(Env("ZIV_RECORD_NOISE").c_str()));

    std::string record;
    char cwd[4096];
    record += "cwd ";
    record += getcwd(cwd, sizeof cwd) ? Escape(cwd) : std::string("?");
    record += '\n';
    for (int i = 0; i < argc; ++i) {
        record += "arg ";
        record += Escape(argv[i]);
        record += '\n';
    }
    if (!Env("ZIV_RECORD_FILES").empty())
        for (int fd : OpenFiles()) record += "file " + std::to_string(fd) + '\n';

    std::string temp = path + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return 2;
    bool ok = std::fwrite(record.data(), 1, record.size(), f) == record.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return 2;
    }

    const std::string release = Env("ZIV_RECORD_WAIT");
    if (!release.empty() && !WaitForFile(release)) return 3;
    const std::string touch = Env("ZIV_RECORD_TOUCH");
    if (!touch.empty()) {
        FILE* out = std::fopen(touch.c_str(), "wb");
        if (!out || std::fclose(out) != 0) return 2;
    }
    const std::string exitCode = Env("ZIV_RECORD_EXIT");
    return exitCode.empty() ? 0 : std::atoi(exitCode.c_str());
}
