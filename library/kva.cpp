#include "library/kva.h"

#include <climits>
#include <cstring>
#include <new>

#include "library/archive_file.h"
#include "library/memfile.h"
#include "library/pack.h"

namespace {

// Entry names hold printable characters only (0x20..0x7F) and end inside their field.
bool NameAcceptable(const pack_header_t& header) {
    if (!header.name_terminated) return false;
    for (const char* p = header.name; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c > 0x7F) return false;
    }
    return true;
}

}  // namespace

kva_t::kva_t() : new_form(0) {}

kva_t::kva_t(const char* path) : kva_t() {
    open_archive(path);
}

int64_t kva_t::WalkEntries(file_t& file, fentry_t* fill, int64_t fill_count) {
    const int name_size = new_form ? kPackNewNameSize : kPackOldNameSize;
    const int header_size = new_form ? kPackNewHeaderSize : kPackOldHeaderSize;
    const int64_t file_length = file.GetLen();
    int64_t found = 0;
    for (;;) {
        const int64_t at = file.Tell();
        if (at < 0 || at > file_length) return -1;
        // The walk ends where a whole name field no longer fits.
        if (file_length - at < name_size) return found;
        pack_header_t header;
        if (!pack_ReadHeader(file, new_form, header)) return -1;
        if (!NameAcceptable(header) || header.packed_length < 1 || header.unpacked_length < 1) return -1;
        // An entry must be one this coder can unpack, into a memory file, from bytes that are in
        // the file: a hostile header must neither reach past the end nor size a huge buffer later.
        const int64_t packed = header.packed_length;
        if (header.unpacked_length > INT32_MAX ||
            !pack_LengthsPossible(header.packed_length, header.unpacked_length) ||
            packed > file_length - at - header_size || at > INT32_MAX || packed + kSizeExtra > INT32_MAX)
            return -1;
        if (fill) {
            if (found >= fill_count) return -1;
            fill[found].Set(header.name, static_cast<int32_t>(at), static_cast<int32_t>(packed + kSizeExtra));
        }
        if (file.Seek(static_cast<long>(packed), 1) != 0) return -1;
        ++found;
    }
}

int kva_t::open_archive(const char* path) {
    close_archive();
    new_form = 0;
    if (!path || !*path) return 0;

    file_t* disk = new (std::nothrow) file_t();
    if (!disk) return 0;
    archive = disk;
    unsigned char magic[4];
    if (!disk->OpenRead(path) || disk->Read(magic, sizeof magic, 1) != 1) {
        close_archive();
        return 0;
    }
    long first = 4;
    if (std::memcmp(magic, kMagic, 4) == 0) {
        new_form = 1;
    } else {
        first = 0;
        if (disk->Seek(0, 0) != 0) {
            close_archive();
            return 0;
        }
    }

    // Counting pass, then the entries are made and filled by a second pass over the same headers.
    const int64_t counted = WalkEntries(*disk, nullptr, 0);
    if (counted <= 0 || counted > INT32_MAX) {
        close_archive();
        return 0;
    }
    entries = new (std::nothrow) fentry_t[static_cast<size_t>(counted)];
    if (!entries || disk->Seek(first, 0) != 0 || WalkEntries(*disk, entries, counted) != counted) {
        close_archive();
        return 0;
    }
    count = static_cast<int32_t>(counted);
    return 1;
}

file_t* kva_t::OpenRead(const char* name) {
    if (!archive) return nullptr;
    fentry_t* entry = find_entry(name);
    if (!entry || archive->Seek(entry->GetOffset(), 0) != 0) return nullptr;
    PACKINFO_STC info;
    if (!pack_UnpackFile(*archive, info, new_form)) return nullptr;
    if (!info.data || info.length <= 0) {
        delete[] info.data;
        return nullptr;
    }
    file_t* file = new (std::nothrow) archive_file_t(entry->GetFullPath(), info.data, info.length, false,
                                                     *static_cast<FILETIME*>(entry->GetDataum()), Handouts());
    if (!file) delete[] info.data;
    return file;
}
