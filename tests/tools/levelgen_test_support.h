#pragma once
// Shared pieces of the generator tests: little-endian fields read back from
// written bytes, and the folder of the committed sample.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace levelgen_test {

inline int32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 |
                   uint32_t(bytes.at(at + 2)) << 16 | uint32_t(bytes.at(at + 3)) << 24);
}

// A zero-terminated name field of at most 16 bytes.
inline std::string NameField(const std::vector<uint8_t>& bytes, size_t at) {
    std::string name;
    for (size_t i = 0; i < 16 && bytes.at(at + i); ++i) name += char(bytes.at(at + i));
    return name;
}

inline std::string SamplesFolder() {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/../../samples";
}

}  // namespace levelgen_test
