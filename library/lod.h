#pragma once
#include <cstdint>

#include "library/fentry.h"
#include "library/file.h"
#include "library/file_finder.h"

class archive_handouts_t;

// A read-only VLOD archive, the editor's data archive: an 18-byte header ("VLOD", version 10101)
// and one old-form packed entry whose unpacked data is the archive body (a 16-byte header, the
// entries' bytes and a directory of 56-byte records). The whole body is unpacked on opening;
// entries are handed out as windows on it.
//
// Also the base of kva_t: entries, lookup by name, listings by pattern and closing are shared.
// Files handed out by OpenRead must be deleted before the archive (debug builds abort when an
// archive closes with such files still open).
class lod_t {
public:
    static constexpr int32_t kVersion = 10101;
    static constexpr int kHeaderSize = 18;
    static constexpr int kBodyHeaderSize = 16;
    static constexpr int kRecordSize = 56;
    static constexpr int kRecordNameSize = 40;

    // No archive.
    lod_t();
    // Opens a VLOD archive; NumEntries() is 0 when it did not open.
    explicit lod_t(const char* path);
    lod_t(const lod_t&) = delete;
    lod_t& operator=(const lod_t&) = delete;

    // Virtual operations, in slot order (open_archive is the protected first slot).
protected:
    // 1 when the archive opened; 0, leaving it closed, on any failed check.
    virtual int open_archive(const char* path);

public:
    // Closes and deletes the stream, deletes the entries and zeroes the fields.
    virtual void close_archive();
    virtual ~lod_t();
    // The entry as a file that the caller deletes (before the archive), or null when there is no
    // such entry or the file cannot be made.
    virtual file_t* OpenRead(const char* name);

    // Listing by wildcard pattern ("*.wad"); one listing at a time per archive.
    const char* FindFirst(const char* pattern);
    const char* FindNext();
    // Name of entry i, or null outside 0..count-1.
    const char* GetEntryName(int i) const;
    int NumEntries() const { return count; }

protected:
    // The first entry whose name equals name ignoring case ('\' and '/' alike); null for a null
    // or empty name or no match.
    fentry_t* find_entry(const char* name);
    // Forgets stream, count and entries without freeing them.
    void zero();
    // The counter of handed-out files, made on first use; may be null.
    archive_handouts_t* Handouts();

    file_t* archive;    // owned: VLOD a memory file over the body, KVA the archive file
    int32_t count;      // 0 when no archive is open
    fentry_t* entries;  // owned, count records in directory order
    CFileFinder finder;

private:
    archive_handouts_t* handouts;
};
