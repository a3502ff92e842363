#pragma once
#include <cstdint>

class file_t;

// LZSS with a 4096-byte ring, matches of 3 to 18 bytes and one binary search tree per first byte
// for the longest match. Data: groups of a flag byte (least significant bit first; set for a
// literal byte, clear for a two-byte match b0, b1 of ring position b0 | (b1 & 0xF0) << 4 and
// length (b1 & 0x0F) + 3) and up to eight items. The ring starts with 4078 spaces, then zeros,
// and writing starts at 4078. The packed-entry layer (pack.h) frames this data.
class LzssCoder {
public:
    static constexpr int kRingSize = 4096;
    static constexpr int kMaxMatch = 18;
    static constexpr int kThreshold = 2;  // matches must be longer than this
    static constexpr int kStart = kRingSize - kMaxMatch;

    struct EncodeResult {
        uint32_t packed = 0;    // data bytes written
        uint32_t unpacked = 0;  // input bytes read
        bool ok = true;         // false when a write failed or a count left 32 bits
    };
    struct DecodeResult {
        uint64_t counted = 0;    // packed bytes counted, the one that ended decoding included
        uint64_t produced = 0;   // bytes written to the output
        bool truncated = false;  // the input ended before the packed length
        bool overflow = false;   // the data asked for more bytes than the output holds
    };

    // Clears the ring and the trees.
    void Reset();
    // Packs input from its position to its end into output (written a group at a time).
    EncodeResult Encode(file_t& input, file_t& output);
    // Unpacks packed_length bytes of input into out, never writing more than capacity bytes.
    DecodeResult Decode(file_t& input, uint64_t packed_length, unsigned char* out, uint64_t capacity);

private:
    static constexpr int kNil = kRingSize;  // "no node"

    void InitTrees();
    void InsertNode(int r);
    void DeleteNode(int p);

    // The ring and a copy of its first kMaxMatch - 1 bytes behind it, so that a string starting
    // near the end compares without wrapping.
    unsigned char ring[kRingSize + kMaxMatch - 1];
    int left[kRingSize + 1];
    int right[kRingSize + 257];  // entries kRingSize + 1 + c are the roots for first byte c
    int parent[kRingSize + 1];
    int match_position = 0;
    int match_length = 0;
};
