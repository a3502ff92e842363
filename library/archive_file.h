#pragma once
#include "library/memfile.h"

// Counts the files an archive has handed out and not yet deleted. Files handed out must be deleted
// before their archive (a VLOD entry is a window on the archive's data); the count lets the
// archive see a violation. It lives until both the archive and the last of its files are gone, so
// a late delete of a file never touches freed memory.
class archive_handouts_t {
public:
    // Null when memory is short; the archive then hands out files without counting them.
    static archive_handouts_t* Create();

    void Acquire() { ++open_files; }
    // A handed-out file is deleted. Frees this count when the archive is gone and this was its
    // last file.
    void Release();
    // The archive closes: returns how many of its files are still open and forgets the archive
    // (this count frees itself with the last of them, or now when there are none).
    int Detach();

private:
    archive_handouts_t() = default;

    int open_files = 0;
    bool archive_open = true;
};

// A file handed out by an archive: a read-only memory file over the entry's bytes (kept: a window
// on the archive's data; not kept: the entry unpacked, freed with this file), named like the
// entry and carrying its time.
class archive_file_t : public smemfile_t {
public:
    archive_file_t(const char* entry_name, unsigned char* data, long data_length, bool keep,
                   const FILETIME& entry_time, archive_handouts_t* handouts);
    ~archive_file_t() override;

private:
    archive_handouts_t* handouts;
};

// Called when an archive closes while files it handed out are still open: in debug builds it
// names the archive on the error stream and aborts, so the broken contract is seen where it
// happens; release builds carry on (the files stay safe to delete, but a VLOD window must not be
// read any more).
void archive_ReportOpenFiles(const char* archive_name, int open_files);
