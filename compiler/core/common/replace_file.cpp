/*
 * Writes a file through a uniquely named temporary beside the target, then flushes, syncs and
 * renames it over the target. Open creates the temporary and registers it with the write gate, and
 * Commit either finishes it or removes it. Discard and the destructor remove an unfinished
 * temporary. ReplaceFileWith runs these steps around a caller's writer, and ReplaceFileContents
 * uses it for one buffer.
 */
#include "compiler/core/common/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "compiler/core/common/write_gate.h"

namespace {

// For a '/'-separated path, "a/b" gives "a", "/b" gives "/", and a bare name gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable; failure here loses nothing already written.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

ReplaceFile::ReplaceFile(std::string target) : target_(std::move(target)) {}

ReplaceFile::~ReplaceFile() {
    Discard();
}

bool ReplaceFile::Open() {
    // Drops any temporary left by an earlier Open, so each object has at most one.
    Discard();
    static std::atomic<unsigned> counter{0};
    // Made through the gate, so that a run given up makes no file any more
    // and removes this one with the others being written.
    return write_gate::Pass([&] {
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The name joins the target, the process id and a counter shared by all objects, as in
            // "lvl.4242-0.tmp"; O_EXCL fails with EEXIST on an existing name, which moves on to
            // the next counter value, for up to 100 attempts.
            std::string candidate = target_ + "." + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)) + ".tmp";
            // Mode 0666 less the umask, as a newly created target would get.
            int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return false;
            }
            std::FILE* stream = ::fdopen(fd, "w+b");
            if (!stream) {
                // errno is saved across close and unlink, so the caller sees the fdopen failure.
                int error = errno;
                ::close(fd);
                ::unlink(candidate.c_str());
                errno = error;
                return false;
            }
            write_gate::Register(candidate);
            temp_path_ = std::move(candidate);
            stream_ = stream;
            return true;
        }
        errno = EEXIST;
        return false;
    });
}

bool ReplaceFile::Commit() {
    if (!stream_) return false;
    // fflush and fsync must both succeed before the rename may make this file the target.
    bool ok = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
    struct stat existing;
    // An existing target passes its permission bits to the temporary; a new target keeps the mode
    // set in Open.
    if (ok && ::stat(target_.c_str(), &existing) == 0)
        ok = ::fchmod(::fileno(stream_), existing.st_mode & 07777) == 0;
    // error keeps the first failure's errno; a failing fclose replaces it only when nothing failed
    // before.
    int error = errno;
    if (std::fclose(stream_) != 0) {
        if (ok) error = errno;
        ok = false;
    }
    // The stream is closed on every path, so a later Discard does not close it again.
    stream_ = nullptr;
    if (ok && !write_gate::Pass([&] { return std::rename(temp_path_.c_str(), target_.c_str()) == 0; })) {
        error = errno;
        ok = false;
    }
    // The gate stops tracking the temporary, which after a rename is the target and after a
    // failure is unlinked below.
    write_gate::Forget(temp_path_);
    if (!ok) {
        ::unlink(temp_path_.c_str());
        temp_path_.clear();
        errno = error;
        return false;
    }
    temp_path_.clear();
    // Syncing the folder makes the rename durable; a failure here does not change the result.
    SyncFolder(FolderOf(target_));
    return true;
}

void ReplaceFile::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temp_path_.empty()) {
        ::unlink(temp_path_.c_str());
        write_gate::Forget(temp_path_);
        temp_path_.clear();
    }
}

bool ReplaceFileWith(const std::string& target, const std::function<bool(std::FILE*)>& writer) {
    ReplaceFile file(target);
    if (!file.Open()) return false;
    // On an early false the destructor discards the temporary; ferror catches write errors that
    // the writer did not report.
    if (!writer(file.Stream())) return false;
    if (std::ferror(file.Stream())) return false;
    return file.Commit();
}

bool ReplaceFileContents(const std::string& target, const void* data, size_t size) {
    return ReplaceFileWith(
        target, [&](std::FILE* stream) { return size == 0 || std::fwrite(data, 1, size, stream) == size; });
}
