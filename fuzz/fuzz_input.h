#pragma once
// Helpers shared by the fuzz targets.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

// Aborts, so that libFuzzer reports the input, when results disagree.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

// The input as a file that readers taking a path can open; it lives in memory, not on disk.
inline std::string InputFile(const uint8_t* data, size_t size) {
    static int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    Check(fd >= 0);
    Check(ftruncate(fd, 0) == 0);
    Check(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

// A folder of this process for the files a target writes (its round trips), removed at exit. It
// lies in memory where the system has a memory file system: the writers flush every file to the
// disk, which would otherwise take most of the time.
inline const std::string& ScratchFolder() {
    static const struct Scratch {
        Scratch() {
            const char* tmp = std::getenv("TMPDIR");
            std::error_code error;
            const char* base = tmp && *tmp                                        ? tmp
                               : std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm"
                                                                                  : "/tmp";
            std::string pattern = std::string(base) + "/ziv-fuzz-XXXXXX";
            Check(mkdtemp(pattern.data()) != nullptr);
            path = pattern;
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    } scratch;
    return scratch.path;
}

inline std::string ScratchFile(const std::string& name) {
    return ScratchFolder() + "/" + name;
}

// The input under a name of its own, for readers that go by the file's name or extension: a link
// in the scratch folder to the input file.
inline std::string InputFileNamed(const uint8_t* data, size_t size, const std::string& name) {
    const std::string target = InputFile(data, size);
    const std::string link = ScratchFile(name);
    std::error_code error;
    if (!std::filesystem::is_symlink(link, error)) {
        std::filesystem::remove(link, error);
        std::filesystem::create_symlink(target, link, error);
        Check(!error);
    }
    return link;
}

// A whole file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

inline void WriteFileBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    Check(std::fclose(f) == 0);
}

}  // namespace fuzz
