// Stand-in for external programs (the game, the engine runner) in tests: it
// records the folder it was started in and every argument it received, then
// ends. The record goes to the file named by ZIV_RECORD_ARGS, or to
// "record_args.out" in the current folder. It is written under a temporary
// name and renamed, so a reader never sees half a record.
//
// Record format, one line each, values escaped (\\ for a backslash, \n, \r):
//   cwd <folder>
//   arg <argv[0]>
//   arg <argv[1]> ...
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    const char* target = std::getenv("ZIV_RECORD_ARGS");
    std::string path = (target && *target) ? target : "record_args.out";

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

    std::string temp = path + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return 2;
    bool ok = std::fwrite(record.data(), 1, record.size(), f) == record.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return 2;
    }
    return 0;
}
