#pragma once
// CLevelTextFile: one level text file being written (level source, prefab,
// compiler export, side file).
//
// The text goes to a temporary file in the target's folder; only Commit puts
// it in place, by a rename, so the previous good file stays untouched until
// the new one is complete, and a failed write leaves no partial file. Every
// write, the flush and the close are checked: one failure makes the whole
// file fail, and Failure tells what failed and where. A folder is never
// written over, moved or replaced.
//
// The text is written with "\n" line ends and stored with CR-LF, the line
// ends the original tools wrote (their files are exchanged with the engine
// and other tools).

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "level/files/file_failure.h"

class CLevelTextFile {
public:
    CLevelTextFile() = default;
    // Discards an uncommitted file.
    ~CLevelTextFile();
    CLevelTextFile(const CLevelTextFile&) = delete;
    CLevelTextFile& operator=(const CLevelTextFile&) = delete;

    // Starts the file for path, taken exactly as named (either separator; a
    // file whose name differs only in case is another file); a symbolic link
    // leads to the file it points to, which is written in its place, and the
    // link stays: creates the temporary file beside that file. false
    // when that cannot be done or the path names a folder (nothing is
    // changed on disk then).
    bool Open(const char* path);
    bool IsOpen() const { return stream_ != nullptr; }

    // printf-style text ("\n" becomes CR-LF). Failures are remembered.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintV(const char* format, va_list args);
    // Text as it stands ("\n" becomes CR-LF).
    void Write(std::string_view text);
    // Characters of text written since Open (line ends counted as one).
    long Written() const { return written_; }
    // true once a write has failed (or the file is not open).
    bool Failed() const { return failed_ || !stream_; }

    // Commit leaves a target that already holds the same text as it is (and
    // its backup too): lines that begin with the prefix (a date) do not
    // count in the comparison. Unchanged tells afterwards.
    void KeepWhenUnchanged(std::string ignoredLinePrefix);
    bool Unchanged() const { return unchanged_; }

    // Flushes, syncs and closes the temporary file; when all of it was
    // written, puts it in place of the target. With a backup path (an exact
    // name; for a target reached through a link, the same extension beside
    // the file the link points to), an existing target is first kept under that name:
    // an older file of that name is replaced, unless replaceBackup is false,
    // which leaves an existing backup as it is (the target is then replaced
    // without being kept). The target never disappears without the new file
    // taking its place. false (the target and the backup as they were, the
    // temporary file removed) on any failure.
    bool Commit(const char* backupPath = nullptr, bool replaceBackup = true);
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

    // After Open or Commit failed: what failed and where; kNone while
    // nothing failed.
    const FileFailure& Failure() const { return failure_; }

    // For tests: opens the stream of a file being written in place of the
    // temporary file (for example /dev/full, or a memory stream). The
    // default creates the temporary file. Null restores the default.
    using StreamOpener = FILE* (*)(const char* tempPath);
    static void SetStreamOpener(StreamOpener opener);

private:
    bool CloseStream();
    // Remembers the first failure (step, path, errno value); false.
    bool Fail(FileStep step, const std::string& path, int error);

    FILE* stream_ = nullptr;
    std::string tempPath_;
    std::string targetPath_;
    bool throughLink_ = false;
    bool failed_ = false;
    int writeError_ = 0;
    long written_ = 0;
    bool keepUnchanged_ = false;
    std::string ignoredLinePrefix_;
    bool unchanged_ = false;
    FileFailure failure_;
};

// Removes the temporary files that writers of the path (named as Open names
// its target) left beside it when their process ended in the middle
// of a write; those of processes that still run stay. The level's open and
// save run it for the level file: the folder is read once per call.
void RemoveDeadTempFiles(const char* path);
