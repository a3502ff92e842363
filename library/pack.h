#pragma once
#include <cstdint>

#include "library/file.h"

// Packed entries: a header naming the entry with its packed and unpacked lengths (big-endian),
// then the LZSS data.
//   new form (KVA2 archives): name 32 bytes (at most 31 characters, each masked with
//     kPackNameMask, zero-filled), packed length, unpacked length, data at 40;
//   old form (VLOD archives): name 13 bytes (at most 12 characters, plain), lengths, data at 21.
// The coder state is process-wide: one packing or unpacking at a time, from one thread.

// Result of pack_PackFile and pack_UnpackFile.
struct PACKINFO_STC {
    int32_t length;           // unpacked: the entry's length; packed: the whole entry, header included
    unsigned char* data;      // the bytes; the caller frees them with delete[]
    int32_t packed_length;    // packed: the data length; unpacked: 0
    int32_t unpacked_length;  // packed: the unpacked length; unpacked: 0
};

// Combined by exclusive or with every character of a new-form name; outside 0x20..0x7F, so that
// no character of a valid name becomes a zero byte.
inline constexpr unsigned char kPackNameMask = 0xA5;
inline constexpr int kPackNewNameSize = 32;
inline constexpr int kPackOldNameSize = 13;
inline constexpr int kPackNewHeaderSize = 40;
inline constexpr int kPackOldHeaderSize = 21;

// Starts a packed file: writes it as a temporary file beside path, which pack_Close puts in
// place. magic non-zero writes "KVA2" first. 1 on success; 0 when the file cannot be written or
// a packing is already under way.
int pack_Open(const char* path, int magic);
// Packs input (from its position to its end) as one entry into the packed file and keeps it as the
// current input. The entry's packed data length; -1 when input, name or the packed file is missing
// or a write failed.
int pack_Pack(file_t* input, const char* name, int newForm);
// The same from the current input: 0, or -1 as above.
int pack_Pack(const char* name, int newForm);
// Ends the cycle of pack_Open (the file it named; path is kept for the exported signature) and
// forgets the current input. The total packed bytes written, and the file is in place; 0, leaving
// any previous file of that name as it was, when nothing was packed, discard is non-zero, a write
// failed or no packed file was open.
int pack_Close(const char* path, int discard);
// Packs input as one entry into memory and hands the whole entry out in info. False (info
// cleared) when a packing cycle is under way, an argument is missing or a write failed.
bool pack_PackFile(file_t* input, const char* name, PACKINFO_STC* info, int newForm);
// Reads one entry from the position of input and unpacks it into info. False (info cleared) when
// the header cannot be read, its lengths are impossible for this coder or for the input that is
// left, or the data ends early or does not give exactly the unpacked length.
bool pack_UnpackFile(file_t& input, PACKINFO_STC& info, int newForm);
// Decodes packedLength bytes of the entry being unpacked into buffer, never more than its
// unpacked length; form is not used. The bytes counted, the one that ended decoding included.
long pack_Decode(unsigned char* buffer, unsigned long packedLength, int form);
// Clears the ring, the trees, the header buffer and the counters.
void pack_Reset();

// An entry header as read.
struct pack_header_t {
    char name[kPackNewNameSize + 1];  // unmasked, zero-terminated
    bool name_terminated;             // the name field held a zero byte
    uint32_t packed_length;
    uint32_t unpacked_length;
};
// Reads an entry header from the position of input; false when it cannot be read whole.
bool pack_ReadHeader(file_t& input, int newForm, pack_header_t& header);
// The most bytes that packed bytes of LZSS data can ever unpack to.
uint64_t pack_MaxUnpackedLength(uint64_t packed);
// True when this coder can produce packed bytes of data from unpacked bytes of input.
bool pack_LengthsPossible(uint64_t packed, uint64_t unpacked);
