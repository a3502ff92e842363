#pragma once
// File helpers of the compiler's stages. Failures are critical errors, so the
// callers need no error paths of their own; files are held by UniqueFile so
// that the unwinding of a critical error closes them.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file for reading as raw bytes; on failure the critical error
// " \nCouldn't open %s - %s" with the path and the system's text for the
// error.
UniqueFile OpenFileOrFail(const std::string& path);

// Reads exactly size bytes; fewer is the critical error
// " E004 - could not read file".
void ReadOrFail(std::FILE* file, void* buffer, size_t size);

// The file's length in bytes; the read position is left where it was. A
// stream whose length cannot be found gives 0.
int64_t FileLength(std::FILE* file);

// The current calendar time in whole seconds.
double CurrentSeconds();
