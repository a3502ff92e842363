#pragma once
#include <cstdint>

// A wildcard pattern for archive listings ("*.wad", "tex*", "a?c.txt"), classified once by
// SetPattern and tested against entry names by Match. A plain value: copies are independent.
class CFileFinder {
public:
    // Kind flags.
    static constexpr uint32_t kExtExact = 0x1;                  // extension without wildcards
    static constexpr uint32_t kNameExact = 0x2;                 // name without wildcards
    static constexpr uint32_t kAll = 0x4;                       // "*.*": everything matches
    static constexpr uint32_t kNoExt = 0x8;                     // only names without an extension match
    static constexpr uint32_t kExtStar = 0x10;                  // the extension has '*'
    static constexpr uint32_t kExtQuery = 0x20;                 // the extension has '?'
    static constexpr uint32_t kNameStar = 0x40;                 // the name has '*'
    static constexpr uint32_t kNameQuery = 0x80;                // the name has '?'
    static constexpr uint32_t kAnyExt = 0x100;                  // the extension is ".*"
    static constexpr uint32_t kAnyName = 0x200;                 // the name is "*"
    static constexpr uint32_t kWhole = kExtExact | kNameExact;  // no wildcard: the whole name compared

    static constexpr int kFieldSize = 256;

    CFileFinder();

    // Classifies pattern; 0 (and a cleared finder) for a null or empty pattern, or one whose parts
    // do not fit the pattern fields.
    int SetPattern(const char* pattern);
    // 1 when the file name matches the pattern.
    int Match(const char* file) const;
    // Forgets the pattern.
    void Reset();

    uint32_t GetFlags() const { return flags; }
    const char* GetNamePattern() const { return name_pattern; }
    const char* GetExtPattern() const { return ext_pattern; }
    int GetNextIndex() const { return next_index; }
    void SetNextIndex(int index) { next_index = index; }

private:
    uint32_t flags;
    char name_pattern[kFieldSize];  // lower case; for kWhole the name and extension together
    char ext_pattern[kFieldSize];   // lower case, with its leading '.'
    int32_t next_index;             // where a listing continues; -1 when reset
};
