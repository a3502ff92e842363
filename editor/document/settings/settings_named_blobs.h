#pragma once
// Section 12 of the settings: named blocks of bytes that other parts of the
// editor keep there, such as the renderer plug-ins' configurations. The
// section is kept, saved and consulted only while
// CSessionPrefs::keepNamedBlobs is set.

#include <cstdint>
#include <vector>

struct NamedBlob {
    static constexpr int kNameSize = 32;
    char name[kNameSize] = {};  // at most 31 characters
    std::vector<uint8_t> data;  // owned bytes

    int32_t Length() const { return static_cast<int32_t>(data.size()); }
};

class CNamedBlobs {
public:
    static constexpr int32_t kSectionId = 12;

    // The first entry with bytes and that name (case ignored): its own bytes
    // (not a copy, valid until the entry changes) and length, result 1; else
    // 0. Always 0 while keepNamedBlobs is off.
    int Get(const char* name, const void** data, int32_t* length) const;
    // Stores a copy of the bytes under the name (cut to 31 characters).
    // The same length overwrites the entry in place; otherwise the old entry
    // goes and the new one is appended; null data or length 0 only removes.
    // Nothing while keepNamedBlobs is off. Returns 1.
    int Set(const char* name, const void* data, int32_t length);

    void Clear() { entries.clear(); }
    void SetDefaults() { Clear(); }

    std::vector<NamedBlob> entries;

private:
    int Find(const char* name) const;
};
