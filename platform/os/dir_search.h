#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file_time.h"

namespace plat {

// One entry found by a directory search.
struct DirEntry {
    std::string name;  // as stored on disk
    bool is_directory = false;
    uint64_t size = 0;
    FILETIME write_time;
};

// A directory search in the manner the programs were written for: the last component of the
// pattern may hold '*' (any run of characters) and '?' (any one character), matched without regard
// to case; "*.*" and any pattern ending in ".*" also match names without a '.'. The folder part is
// found without regard to case. A pattern without wildcards finds the one entry it names.
// The "." and ".." entries of a folder are never matched by wildcards. Results are sorted by name.
std::vector<DirEntry> FindEntries(std::string_view pattern);

// Whole-name wildcard match of the kind FindEntries uses.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// What tells two paths to the same file or folder apart from two different ones, whatever
// links lead to them: a walk down folders keeps the identities it has seen to stop at a link loop.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of what the path names, links followed; false when it cannot be read.
bool GetFileIdentity(std::string_view path, FileIdentity* identity);

// Creates one folder (its parent must exist). False when it could not be created, also when it
// exists already.
bool MakeDirectory(std::string_view path);

}  // namespace plat
