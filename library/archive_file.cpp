/*
 * Counts the memory files an archive has handed out, through a shared counter that frees itself
 * once the archive has detached and its last file is gone. Each handed-out file acquires the
 * counter when built and releases it when destroyed.
 */
#include "library/archive_file.h"

#include <cstdio>
#include <cstdlib>
#include <new>

archive_handouts_t* archive_handouts_t::Create() {
    return new (std::nothrow) archive_handouts_t();
}

void archive_handouts_t::Release() {
    // The guard keeps the count from going below zero.
    if (open_files > 0) --open_files;
    if (!archive_open && open_files == 0) delete this;
}

int archive_handouts_t::Detach() {
    const int still_open = open_files;
    archive_open = false;
    // While files are still open the counter stays alive, and the last of their Release calls
    // frees it.
    if (still_open == 0) delete this;
    return still_open;
}

archive_file_t::archive_file_t(const char* entry_name, unsigned char* data, long data_length, bool keep,
                               const FILETIME& entry_time, archive_handouts_t* counter)
    : smemfile_t(entry_name, data, data_length, keep), handouts(counter) {
    // An empty entry gives an empty memory file, which does not keep the name by itself.
    SetName(entry_name, kMaxKeptName);
    time = entry_time;
    if (handouts) handouts->Acquire();
}

archive_file_t::~archive_file_t() {
    if (handouts) handouts->Release();
}

void archive_ReportOpenFiles(const char* archive_name, int open_files) {
#ifndef NDEBUG
    std::fprintf(stderr, "archive '%s' closed while %d file(s) it handed out are still open\n",
                 archive_name ? archive_name : "", open_files);
    std::abort();
#else
    (void)archive_name;
    (void)open_files;
#endif
}
