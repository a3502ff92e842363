#pragma once
// Writing a file without losing the old one: the new content goes to a
// temporary file beside it, which is renamed over the old file only once
// it is complete.

#include <cstdio>
#include <string>

// Writes the bytes to path; false (the old file untouched) on failure.
bool ReplaceFileWith(const std::string& path, const std::string& bytes);

// The same for a writer that needs a stream: Open gives a stream on the
// temporary file, Commit closes it and renames it into place, and
// destruction without Commit removes it.
class FileReplacement {
public:
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Null when the temporary file cannot be created.
    std::FILE* Open();
    // False when anything failed; the old file then stays.
    bool Commit();

private:
    std::string path_;
    std::string temp_;
    std::FILE* stream_ = nullptr;
};

// Copies the whole stream (from its start) to path the same way; false (the
// old file at path untouched) on failure.
bool CopyFileReplacing(std::FILE* from, const std::string& path);
