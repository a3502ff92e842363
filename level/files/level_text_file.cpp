/*
 * Writes a level text into a temporary file and then puts it in place of the target. Open resolves
 * the target through links, refuses link loops and folders, and creates the temporary file beside
 * the target. Print, PrintV and Write store "\n" as CR-LF; once a write fails, later writes do
 * nothing. Commit flushes, syncs and closes the file. It can then drop the file when its text
 * equals the target's, keep the old target as a backup by a hard link or a rename, and rename the
 * temporary file over the target. Fail keeps only the first failure; RemoveDeadTempFiles removes
 * temporary files left behind by processes that have ended.
 */
#include "level/files/level_text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "level/files/companion_files.h"
#include "library/file_name.h"
#include "platform/os/case_lookup.h"
#include "platform/os/path_syntax.h"
#include "platform/os/process.h"

namespace {

// One opener serves every CLevelTextFile in the process.
CLevelTextFile::StreamOpener streamOpener = nullptr;

// Temporary files are named "<target>.~<process id>-<number>".
std::string TempPrefix(const std::string& target) {
    return target + ".~";
}

// The process id of a temporary file's name after its prefix; 0 when the
// rest is not "<digits>-<digits>".
pid_t TempOwner(std::string_view rest) {
    const size_t dash = rest.find('-');
    // "1234-7" gives 1234, while "-7", "1234-" and "12a-3" give 0; at most 9 digits before the
    // dash keep the pid from overflowing.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i == dash) continue;
        if (rest[i] < '0' || rest[i] > '9') return 0;
        if (i < dash) pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// A new temporary file beside the target, never one that exists already;
// the target's permissions when it is a file, else those of a new file.
FILE* CreateTempBeside(const std::string& target, std::string& outTempPath) {
    // The counter is shared by all calls in the process, and O_EXCL refuses any name that exists
    // already. A name taken by someone else (EEXIST) means another try with the next number, up to
    // 100 tries; any other error ends the attempt at once.
    static unsigned counter = 0;
    struct stat targetInfo {};
    const bool targetIsFile = ::stat(target.c_str(), &targetInfo) == 0 && S_ISREG(targetInfo.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        outTempPath = TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(outTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        // Failing to copy the permissions does not stop the write; the file then keeps the mode it
        // was created with.
        if (targetIsFile) (void)::fchmod(fd, targetInfo.st_mode & 07777);
        FILE* stream = ::fdopen(fd, "wb");
        if (!stream) {
            // errno is saved because close and unlink may change it, and Open records it as the
            // failure.
            const int error = errno;
            ::close(fd);
            ::unlink(outTempPath.c_str());
            errno = error;
            return nullptr;
        }
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool ReadWhole(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The text without its lines that begin with the prefix.
std::string WithoutLines(const std::string& text, const std::string& prefix) {
    // An empty prefix would match every line and drop the whole text, so the text is compared as
    // it stands.
    if (prefix.empty()) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(start, prefix.size(), prefix) != 0) out.append(text, start, end - start);
        start = end;
    }
    return out;
}

bool SameText(const std::string& a, const std::string& b, const std::string& ignoredLinePrefix) {
    std::string first, second;
    // A file that cannot be read counts as different, so Commit goes on to replace the target.
    if (!ReadWhole(a, first) || !ReadWhole(b, second)) return false;
    return WithoutLines(first, ignoredLinePrefix) == WithoutLines(second, ignoredLinePrefix);
}

}  // namespace

void RemoveDeadTempFiles(const char* path) {
    if (!path || !*path) return;
    const std::string target = plat::WriteTargetPath(path);
    const size_t slash = target.rfind('/');
    // "level.txt" is looked for in ".", "/level.txt" in "/", and "maps/level.txt" in "maps".
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : target.substr(0, slash);
    const std::string prefix = TempPrefix(slash == std::string::npos ? target : target.substr(slash + 1));
    std::vector<std::string> dead;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
            const pid_t owner = TempOwner(name.substr(prefix.size()));
            // Our own writes, and those of another live editor, are in progress.
            if (owner <= 0 || owner == ::getpid() || plat::IsProcessRunning(owner)) continue;
            // Names are only collected here and removed after closedir, so the folder is not
            // changed while it is being read; only regular files are unlinked.
            dead.push_back(folder + "/" + std::string(name));
        }
        ::closedir(dir);
    }
    for (const std::string& file : dead) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(file.c_str());
    }
}

void CLevelTextFile::SetStreamOpener(StreamOpener opener) {
    streamOpener = opener;
}

CLevelTextFile::~CLevelTextFile() {
    Discard();
}

bool CLevelTextFile::Fail(FileStep step, const std::string& path, int error) {
    // A later failure, such as one during cleanup, does not overwrite the first.
    if (!failure_.Failed()) failure_ = FileFailure{step, path, error};
    return false;
}

