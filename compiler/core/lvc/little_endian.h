#pragma once
// Little-endian field access for the compiled level's records. Every field is
// stored and loaded on its own, so the file layout never depends on how the
// compiler lays out a struct or on the byte order of the machine.
#include <cstdint>
#include <cstring>

inline void StoreU8(uint8_t* out, uint8_t value) {
    out[0] = value;
}

inline void StoreU16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreU32(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

inline void StoreI16(uint8_t* out, int16_t value) {
    StoreU16(out, static_cast<uint16_t>(value));
}

inline void StoreI32(uint8_t* out, int32_t value) {
    StoreU32(out, static_cast<uint32_t>(value));
}

// Floats travel as their bit pattern, so a value read and written again keeps
// every bit.
inline void StoreF32(uint8_t* out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    StoreU32(out, bits);
}

inline uint16_t LoadU16(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] | (in[1] << 8));
}

inline uint32_t LoadU32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
           (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

inline int16_t LoadI16(const uint8_t* in) {
    return static_cast<int16_t>(LoadU16(in));
}

inline int32_t LoadI32(const uint8_t* in) {
    return static_cast<int32_t>(LoadU32(in));
}

inline float LoadF32(const uint8_t* in) {
    uint32_t bits = LoadU32(in);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
