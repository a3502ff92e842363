#pragma once
// Shared pieces of the generator tests: little-endian fields read back from
// written bytes, and the folder of the committed sample.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/core/lvc/little_endian.h"

namespace levelgen_test {

inline int32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    if (at > bytes.size() || bytes.size() - at < 4) throw std::out_of_range("Le32 past the end");
    return LoadI32(bytes.data() + at);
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
