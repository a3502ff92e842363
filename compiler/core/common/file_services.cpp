/*
 * Opens and reads files, raising a critical error on failure, and measures a stream's length
 * without moving its read position.
 */
#include "compiler/core/common/file_services.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "compiler/core/common/critical_error.h"

UniqueFile OpenFileOrFail(const std::string& path) {
    UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // errno is saved before the error text is built, because later library calls may change
        // it.
        int error = errno;
        CriticalError(" \nCouldn't open %s - %s", path.c_str(), std::strerror(error));
    }
    return file;
}

void ReadOrFail(std::FILE* file, void* buffer, size_t size) {
    if (size == 0) return;
    if (!file || std::fread(buffer, 1, size, file) != size) CriticalError(" E004 - could not read file");
}

int64_t FileLength(std::FILE* file) {
    if (!file) return 0;
    // Seeking (rather than asking the file system) also counts data still
    // waiting in the stream's buffer.
    long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    // Returns to the saved position, so callers can measure a file in the middle of reading it.
    std::fseek(file, position, SEEK_SET);
    return end < 0 ? 0 : static_cast<int64_t>(end);
}

double CurrentSeconds() {
    return static_cast<double>(std::time(nullptr));
}
