/*
 * Writes a file by filling path plus ".part" and renaming it over the path only on Commit, so a
 * failed write leaves the old file in place. FileReplacement owns the open stream, and its
 * destructor closes it and removes the part file when Commit never ran.
 */
#include "editor/document/files/replace_file.h"

#include <unistd.h>

#include <cerrno>

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)), temp_(path_ + ".part") {}

FileReplacement::~FileReplacement() {
    if (stream_) {
        std::fclose(stream_);
        std::remove(temp_.c_str());
    }
}

std::FILE* FileReplacement::Open() {
    if (!stream_) stream_ = std::fopen(temp_.c_str(), "wb");
    return stream_;
}

bool FileReplacement::Commit() {
    if (!stream_) return false;
    // The flush and error checks come first so that buffered bytes that fail to write are caught.
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    // On the disk before the rename makes it the file.
    if (ok && ::fsync(::fileno(stream_)) != 0 && errno != EINVAL) ok = false;
    if (std::fclose(stream_) != 0) ok = false;
    stream_ = nullptr;
    if (ok) ok = std::rename(temp_.c_str(), path_.c_str()) == 0;
    // After a failure the part file is removed, and the target stays as it was.
    if (!ok) std::remove(temp_.c_str());
    return ok;
}

bool ReplaceFileWith(const std::string& path, const std::string& bytes) {
    FileReplacement file(path);
    std::FILE* stream = file.Open();
    if (!stream) return false;
    // An early return lets the destructor close and remove the part file.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) return false;
    return file.Commit();
}

bool CopyFileReplacing(std::FILE* from, const std::string& path) {
    // The copy starts from the beginning of the source, whatever its position was.
    if (!from || std::fseek(from, 0, SEEK_SET) != 0) return false;
    FileReplacement file(path);
    std::FILE* stream = file.Open();
    if (!stream) return false;
    char buffer[65536];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, from)) > 0)
        if (std::fwrite(buffer, 1, read, stream) != read) return false;
    if (std::ferror(from)) return false;
    return file.Commit();
}
