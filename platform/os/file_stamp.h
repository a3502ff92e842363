#pragma once
#include <cstdint>
#include <string>

namespace plat {

// What tells one state of a file on disk from the next: a writer that puts a
// new file in its place (another inode) or writes into it (its time or size)
// changes the stamp. Reading the file does not.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;  // last write, nanoseconds since 1970

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file the path names (symbolic links followed); a stamp
// with exists false when there is no file there (a folder is none).
FileStamp GetFileStamp(const std::string& path);

}  // namespace plat
