#pragma once
// Contents words: what fills the space on a side of a face, in a brush or in
// a leaf. They are negative; the low byte carries the kind. Code that asks
// whether a word is solid masks some bits first, always in one of the ways
// below.
#include <cstdint>

inline constexpr int32_t kContentsEmpty = -256;  // low byte 0
inline constexpr int32_t kContentsSolid = -128;  // low byte 0x80
inline constexpr int32_t kContentsSky = -126;    // solid with the see-through bit: a sky brush

inline constexpr int32_t kContentsFlag = 0x01;        // a further block flag
inline constexpr int32_t kContentsSeeThrough = 0x02;  // sky and the other see-through block kind
inline constexpr int32_t kContentsClip = 0x04;        // clip-only: collision hulls only
inline constexpr int32_t kContentsDetail = 0x10;      // detail brush

// The contents with the given bits cleared.
inline int32_t ContentsWithout(int32_t contents, int32_t bits) {
    return contents & ~bits;
}

// Solid: the contents with bits 0x11 cleared are -128.
inline bool IsSolidContents(int32_t contents) {
    return ContentsWithout(contents, kContentsFlag | kContentsDetail) == kContentsSolid;
}

// Solid for the outside fill: the contents with bits 0x05 cleared are -128.
inline bool IsSolidForFill(int32_t contents) {
    return ContentsWithout(contents, kContentsFlag | kContentsClip) == kContentsSolid;
}
