#pragma once
// The shared body of the archive fuzz targets: open the input as an archive, list it by pattern
// and by index, and read every entry it hands out.
#include <vector>

#include "fuzz/fuzz_input.h"
#include "library/file.h"

namespace fuzz {

inline void ReadWhole(file_t& file) {
    std::vector<unsigned char> buffer(4096);
    while (file.Read(buffer.data(), 1, static_cast<long>(buffer.size())) > 0) {
    }
    unsigned char* text = nullptr;
    long length = 0;
    file.GetText(&text, length);
    Check(length >= 0 && (length == 0 || text != nullptr));
    delete[] text;
}

template <class Archive>
void RunArchive(const uint8_t* data, size_t size) {
    Archive archive(InputFile(data, size).c_str());
    const int count = archive.NumEntries();
    Check(count >= 0);
    int listed = 0;
    for (const char* name = archive.FindFirst("*"); name && listed <= count; name = archive.FindNext())
        ++listed;
    Check(listed <= count);
    for (int i = 0; i < count; ++i) {
        const char* name = archive.GetEntryName(i);
        Check(name != nullptr);
        if (file_t* entry = archive.OpenRead(name)) {
            ReadWhole(*entry);
            delete entry;
        }
    }
    Check(archive.GetEntryName(count) == nullptr);
}

}  // namespace fuzz
