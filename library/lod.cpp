/*
 * Reads a VLOD archive into memory and hands out its entries as files. open_archive checks the
 * header, unpacks the packed entry that follows it into a memory file that replaces the disk file
 * as the archive, then checks the body header and every directory record before building the entry
 * table; each failed step leaves the object closed. OpenRead returns windows into that memory,
 * passing a handouts object made on first use, which close_archive detaches and reports on. Lookup
 * is a linear name scan, and FindFirst and FindNext share the finder's position.
 */
#include "library/lod.h"

#include <cstring>
#include <new>
#include <vector>

#include "library/archive_file.h"
#include "library/memfile.h"
#include "library/pack.h"
#include "platform/os/case_lookup.h"
#include "platform/os/path_syntax.h"

namespace {

// Assembles the value byte by byte, so the fields decode the same way on any host.
int32_t GetLittle32(const unsigned char* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

// Entry names compare without regard to case, with '\' and '/' alike and runs of separators
// counting as one (stored names have their runs collapsed).
bool EntryNamesEqual(const char* a, const char* b) {
    // Example: "Maps\\A.wad" equals "maps/a.WAD"; a separator only matches another separator, so
    // "a/b" and "ab" differ.
    while (*a && *b) {
        if (plat::IsPathSeparator(*a) && plat::IsPathSeparator(*b)) {
            while (plat::IsPathSeparator(*a)) ++a;
            while (plat::IsPathSeparator(*b)) ++b;
            continue;
        }
        if (plat::AsciiLower(*a) != plat::AsciiLower(*b)) return false;
        ++a;
        ++b;
    }
    return *a == *b;
}

}  // namespace

lod_t::lod_t() : archive(nullptr), count(0), entries(nullptr), handouts(nullptr) {}

// The delegated default constructor nulls the fields first, which close_archive at the start of
// open_archive relies on; called from a constructor, open_archive runs lod_t's own version even
// when a derived object is being built.
lod_t::lod_t(const char* path) : lod_t() {
    open_archive(path);
}

lod_t::~lod_t() {
    close_archive();
}

int lod_t::open_archive(const char* path) {
    close_archive();
    if (!path || !*path) return 0;

    file_t* disk = new (std::nothrow) file_t();
    if (!disk) return 0;
    archive = disk;
    if (!disk->OpenRead(path)) {
        close_archive();
        return 0;
    }

    unsigned char header[kHeaderSize];
    if (disk->Read(header, sizeof header, 1) != 1 || std::memcmp(header, "VLOD", 4) != 0 ||
        GetLittle32(header + 12) != kVersion) {
        close_archive();
        return 0;
    }

    // The unpacker checks the entry's lengths against the coder and the bytes left in the file, so
    // the body it allocates is bounded by what the file can hold.
    PACKINFO_STC info;
    if (!pack_UnpackFile(*disk, info, 0) || !info.data) {
        close_archive();
        return 0;
    }
    smemfile_t* body = new (std::nothrow) smemfile_t(disk->GetName(), info.data, info.length, false);
    if (!body) {
        delete[] info.data;
        close_archive();
        return 0;
    }
    // Once unpacked, the disk file is closed and the memory file alone serves as the archive from
    // here on.
    delete disk;
    archive = body;

    unsigned char body_header[kBodyHeaderSize];
    if (body->Read(body_header, sizeof body_header, 1) != 1) {
        close_archive();
        return 0;
    }
    const int64_t body_length = body->GetLen();
    // The count sits at byte 4 and the directory offset at byte 8 of the body header; widening
    // both to 64 bits keeps the products and sums below from overflowing.
    const int64_t entry_count = GetLittle32(body_header + 4);
    const int64_t directory = GetLittle32(body_header + 8);

    // The directory must lie inside the body before anything is sized by its count.
    if (entry_count < 0 || directory < 0 || directory > body_length ||
        entry_count * kRecordSize > body_length - directory ||
        body->Seek(static_cast<long>(directory), 0) != 0) {
        close_archive();
        return 0;
    }
    // Example: a 1,000-byte body with 10 entries leaves 1,000 - 16 - 560 = 424 bytes, the largest
    // size any one entry may have.
    const int64_t data_area = body_length - kBodyHeaderSize - kRecordSize * entry_count;
    if (data_area <= 0) {
        close_archive();
        return 0;
    }

    // The records are read in place: the body is in memory and they were just checked to lie in it.
    const unsigned char* records = static_cast<const unsigned char*>(body->GetMemPtr()) + directory;
    // Every record is checked before the table is allocated, so a bad record leaves nothing half
    // built.
    for (int64_t i = 0; i < entry_count; ++i) {
        const unsigned char* record = records + i * kRecordSize;
        const int64_t offset = GetLittle32(record + kRecordNameSize);
        const int64_t size = GetLittle32(record + kRecordNameSize + 4);
        if (size < 0 || size > data_area || offset < 0 || offset + size > body_length) {
            close_archive();
            return 0;
        }
    }

    if (entry_count > 0) {
        entries = new (std::nothrow) fentry_t[static_cast<size_t>(entry_count)];
        if (!entries) {
            close_archive();
            return 0;
        }
    }
    for (int64_t i = 0; i < entry_count; ++i) {
        const unsigned char* record = records + i * kRecordSize;
        // One byte longer than the name field and zeroed, so a name filling all 40 bytes still
        // ends in a zero.
        char entry_name[kRecordNameSize + 1] = {};
        std::memcpy(entry_name, record, kRecordNameSize);
        entries[i].Set(entry_name, GetLittle32(record + kRecordNameSize),
                       GetLittle32(record + kRecordNameSize + 4));
    }
    count = static_cast<int32_t>(entry_count);
    return 1;
}

void lod_t::close_archive() {
    // The handouts are detached and the archive's name read before the stream is deleted below;
    // files still open are reported by count.
    if (handouts) {
        const int still_open = handouts->Detach();
        handouts = nullptr;
        if (still_open > 0) archive_ReportOpenFiles(archive ? archive->GetName() : "", still_open);
    }
    delete archive;
    delete[] entries;
    zero();
    finder.Reset();
}

void lod_t::zero() {
    archive = nullptr;
    count = 0;
    entries = nullptr;
}

archive_handouts_t* lod_t::Handouts() {
    if (!handouts) handouts = archive_handouts_t::Create();
    return handouts;
}

file_t* lod_t::OpenRead(const char* name) {
    fentry_t* entry = find_entry(name);
    if (!entry || !archive) return nullptr;
    // The same range test as the memory file's create_part, so a window never reaches past the body.
    const int64_t offset = entry->GetOffset();
    const int64_t size = entry->GetSize();
    auto* data = static_cast<unsigned char*>(archive->GetMemPtr());
    if (!data || offset < 0 || size < 0 || offset + size > archive->GetLen()) return nullptr;
    return new (std::nothrow) archive_file_t(entry->GetFullPath(), data + offset, static_cast<long>(size),
                                             true, *static_cast<FILETIME*>(entry->GetDataum()), Handouts());
}

fentry_t* lod_t::find_entry(const char* name) {
    if (!name || !*name) return nullptr;
    // Linear scan in directory order; with duplicate names the first one wins.
    for (int32_t i = 0; i < count; ++i) {
        const char* entry_name = entries[i].GetFullPath();
        if (entry_name && EntryNamesEqual(entry_name, name)) return &entries[i];
    }
    return nullptr;
}

const char* lod_t::FindFirst(const char* pattern) {
    // A pattern the finder rejects ends the listing at once; otherwise the scan restarts from
    // entry 0.
    if (!finder.SetPattern(pattern)) return nullptr;
    finder.SetNextIndex(0);
    return FindNext();
}

const char* lod_t::FindNext() {
    int32_t i = finder.GetNextIndex();
    if (i < 0 || i >= count) return nullptr;
    for (; i < count; ++i) {
        if (finder.Match(entries[i].GetFullPath())) {
            finder.SetNextIndex(i + 1);
            return entries[i].GetFullPath();
        }
    }
    // Parking the index at count makes every later FindNext return null until FindFirst is called
    // again.
    finder.SetNextIndex(count);
    return nullptr;
}

const char* lod_t::GetEntryName(int i) const {
    if (i < 0 || i >= count) return nullptr;
    return entries[i].GetFullPath();
}
