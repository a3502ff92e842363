#include "library/pack.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "library/lzss_coder.h"
#include "library/memfile.h"
#include "platform/os/case_lookup.h"

namespace {

// The packed file of pack_Open: a disk file whose closing can be checked (a full disk often
// shows only when the last buffer is flushed).
class PackOutputFile : public file_t {
public:
    using file_t::file_t;
    bool Flush() { return stream && std::fflush(stream) == 0 && !std::ferror(stream); }
    // Flushes and closes; false when anything failed.
    bool Finish() {
        bool ok = Flush();
        if (stream && std::fclose(stream) != 0) ok = false;
        stream = nullptr;
        Close();
        return ok;
    }
};

struct PackState {
    LzssCoder coder;
    file_t* output = nullptr;              // where entries go: the packed file or a memory file
    std::unique_ptr<PackOutputFile> disk;  // the packed file of pack_Open
    std::string final_path;                // where pack_Close puts it
    std::string temp_path;                 // where it is written until then
    file_t* input = nullptr;               // the current input of pack_Pack
    file_t* packed_input = nullptr;        // the entry being unpacked
    unsigned char header[64] = {};
    uint32_t entry_packed = 0;
    uint32_t entry_unpacked = 0;
    uint64_t total = 0;          // packed bytes since pack_Open
    uint64_t decode_limit = 0;   // unpacked length of the entry being unpacked
    unsigned char old_mask = 0;  // old-form names are stored plain
    bool failed = false;         // a write of this cycle failed
};

PackState& State() {
    static PackState state;
    return state;
}

void PutBigEndian(unsigned char* at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

uint32_t GetBigEndian(const unsigned char* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

// Writes one entry from the current input to the output: the header with zero lengths, the data,
// then the lengths filled in. False when any write or seek failed.
bool WriteEntry(const char* name, int newForm) {
    PackState& st = State();
    file_t& out = *st.output;
    std::memset(st.header, 0, sizeof st.header);
    const long start = out.Tell();
    if (start < 0) return false;
    const size_t name_length = std::strlen(name);
    int header_size;
    int lengths_at;
    if (newForm) {
        const size_t n = std::min<size_t>(name_length, kPackNewNameSize - 1);
        for (size_t i = 0; i < n; ++i) st.header[i] = static_cast<unsigned char>(name[i] ^ kPackNameMask);
        header_size = kPackNewHeaderSize;
        lengths_at = kPackNewNameSize;
    } else {
        const size_t n = std::min<size_t>(name_length, kPackOldNameSize - 1);
        for (size_t i = 0; i < n; ++i) st.header[i] = static_cast<unsigned char>(name[i] ^ st.old_mask);
        header_size = kPackOldHeaderSize;
        lengths_at = kPackOldNameSize;
    }
    if (out.Write(st.header, header_size, 1) != 1) return false;

    st.entry_packed = 0;
    st.entry_unpacked = 0;
    const LzssCoder::EncodeResult coded = st.coder.Encode(*st.input, out);
    if (!coded.ok) return false;
    st.entry_packed = coded.packed;
    st.entry_unpacked = coded.unpacked;

    unsigned char lengths[8];
    PutBigEndian(lengths, coded.packed);
    PutBigEndian(lengths + 4, coded.unpacked);
    if (out.Seek(start + lengths_at, 0) != 0) return false;
    if (out.Write(lengths, sizeof lengths, 1) != 1) return false;
    if (out.Seek(0, 2) != 0) return false;
    if (st.disk && st.output == st.disk.get() && !st.disk->Flush()) return false;
    st.total += coded.packed;
    return true;
}

void RemoveFile(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

}  // namespace

void pack_Reset() {
    PackState& st = State();
    st.coder.Reset();
    std::memset(st.header, 0, sizeof st.header);
    st.entry_packed = 0;
    st.entry_unpacked = 0;
    st.total = 0;
    st.decode_limit = 0;
    st.old_mask = 0;
}

int pack_Open(const char* path, int magic) {
    PackState& st = State();
    if (!path || !*path || st.output || std::strlen(path) > file_t::kMaxOpenPath) return 0;
    st.entry_packed = 0;
    st.entry_unpacked = 0;
    st.total = 0;
    st.old_mask = 0;
    st.failed = false;
    const std::string real = plat::ResolvePath(path);
    if (real.empty()) return 0;
    // Written beside the target and put in place by pack_Close, so that a packed file that fails
    // or is discarded never replaces a good one.
    const std::string temp = real + ".part";
    FILE* stream = std::fopen(temp.c_str(), "wbe");
    if (!stream) return 0;
    st.disk = std::make_unique<PackOutputFile>(path, stream, 0, 0);
    if (magic && st.disk->Write("KVA2", 4, 1) != 1) {
        st.disk->Finish();
        st.disk.reset();
        RemoveFile(temp);
        return 0;
    }
    st.output = st.disk.get();
    st.final_path = real;
    st.temp_path = temp;
    return 1;
}

int pack_Pack(const char* name, int newForm) {
    PackState& st = State();
    if (!st.input || !st.output || !name) return -1;
    if (!WriteEntry(name, newForm)) {
        st.failed = true;
        return -1;
    }
    return 0;
}

int pack_Pack(file_t* input, const char* name, int newForm) {
    PackState& st = State();
    if (!input || !st.output || !name) return -1;
    st.input = input;
    if (pack_Pack(name, newForm) != 0) return -1;
    return st.entry_packed > INT_MAX ? -1 : static_cast<int>(st.entry_packed);
}

int pack_Close(const char* /*path*/, int discard) {
    PackState& st = State();
    // The input belongs to the caller and may be gone after this; a later pack_PackFile must not
    // be refused because of it either.
    st.input = nullptr;
    if (!st.disk) return 0;
    bool ok = !st.failed && st.disk->Finish();
    st.disk.reset();
    st.output = nullptr;
    const uint64_t total = st.total;
    st.total = 0;
    if (ok && !discard && total > 0)
        ok = std::rename(st.temp_path.c_str(), st.final_path.c_str()) == 0;
    else
        ok = false;
    if (!ok) RemoveFile(st.temp_path);
    st.temp_path.clear();
    st.final_path.clear();
    if (!ok) return 0;
    return static_cast<int>(std::min<uint64_t>(total, INT_MAX));
}

bool pack_PackFile(file_t* input, const char* name, PACKINFO_STC* info, int newForm) {
    if (info) *info = PACKINFO_STC{};
    PackState& st = State();
    if (!info || !input || !name || st.output || st.input) return false;
    dmemfile_t memory;
    if (!memory.GetMemPtr()) return false;
    st.entry_packed = 0;
    st.entry_unpacked = 0;
    st.total = 0;
    st.old_mask = 0;
    st.output = &memory;
    st.input = input;
    const bool ok = WriteEntry(name, newForm);
    st.output = nullptr;
    st.input = nullptr;
    st.total = 0;
    const long size = memory.GetLen();
    if (!ok || size <= 0 || st.entry_packed > INT32_MAX || st.entry_unpacked > INT32_MAX) return false;
    unsigned char* data = new (std::nothrow) unsigned char[static_cast<size_t>(size)];
    if (!data) return false;
    std::memcpy(data, memory.GetMemPtr(), static_cast<size_t>(size));
    info->length = static_cast<int32_t>(size);
    info->data = data;
    info->packed_length = static_cast<int32_t>(st.entry_packed);
    info->unpacked_length = static_cast<int32_t>(st.entry_unpacked);
    return true;
}

bool pack_ReadHeader(file_t& input, int newForm, pack_header_t& header) {
    header = pack_header_t{};
    const int name_size = newForm ? kPackNewNameSize : kPackOldNameSize;
    unsigned char field[kPackNewNameSize];
    if (input.Read(field, name_size, 1) != 1) return false;
    const unsigned char mask = newForm ? kPackNameMask : 0;
    for (int i = 0; i < name_size && field[i] != 0; ++i) header.name[i] = static_cast<char>(field[i] ^ mask);
    header.name_terminated = std::memchr(field, 0, static_cast<size_t>(name_size)) != nullptr;
    unsigned char lengths[8];
    if (input.Read(lengths, sizeof lengths, 1) != 1) return false;
    header.packed_length = GetBigEndian(lengths);
    header.unpacked_length = GetBigEndian(lengths + 4);
    return true;
}

uint64_t pack_MaxUnpackedLength(uint64_t packed) {
    // Most output per byte: groups of a flag byte and eight 18-byte matches (17 bytes give 144);
    // in a last, shorter group, matches and one literal for an odd byte.
    constexpr uint64_t kGroupBytes = 17;
    constexpr uint64_t kGroupOutput = 8 * LzssCoder::kMaxMatch;
    const uint64_t groups = packed / kGroupBytes;
    const uint64_t rest = packed % kGroupBytes;
    uint64_t most = groups * kGroupOutput;
    if (rest > 0) most += LzssCoder::kMaxMatch * ((rest - 1) / 2) + (rest - 1) % 2;
    return most;
}

bool pack_LengthsPossible(uint64_t packed, uint64_t unpacked) {
    // The coder never writes more than a flag byte per eight literals over the input.
    return unpacked <= pack_MaxUnpackedLength(packed) && packed <= unpacked + (unpacked + 7) / 8;
}

long pack_Decode(unsigned char* buffer, unsigned long packedLength, int /*form*/) {
    PackState& st = State();
    if (!st.packed_input) return 0;
    return static_cast<long>(
        st.coder.Decode(*st.packed_input, packedLength, buffer, st.decode_limit).counted);
}

bool pack_UnpackFile(file_t& input, PACKINFO_STC& info, int newForm) {
    info = PACKINFO_STC{};
    PackState& st = State();
    // A packing cycle's total survives: clearing it would make pack_Close drop the packed file.
    const uint64_t cycle_total = st.total;
    pack_Reset();
    st.total = cycle_total;

    pack_header_t header;
    if (!pack_ReadHeader(input, newForm, header)) return false;
    const uint64_t packed = header.packed_length;
    const uint64_t unpacked = header.unpacked_length;
    if (unpacked > INT32_MAX || !pack_LengthsPossible(packed, unpacked)) return false;
    // The packed data must be there: a hostile length must not size a huge buffer.
    const long at = input.Tell();
    if (at < 0 || static_cast<int64_t>(packed) > static_cast<int64_t>(input.GetLen()) - at) return false;

    unsigned char* data = new (std::nothrow) unsigned char[static_cast<size_t>(unpacked) + 1];
    if (!data) return false;
    data[unpacked] = 0;
    st.packed_input = &input;
    st.decode_limit = unpacked;
    const LzssCoder::DecodeResult decoded = st.coder.Decode(input, packed, data, unpacked);
    st.packed_input = nullptr;
    st.decode_limit = 0;
    if (decoded.truncated || decoded.overflow || decoded.produced != unpacked) {
        delete[] data;
        return false;
    }
    info.length = static_cast<int32_t>(unpacked);
    info.data = data;
    return true;
}
