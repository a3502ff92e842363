// libFuzzer target: packed entries. The first byte picks the header form (bit 0 set: the new
// form of KVA2 archives); the rest is read as a run of entries until one is refused.
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "library/memfile.h"
#include "library/pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > INT_MAX) return 0;
    const int new_form = data[0] & 1;
    smemfile_t input("entries", const_cast<uint8_t*>(data + 1), static_cast<long>(size - 1), true);
    for (int entries = 0; entries < 64; ++entries) {
        const long start = input.Tell();
        pack_header_t header;
        const bool have_header = pack_ReadHeader(input, new_form, header);
        if (input.Seek(start, 0) != 0) std::abort();
        PACKINFO_STC info;
        if (!pack_UnpackFile(input, info, new_form)) {
            if (info.data) std::abort();  // a refused entry hands nothing out
            break;
        }
        // What unpacked is exactly what the header promised.
        if (!have_header || static_cast<uint32_t>(info.length) != header.unpacked_length) std::abort();
        if (info.length > 0 && !info.data) std::abort();
        delete[] info.data;
        if (input.Tell() <= start) break;
    }
    return 0;
}
