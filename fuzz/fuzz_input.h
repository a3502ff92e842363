#pragma once
// Helpers shared by the fuzz targets.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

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

}  // namespace fuzz