bool CLevelTextFile::Open(const char* path) {
    Discard();
    failed_ = false;
    writeError_ = 0;
    written_ = 0;
    unchanged_ = false;
    failure_ = FileFailure{};
    if (!path || !*path) return false;
    // The name is exact; through a link, the file it points to is written.
    int linkError = 0;
    targetPath_ = plat::WriteTargetPath(path, &linkError);
    const std::string named = plat::ToNativePath(path);
    // A result that differs from the named path only by a trailing slash does not count as a link.
    throughLink_ = targetPath_ != named && targetPath_ + "/" != named;
    // Links that lead round in a loop name no file: written in their place,
    // the link named would become a file and the loop's other links stay.
    if (linkError) {
        Fail(FileStep::kReplacing, named, linkError);
        targetPath_.clear();
        return false;
    }
    if (IsFolder(targetPath_)) {
        Fail(FileStep::kReplacing, targetPath_, EISDIR);
        targetPath_.clear();
        return false;
    }
    if (streamOpener) {
        // Test streams always get this one name, so Discard and Commit remove it like a temporary
        // file.
        tempPath_ = targetPath_ + ".~test";
        stream_ = streamOpener(tempPath_.c_str());
    } else {
        stream_ = CreateTempBeside(targetPath_, tempPath_);
    }
    if (!stream_) {
        Fail(FileStep::kCreating, tempPath_, errno);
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
    // args is used on a copy because a second vsnprintf into a larger buffer may need the list
    // again.
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) {
        failed_ = true;
        writeError_ = errno;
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
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stream_) != out.size()) {
        failed_ = true;
        writeError_ = errno;
    }
    // Counts the text's characters, not the bytes stored: "a\nb" stores 4 bytes and counts 3.
    written_ += long(text.size());
}

void CLevelTextFile::KeepWhenUnchanged(std::string ignoredLinePrefix) {
    keepUnchanged_ = true;
    ignoredLinePrefix_ = std::move(ignoredLinePrefix);
}

bool CLevelTextFile::CloseStream() {
    int error = 0;
    // EIO stands in when the stream failed without setting errno.
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) error = errno ? errno : EIO;
    // The data must be on the disk before the rename makes it the level.
    if (!error && ::fsync(::fileno(stream_)) != 0 && errno != EINVAL) error = errno;
    if (std::fclose(stream_) != 0 && !error) error = errno;
    stream_ = nullptr;
    return error == 0 || Fail(FileStep::kWriting, tempPath_, error);
}

bool CLevelTextFile::Commit(const char* backupPath, bool replaceBackup) {
    unchanged_ = false;
    if (!stream_) return false;
    // Recording the write error first makes it the reported failure rather than an error from
    // closing.
    if (failed_) Fail(FileStep::kWriting, tempPath_, writeError_ ? writeError_ : EIO);
    const bool written = CloseStream() && !failed_;
    const std::string temp = tempPath_, target = targetPath_;
    // The paths are cleared before anything else, so a later Discard or the destructor does not
    // touch these files; each failure path below removes the temporary file itself.
    tempPath_.clear();
    targetPath_.clear();
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    // A folder put where the file was is never moved aside or replaced.
    if (IsFolder(target)) {
        ::unlink(temp.c_str());
        return Fail(FileStep::kReplacing, target, EISDIR);
    }
    if (keepUnchanged_ && SameText(temp, target, ignoredLinePrefix_)) {
        ::unlink(temp.c_str());
        unchanged_ = true;
        return true;
    }
    bool movedAway = false;
    // The backup's name is exact too; the backup of a file written through a
    // link lies beside that file, named after it.
    std::string backup = backupPath && *backupPath ? plat::ToNativePath(backupPath) : std::string();
    if (!backup.empty() && throughLink_) {
        const fname_t asked(backup.c_str());
        const std::string ext = plat::AsciiLower(asked.GetExt() ? asked.GetExt() : "");
        backup = CompanionFilePath(target.c_str(), ext.c_str());
    }
    // A backup named like the target is skipped, and there is nothing to keep when the target does
    // not exist yet.
    const bool keepBackup = !backup.empty() && target != backup;
    if (keepBackup && PathExists(target)) {
        const bool backupExists = PathExists(backup);
        if (IsFolder(backup)) {
            ::unlink(temp.c_str());
            return Fail(FileStep::kKeepingBackup, backup, EISDIR);
        }
        // With an existing backup and replaceBackup false, no backup is made and the target is
        // replaced all the same.
        if (!backupExists || replaceBackup) {
            // A second name for the old file first, so that the target never
            // goes missing; where hard links are refused, the old file moves.
            if (backupExists) ::unlink(backup.c_str());
            // After a hard link, the old file has both names, and the rename below replaces the
            // target name in one step; only the fallback rename leaves the target missing for a
            // moment.
            if (::link(target.c_str(), backup.c_str()) != 0) {
                if (std::rename(target.c_str(), backup.c_str()) != 0) {
                    const int error = errno;
                    ::unlink(temp.c_str());
                    return Fail(FileStep::kKeepingBackup, backup, error);
                }
                movedAway = true;
            }
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        // The old file goes back under the target's name, so a failed replacement leaves the
        // target as it was.
        if (movedAway) std::rename(backup.c_str(), target.c_str());
        ::unlink(temp.c_str());
        return Fail(FileStep::kReplacing, target, error);
    }
    return true;
}

void CLevelTextFile::Discard() {
    if (stream_) {
        // The close result is not checked here because the file is being thrown away.
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    targetPath_.clear();
}
