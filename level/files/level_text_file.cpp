#include "level/files/level_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "library/file.h"

namespace {

CLevelTextFile::StreamOpener streamOpener = nullptr;

// A new temporary file beside the target, never one that exists already;
// the target's permissions when it exists, else those of a new file.
FILE* CreateTempBeside(const std::string& target, std::string& outTempPath) {
    static unsigned counter = 0;
    struct stat targetInfo {};
    const bool targetExists = ::stat(target.c_str(), &targetInfo) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        if (targetExists) (void)::fchmod(fd, targetInfo.st_mode & 07777);
        FILE* stream = ::fdopen(fd, "wb");
        if (!stream) {
            ::close(fd);
            ::unlink(temp.c_str());
            return nullptr;
        }
        outTempPath = std::move(temp);
        return stream;
    }
    return nullptr;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

void CLevelTextFile::SetStreamOpener(StreamOpener opener) {
    streamOpener = opener;
}

CLevelTextFile::~CLevelTextFile() {
    Discard();
}

bool CLevelTextFile::Open(const char* path) {
    Discard();
    failed_ = false;
    written_ = 0;
    if (!path || !*path) return false;
    // The file a read of the path opens is the one replaced.
    targetPath_ = file_t::SystemPath(path);
    if (streamOpener) {
        tempPath_ = targetPath_ + ".~test";
        stream_ = streamOpener(tempPath_.c_str());
    } else {
        stream_ = CreateTempBeside(targetPath_, tempPath_);
    }
    if (!stream_) {
        tempPath_.clear();
        targetPath_.clear();
        return false;
    }
    return true;
}

void CLevelTextFile::Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintV(format, args);
    va_end(args);
}

void CLevelTextFile::PrintV(const char* format, va_list args) {
    if (Failed()) return;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) {
        failed_ = true;
        return;
    }
    if (size_t(n) < sizeof small) {
        Write(std::string_view(small, size_t(n)));
        return;
    }
    std::vector<char> large(size_t(n) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    Write(std::string_view(large.data(), size_t(n)));
}

void CLevelTextFile::Write(std::string_view text) {
    if (Failed()) return;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stream_) != out.size()) failed_ = true;
    written_ += long(text.size());
}

bool CLevelTextFile::CloseStream() {
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    // The data must be on the disk before the rename makes it the level.
    if (ok && ::fsync(::fileno(stream_)) != 0 && errno != EINVAL) ok = false;
    if (std::fclose(stream_) != 0) ok = false;
    stream_ = nullptr;
    return ok;
}

bool CLevelTextFile::Commit(const char* backupPath) {
    if (!stream_) return false;
    bool ok = !failed_;
    if (!CloseStream()) ok = false;
    const std::string temp = tempPath_, target = targetPath_;
    tempPath_.clear();
    targetPath_.clear();
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    bool movedAway = false;
    // The backup a read of its path would open is the one replaced.
    const std::string backup = backupPath && *backupPath ? file_t::SystemPath(backupPath) : std::string();
    const bool keepBackup = !backup.empty() && target != backup;
    if (keepBackup && PathExists(target)) {
        // A second name for the old file first, so that the target never
        // goes missing; where hard links are refused, the old file moves.
        ::unlink(backup.c_str());
        if (::link(target.c_str(), backup.c_str()) != 0) {
            if (std::rename(target.c_str(), backup.c_str()) != 0) {
                ::unlink(temp.c_str());
                return false;
            }
            movedAway = true;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        if (movedAway) std::rename(backup.c_str(), target.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void CLevelTextFile::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    targetPath_.clear();
}
