#pragma once
#include <cstdint>

#include "library/file.h"
#include "library/file_name.h"

// One entry of an archive: its name (the path of the fname_t), where its data lies and how long
// it is. What offset and size mean depends on the archive:
//   VLOD: offset and length of the entry's bytes in the unpacked archive body;
//   KVA:  offset of the entry's packed header in the archive file, and its packed length + 24.
class fentry_t : public fname_t {
public:
    // An empty name, offset, size and time 0.
    fentry_t();
    ~fentry_t() override;

    using fname_t::Set;
    // Sets the name (through the fname_t slot), the offset and the size.
    void Set(const char* entry_name, int32_t entry_offset, int32_t entry_size);

    int GetOffset() const { return offset; }
    int GetSize() const { return size; }
    // The entry's time (0 for the entries of both archive kinds).
    void* GetDataum() { return &time; }

private:
    int32_t offset;
    int32_t size;
    FILETIME time;
};
