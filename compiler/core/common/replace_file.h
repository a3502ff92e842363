#pragma once
// Writing a file without ever destroying the previous good one: the new
// contents go to a temporary file in the target's folder, which replaces the
// target (by rename) only once it is complete and on disk. A failed or
// abandoned write leaves the target as it was and removes the temporary file.
// Both the temporary file and the rename pass through the write gate
// (write_gate.h): once a run is given up, Open and Commit fail.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

class ReplaceFile {
public:
    explicit ReplaceFile(std::string target);
    // Discards the temporary file unless Commit succeeded.
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // Creates the temporary file (binary, for reading and writing). False when
    // it cannot be made; errno tells why.
    bool Open();
    // The temporary file's stream, null before Open and after Commit/Discard.
    std::FILE* Stream() const { return stream_; }
    const std::string& Target() const { return target_; }
    const std::string& TempPath() const { return temp_path_; }

    // Flushes and syncs the temporary file and renames it over the target
    // (which keeps its permission bits). On failure the temporary file is
    // removed, the target is untouched, and false is returned.
    bool Commit();
    // Removes the temporary file; the target is untouched.
    void Discard();

private:
    std::string target_;
    std::string temp_path_;
    std::FILE* stream_ = nullptr;
};

// Writes the file in one go: the writer fills the stream and returns whether
// it succeeded; only then is the target replaced.
bool ReplaceFileWith(const std::string& target, const std::function<bool(std::FILE*)>& writer);
bool ReplaceFileContents(const std::string& target, const void* data, size_t size);
