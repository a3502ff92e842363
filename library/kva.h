#pragma once
#include "library/lod.h"

// A read-only KVA archive, a game resource archive: packed entries back to back, new-form entries
// (masked 32-byte names) after the magic "KVA2", old-form entries (plain 13-byte names) without it.
// The archive file stays open; each OpenRead unpacks its entry into a new memory file.
class kva_t : public lod_t {
public:
    static constexpr char kMagic[5] = "KVA2";
    // An entry's size is its packed length plus this.
    static constexpr int kSizeExtra = 24;

    // No archive.
    kva_t();
    // Opens a KVA archive of either form; NumEntries() is 0 when it did not open.
    explicit kva_t(const char* path);

protected:
    int open_archive(const char* path) override;

public:
    // The entry unpacked into a new memory file that the caller deletes, or null when there is no
    // such entry or it cannot be unpacked. Every call unpacks again.
    file_t* OpenRead(const char* name) override;

    // 1 when the archive starts with the magic (new-form entries).
    int IsNewForm() const { return new_form; }

private:
    // Walks the entries from the file's position to its end, checking each header; fills entries
    // when they are given (the second pass). The number of entries, or -1 for a malformed one.
    int64_t WalkEntries(file_t& file, fentry_t* fill, int64_t fill_count);

    int new_form;
};
