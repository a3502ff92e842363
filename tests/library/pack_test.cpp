/*
 * Checks the entry packer byte for byte against entries built by hand, round-trips sample data of
 * several kinds and sizes, feeds cut, corrupted and impossible entries to the unpacker, and drives
 * the packed-file cycle of pack_Open, pack_Pack and pack_Close in a temporary directory. Pack and
 * Unpack wrap one entry in an in-memory smemfile_t and free the buffer the library hands back with
 * delete[]. The hand-built headers mirror both forms. The new form has a 32-byte masked name field
 * and then big-endian packed and unpacked lengths, 40 bytes in all. The old form has a 13-byte
 * plain name field and the same lengths, 21 bytes in all. Only one packed-file cycle can be open
 * at a time, so the PackFile fixture discards any cycle left open when a test ends.
 */
#include "library/pack.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "library/memfile.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Appends value as four bytes, most significant first, so 258 becomes 00 00 01 02.
void PutBig(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Entry headers written out field by field, independent of the packer.
Bytes NewHeader(const std::string& name, uint32_t packed, uint32_t unpacked) {
    // The field starts zero-filled and takes at most 31 characters, so byte 31 always stays zero.
    // Each character is XORed with kPackNameMask, and the two lengths land at offsets 32 and 36.
    Bytes out(32, 0);
    for (size_t i = 0; i < name.size() && i < 31; ++i) out[i] = static_cast<uint8_t>(name[i] ^ kPackNameMask);
    PutBig(out, packed);
    PutBig(out, unpacked);
    return out;
}
Bytes OldHeader(const std::string& name, uint32_t packed, uint32_t unpacked) {
    // The old field is 13 zero bytes holding at most 12 unmasked characters. The lengths follow at
    // offsets 13 and 17.
    Bytes out(13, 0);
    for (size_t i = 0; i < name.size() && i < 12; ++i) out[i] = static_cast<uint8_t>(name[i]);
    PutBig(out, packed);
    PutBig(out, unpacked);
    return out;
}
// a is taken by value, so the caller's vector is left unchanged.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Packs bytes as one entry in memory; the whole entry.
Bytes Pack(const Bytes& input, const std::string& name, int newForm) {
    smemfile_t file("in", const_cast<uint8_t*>(input.data()), static_cast<long>(input.size()), true);
    PACKINFO_STC info;
    EXPECT_TRUE(pack_PackFile(&file, name.c_str(), &info, newForm));
    // info.data and info.length cover the whole entry, header included. The buffer belongs to the
    // caller and is released with delete[].
    Bytes out(info.data, info.data + info.length);
    delete[] info.data;
    return out;
}

// Unpacks one entry; false when the unpacker refuses it.
bool Unpack(const Bytes& entry, int newForm, Bytes* out) {
    smemfile_t file("entry", const_cast<uint8_t*>(entry.data()), static_cast<long>(entry.size()), true);
    PACKINFO_STC info;
    // Filling info with 0x5A makes the checks below prove that pack_UnpackFile itself clears data
    // and length on refusal.
    std::memset(&info, 0x5A, sizeof info);
    const bool ok = pack_UnpackFile(file, info, newForm);
    if (!ok) {
        EXPECT_EQ(info.data, nullptr);
        EXPECT_EQ(info.length, 0);
        return false;
    }
    EXPECT_NE(info.data, nullptr);
    // The unpacker writes a zero byte after the data, so reading index length checks that
    // terminator.
    EXPECT_EQ(info.data[info.length], 0);
    out->assign(info.data, info.data + info.length);
    delete[] info.data;
    return true;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// --- Packed bytes worked out by hand ---
//
// 100 blanks: the ring already holds blanks, so the first item is a full match with the last of
// the 18 strings inserted before the look-ahead (position 4060: DC FF). Each later match of 18
// refers to the position just before the look-ahead (4095: FF FF, then 17, 35, 53), and the last
// 10 blanks are a match of 10 at 71 (47 07). Six matches: flag byte 00.
const Bytes kBlanks100Data = {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x0F, 0x23, 0x0F, 0x35, 0x0F, 0x47, 0x07};

TEST(PackVectors, HundredBlanksNewForm) {
    // Expected: a 40-byte header recording 13 packed and 100 unpacked bytes, then the 13
    // hand-worked data bytes.
    const Bytes entry = Pack(Bytes(100, ' '), "BLANKS.TXT", 1);
    EXPECT_EQ(entry, Join(NewHeader("BLANKS.TXT", 13, 100), kBlanks100Data));
}

TEST(PackVectors, HundredBlanksOldForm) {
    // The data bytes are the same as in the new form, and only the header differs.
    const Bytes entry = Pack(Bytes(100, ' '), "BLANKS.TXT", 0);
    EXPECT_EQ(entry, Join(OldHeader("BLANKS.TXT", 13, 100), kBlanks100Data));
}

TEST(PackVectors, LiteralsAndAnOverlappingMatch) {
    // a, b, c as literals (flag bits 0-2), then a match of the 9 remaining bytes at 4078, where
    // the a was written: EE, F0 | (9 - 3).
    const Bytes entry = Pack(Text("abcabcabcabc"), "abc", 1);
    // The three set low bits of flag 07 mark the literals, and the clear fourth bit marks the
    // two-byte match. Packed length 6 is the flag, three literals and two match bytes.
    EXPECT_EQ(entry, Join(NewHeader("abc", 6, 12), {0x07, 'a', 'b', 'c', 0xEE, 0xF6}));
}

TEST(PackVectors, LengthFieldOf258) {
    // 229 different bytes have no match of three: literals only, 28 groups of FF and eight bytes,
    // then 1F and five bytes, 258 bytes in all, stored 00 00 01 02.
    Bytes input(229);
    // Bytes 0 through 228 are all different.
    for (int i = 0; i < 229; ++i) input[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    Bytes data;
    // Builds the expected data: before each group of up to n = 8 literals comes a flag with the
    // low n bits set, so the final group of five gets 1F.
    for (size_t i = 0; i < input.size(); i += 8) {
        const size_t n = std::min<size_t>(8, input.size() - i);
        data.push_back(static_cast<uint8_t>((1u << n) - 1));
        data.insert(data.end(), input.begin() + static_cast<long>(i),
                    input.begin() + static_cast<long>(i + n));
    }
    ASSERT_EQ(data.size(), 258u);
    const Bytes entry = Pack(input, "distinct.raw", 1);
    EXPECT_EQ(entry, Join(NewHeader("distinct.raw", 258, 229), data));
    // New form bytes 32 to 39 hold packed 258 and unpacked 229 (E5).
    EXPECT_EQ(Bytes(entry.begin() + 32, entry.begin() + 40),
              (Bytes{0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0xE5}));
    const Bytes old = Pack(input, "distinct.raw", 0);
    // The old form carries the same lengths at offsets 13 to 20.
    EXPECT_EQ(Bytes(old.begin() + 13, old.begin() + 21),
              (Bytes{0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0xE5}));
}

TEST(PackVectors, EmptyInputHasAHeaderOnly) {
    // Empty input gives a header with both lengths zero and no data, in either form.
    EXPECT_EQ(Pack({}, "empty", 1), NewHeader("empty", 0, 0));
    EXPECT_EQ(Pack({}, "empty", 0), OldHeader("empty", 0, 0));
    Bytes out;
    ASSERT_TRUE(Unpack(NewHeader("empty", 0, 0), 1, &out));
    EXPECT_TRUE(out.empty());
}

TEST(PackVectors, LongNamesAreCut) {
    const std::string forty(40, 'n');
    // The name has 40 characters, which is more than either field can hold.
    const Bytes entry = Pack(Text("x"), forty, 1);
    // Only the 32-byte name field is compared, because the lengths of this entry differ from the
    // zeros used here.
    const Bytes field = NewHeader(forty.substr(0, 31), 0, 0);
    EXPECT_EQ(Bytes(entry.begin(), entry.begin() + 32), Bytes(field.begin(), field.begin() + 32));
    EXPECT_EQ(entry[30], 'n' ^ kPackNameMask);
    // Characters 0 to 30 are kept and byte 31 stays zero.
    EXPECT_EQ(entry[31], 0);
    const Bytes old = Pack(Text("x"), forty, 0);
    // The old form keeps 12 unmasked characters followed by a zero byte.
    EXPECT_EQ(std::string(old.begin(), old.begin() + 13), std::string(12, 'n') + '\0');
}

TEST(PackVectors, DecodesHandMadeData) {
    struct Case {
        Bytes data;
        uint32_t unpacked;
        std::string expected;
    };
    const Case cases[] = {
        // x, then a match of 4 at 4078 that copies bytes it is still producing.
        {{0x01, 'x', 0xEE, 0xF1}, 5, "xxxxx"},
        // A match into the blanks the ring starts with.
        {{0x00, 0xDC, 0xFF}, 18, std::string(18, ' ')},
        // A match into the zeros behind them.
        {{0x02, 0xEE, 0xF0, 'k'}, 4, std::string(3, '\0') + "k"},
        {kBlanks100Data, 100, std::string(100, ' ')},
    };
    // Each case goes through both header forms, since the data bytes do not depend on the form.
    for (const Case& c : cases) {
        Bytes out;
        const uint32_t packed = static_cast<uint32_t>(c.data.size());
        // The header's packed length is simply the size of the case data.
        ASSERT_TRUE(Unpack(Join(NewHeader("n", packed, c.unpacked), c.data), 1, &out)) << c.expected;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
        ASSERT_TRUE(Unpack(Join(OldHeader("n", packed, c.unpacked), c.data), 0, &out)) << c.expected;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
}

TEST(PackVectors, PackedBytesDoNotDependOnEarlierEntries) {
    // The history the packer matches against must restart for each entry. Packing a 5000-byte
    // entry in between must not change the bytes of a later identical entry.
    const Bytes first = Pack(Text("short"), "a", 1);
    Pack(Bytes(5000, 'q'), "b", 1);
    EXPECT_EQ(Pack(Text("short"), "a", 1), first);
}

// --- Round trips ---

Bytes Sample(int kind, size_t size, uint32_t seed) {
    // The seed comes from the caller, so each size and kind reproduces the same data when a test
    // fails.
    std::mt19937 random(seed);
    static const char kLines[] = "block {\r\n  0.5 -12 3\r\n}\r\n";
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) {
        switch (kind) {
            case 0:
                out[i] = static_cast<uint8_t>(random());
                break;  // noise
            case 1:
                // Kind 1 repeats one short text block, which gives long matches.
                out[i] = static_cast<uint8_t>(kLines[i % (sizeof kLines - 1)]);
                break;
            case 2:
                // Kind 2 is mostly 'a', with a value from 0 to 3 about one time in three.
                out[i] = static_cast<uint8_t>(random() % 3 == 0 ? random() % 4 : 'a');
                break;
            default:
                // The default kind holds runs of seven values cycling 0 to 4, with about one byte
                // in eight raised by one.
                out[i] = static_cast<uint8_t>((i / 7) % 5 + (random() % 8 == 0));
                break;
        }
    }
    return out;
}

TEST(PackRoundTrip, EveryKindAndSize) {
    // The sizes sit around 18, the longest match, and around 4096, the number of positions a
    // 12-bit match position such as 0xFEE can reach, to cover edges in both.
    const size_t sizes[] = {1, 2, 3, 17, 18, 19, 35, 4095, 4096, 4097, 9000, 70000};
    for (int kind = 0; kind < 4; ++kind) {
        for (size_t size : sizes) {
            const Bytes input = Sample(kind, size, static_cast<uint32_t>(size * 31 + kind));
            for (int form = 0; form <= 1; ++form) {
                const Bytes entry = Pack(input, "entry.bin", form);
                Bytes out;
                ASSERT_TRUE(Unpack(entry, form, &out)) << kind << " " << size;
                EXPECT_EQ(out, input) << kind << " " << size;
                // The packed data cannot exceed the input plus one flag byte per started group of
                // eight. For 17 bytes that is 17 + 3 = 20.
                const size_t header = form ? kPackNewHeaderSize : kPackOldHeaderSize;
                // Never more than a flag byte per eight bytes over the input.
                EXPECT_LE(entry.size() - header, size + (size + 7) / 8);
            }
        }
    }
}

TEST(PackRoundTrip, PacksFromTheInputPosition) {
    const Bytes input = Text("skip:the rest");
    smemfile_t file("in", const_cast<uint8_t*>(input.data()), static_cast<long>(input.size()), true);
    // Whence 0 seeks from the start. Skipping "skip:" leaves the 8 bytes "the rest" to pack.
    file.Seek(5, 0);
    PACKINFO_STC info;
    ASSERT_TRUE(pack_PackFile(&file, "rest", &info, 1));
    EXPECT_EQ(info.unpacked_length, 8);
    // info.length is the whole entry, while packed_length counts only the data after the header.
    EXPECT_EQ(info.packed_length + kPackNewHeaderSize, info.length);
    Bytes out;
    ASSERT_TRUE(Unpack(Bytes(info.data, info.data + info.length), 1, &out));
    EXPECT_EQ(out, Text("the rest"));
    delete[] info.data;
}

// --- Hostile entries ---

TEST(PackHostile, ImpossibleHeadersAreRefused) {
    // Every case keeps these data bytes and lies only in the header lengths. Both forms must
    // refuse each one.
    const Bytes data = kBlanks100Data;  // 13 bytes that unpack to 100
    struct Case {
        uint32_t packed;
        uint32_t unpacked;
        const char* why;
    };
    const Case cases[] = {
        {13, 0xFFFFFFFFu, "an unpacked length no 13 bytes can give"},
        {13, 0x80000000u, "past the 32-bit length"},
        {13, 109, "more than 13 bytes can give"},
        {13, 50, "the data gives more than the length"},
        {13, 99, "one byte more than the length"},
        {13, 101, "one byte short"},
        {14, 100, "the packed length passes the input"},
        {0xFFFFFFFFu, 100, "a packed length far past the input"},
        {13, 0, "data without any bytes"},
        {0, 100, "bytes without data"},
        {12, 100, "data cut off"},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_FALSE(Unpack(Join(NewHeader("x", c.packed, c.unpacked), data), 1, &out)) << c.why;
        EXPECT_FALSE(Unpack(Join(OldHeader("x", c.packed, c.unpacked), data), 0, &out)) << c.why;
    }
}

TEST(PackHostile, TruncatedEntriesFail) {
    const Bytes input = Sample(2, 3000, 5);
    for (int form = 0; form <= 1; ++form) {
        const Bytes entry = Pack(input, "cut", form);
        // Every prefix shorter than the whole entry must fail, including prefixes too short to
        // hold a header.
        for (size_t keep = 0; keep < entry.size(); ++keep) {
            Bytes out;
            EXPECT_FALSE(Unpack(Bytes(entry.begin(), entry.begin() + static_cast<long>(keep)), form, &out))
                << keep;
        }
        // A disk file cut short behind a truthful header fails the same way.
        TempDir dir;
        // The header still claims the full packed length, but the file on disk is one byte short.
        WriteBytes(dir.file("cut.bin"), Bytes(entry.begin(), entry.end() - 1));
        file_t disk;
        ASSERT_TRUE(disk.OpenRead(dir.file("cut.bin").c_str()));
        PACKINFO_STC info;
        EXPECT_FALSE(pack_UnpackFile(disk, info, form));
        EXPECT_EQ(info.data, nullptr);
    }
}

TEST(PackHostile, CorruptedDataNeverOverrunsTheBuffer) {
    // Random changes to real entries: the unpacker may accept or refuse, but it must stay inside
    // its buffer (the sanitizers watch) and accept only exactly the unpacked length.
    std::mt19937 random(99);
    const Bytes input = Sample(1, 2000, 3);
    const Bytes entry = Pack(input, "victim", 1);
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = entry;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // Only bytes past the header are changed. The lengths stay truthful, so what is tested
            // is the decoder's handling of bad data.
            const size_t at = kPackNewHeaderSize + random() % (bad.size() - kPackNewHeaderSize);
            bad[at] = static_cast<uint8_t>(random());
        }
        Bytes out;
        if (Unpack(bad, 1, &out)) {
            EXPECT_EQ(out.size(), input.size());
        }
    }
    // Pure noise as entries.
    for (int round = 0; round < 2000; ++round) {
        // Noise entries range from 0 to 119 bytes and alternate between the old and new form.
        Bytes noise(random() % 120);
        for (auto& b : noise) b = static_cast<uint8_t>(random());
        Bytes out;
        if (Unpack(noise, static_cast<int>(round & 1), &out)) {
            // When noise is accepted, the output must match the unpacked length read big-endian at
            // offset 36 (new form) or 17 (old form).
            const size_t at = (round & 1) ? 36 : 17;
            const uint32_t unpacked = (uint32_t{noise[at]} << 24) | (uint32_t{noise[at + 1]} << 16) |
                                      (uint32_t{noise[at + 2]} << 8) | noise[at + 3];
            EXPECT_EQ(out.size(), unpacked);
        }
    }
}

// The largest output n packed bytes can give is counted in groups of a flag byte plus up to eight
// items, where a literal costs 1 byte and gives 1 and a match costs 2 and gives 18. So 17 bytes
// give 8 × 18 = 144, 18 bytes add only a flag, and 20 = 17 + 3 gives 162.
TEST(PackHostile, LengthBounds) {
    EXPECT_EQ(pack_MaxUnpackedLength(0), 0u);
    EXPECT_EQ(pack_MaxUnpackedLength(1), 0u);     // a flag byte alone
    EXPECT_EQ(pack_MaxUnpackedLength(2), 1u);     // one literal
    EXPECT_EQ(pack_MaxUnpackedLength(3), 18u);    // one match
    EXPECT_EQ(pack_MaxUnpackedLength(17), 144u);  // eight matches
    EXPECT_EQ(pack_MaxUnpackedLength(18), 144u);
    EXPECT_EQ(pack_MaxUnpackedLength(20), 162u);
    EXPECT_TRUE(pack_LengthsPossible(0, 0));
    // pack_LengthsPossible checks in both directions. 229 bytes never need more than 258 packed
    // bytes (all literals), so 259 is refused. A single packed byte cannot stand for zero output
    // bytes.
    EXPECT_TRUE(pack_LengthsPossible(258, 229));
    EXPECT_FALSE(pack_LengthsPossible(259, 229));
    EXPECT_FALSE(pack_LengthsPossible(1, 0));
}

// --- Packed files ---

class PackFile : public ::testing::Test {
protected:
    // Closing with null and discard 1 drops any cycle a failed assertion left open, so the next
    // test can open its own.
    void TearDown() override { pack_Close(nullptr, 1); }
    TempDir dir;
};

TEST_F(PackFile, EntriesBackToBackAfterTheMagic) {
    const std::string path = dir.file("res.kva");
    const Bytes first = Text("first entry first entry");
    const Bytes second = Bytes(300, '#');
    smemfile_t in1("a", const_cast<uint8_t*>(first.data()), static_cast<long>(first.size()), true);
    smemfile_t in2("b", const_cast<uint8_t*>(second.data()), static_cast<long>(second.size()), true);
    ASSERT_EQ(pack_Open(path.c_str(), 1), 1);
    // While the cycle runs, the output is kept away from path.
    EXPECT_FALSE(std::filesystem::exists(path));  // not in place before it is complete
    const int packed1 = pack_Pack(&in1, "a.txt", 1);
    const int packed2 = pack_Pack(&in2, "b.txt", 1);
    ASSERT_GT(packed1, 0);
    ASSERT_GT(packed2, 0);
    // pack_Pack returns each entry's packed data length, and pack_Close returns their sum.
    EXPECT_EQ(pack_Close(path.c_str(), 0), packed1 + packed2);

    const Bytes file = ReadBytes(path);
    // The finished file is the four magic bytes followed by the entries back to back, exactly as
    // packed one by one.
    const Bytes expected = Join(Join(Text("KVA2"), Pack(first, "a.txt", 1)), Pack(second, "b.txt", 1));
    EXPECT_EQ(file, expected);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // Read back one entry after the other.
    file_t disk;
    ASSERT_TRUE(disk.OpenRead(path.c_str()));
    // Skips the 4-byte magic, after which each pack_UnpackFile call reads the next entry.
    disk.Seek(4, 0);
    PACKINFO_STC info;
    ASSERT_TRUE(pack_UnpackFile(disk, info, 1));
    EXPECT_EQ(Bytes(info.data, info.data + info.length), first);
    delete[] info.data;
    ASSERT_TRUE(pack_UnpackFile(disk, info, 1));
    EXPECT_EQ(Bytes(info.data, info.data + info.length), second);
    delete[] info.data;
    // Past the last entry, the read fails.
    EXPECT_FALSE(pack_UnpackFile(disk, info, 1));  // the end
}

TEST_F(PackFile, OldFormWithoutMagic) {
    const std::string path = dir.file("old.kva");
    const Bytes data = Bytes(100, ' ');
    smemfile_t in("a", const_cast<uint8_t*>(data.data()), 100, true);
    ASSERT_EQ(pack_Open(path.c_str(), 0), 1);
    // 13 is the packed data length only, without the 21-byte old header.
    EXPECT_EQ(pack_Pack(&in, "BLANKS.TXT", 0), 13);
    // The two-argument form packs from the current input: here, what is left of it (nothing).
    EXPECT_EQ(pack_Pack("EMPTY", 0), 0);
    EXPECT_EQ(pack_Close(path.c_str(), 0), 13);
    EXPECT_EQ(ReadBytes(path),
              Join(Join(OldHeader("BLANKS.TXT", 13, 100), kBlanks100Data), OldHeader("EMPTY", 0, 0)));
}

TEST_F(PackFile, NothingPackedOrDiscardedLeavesNoFile) {
    const std::string path = dir.file("none.kva");
    ASSERT_EQ(pack_Open(path.c_str(), 1), 1);
    // Closing a cycle in which nothing was packed returns 0 and creates no file.
    EXPECT_EQ(pack_Close(path.c_str(), 0), 0);
    EXPECT_FALSE(std::filesystem::exists(path));

    const Bytes data = Text("some data");
    smemfile_t in("a", const_cast<uint8_t*>(data.data()), 9, true);
    ASSERT_EQ(pack_Open(path.c_str(), 1), 1);
    ASSERT_GT(pack_Pack(&in, "a", 1), 0);
    // Discard 1 drops the packed entries and returns 0. The directory being empty afterwards shows
    // no leftover part file remains either.
    EXPECT_EQ(pack_Close(path.c_str(), 1), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(PackFile, DiscardKeepsThePreviousFile) {
    const std::string path = dir.file("keep.kva");
    WriteBytes(path, Text("previous good file"));
    const Bytes data = Text("replacement");
    smemfile_t in("a", const_cast<uint8_t*>(data.data()), 11, true);
    ASSERT_EQ(pack_Open(path.c_str(), 1), 1);
    ASSERT_GT(pack_Pack(&in, "a", 1), 0);
    // During the cycle the existing file at path stays as it was.
    EXPECT_EQ(ReadBytes(path), Text("previous good file"));
    EXPECT_EQ(pack_Close(path.c_str(), 1), 0);
    EXPECT_EQ(ReadBytes(path), Text("previous good file"));
}

TEST_F(PackFile, MissingPiecesAreRefused) {
    const Bytes data = Text("x");
    smemfile_t in("a", const_cast<uint8_t*>(data.data()), 1, true);
    EXPECT_EQ(pack_Pack(&in, "a", 1), -1);  // no packed file open
    EXPECT_EQ(pack_Pack("a", 1), -1);
    // pack_Close with no open cycle returns 0.
    EXPECT_EQ(pack_Close("x", 0), 0);
    EXPECT_EQ(pack_Open(nullptr, 1), 0);
    // pack_Open refuses a null path and a folder that does not exist.
    EXPECT_EQ(pack_Open(dir.file("no/such/folder/x.kva").c_str(), 1), 0);
    ASSERT_EQ(pack_Open(dir.file("a.kva").c_str(), 1), 1);
    EXPECT_EQ(pack_Open(dir.file("b.kva").c_str(), 1), 0);  // one packing at a time
    EXPECT_EQ(pack_Pack(nullptr, "a", 1), -1);
    EXPECT_EQ(pack_Pack(&in, nullptr, 1), -1);
    EXPECT_EQ(pack_Pack("a", 1), -1);  // no current input yet
    PACKINFO_STC info;
    EXPECT_FALSE(pack_PackFile(&in, "a", nullptr, 1));
    EXPECT_FALSE(pack_PackFile(nullptr, "a", &info, 1));
    EXPECT_FALSE(pack_PackFile(&in, nullptr, &info, 1));
}

// pack_PackFile refuses while a cycle is open, both before and after a pack_Pack, and leaves
// info.data null.
TEST_F(PackFile, PackFileWaitsForTheCycleToEnd) {
    const std::string path = dir.file("cycle.kva");
    PACKINFO_STC info;
    {
        const Bytes data = Text("abc");
        smemfile_t in("a", const_cast<uint8_t*>(data.data()), 3, true);
        ASSERT_EQ(pack_Open(path.c_str(), 1), 1);
        EXPECT_FALSE(pack_PackFile(&in, "a", &info, 1));
        EXPECT_EQ(info.data, nullptr);
        ASSERT_GT(pack_Pack(&in, "a", 1), 0);
        EXPECT_FALSE(pack_PackFile(&in, "a", &info, 1));
        EXPECT_GT(pack_Close(path.c_str(), 0), 0);
    }
    // The input of the cycle is gone; the packer must have forgotten it.
    EXPECT_EQ(pack_Pack("late", 1), -1);
    const Bytes data = Text("abc");
    smemfile_t in("b", const_cast<uint8_t*>(data.data()), 3, true);
    // Once the cycle is closed, pack_PackFile works again.
    ASSERT_TRUE(pack_PackFile(&in, "b", &info, 1));
    delete[] info.data;
}

TEST_F(PackFile, UnpackingDuringACycleKeepsItsTotal) {
    const std::string path = dir.file("mixed.kva");
    const Bytes data = Bytes(100, ' ');
    smemfile_t in("a", const_cast<uint8_t*>(data.data()), 100, true);
    ASSERT_EQ(pack_Open(path.c_str(), 1), 1);
    ASSERT_EQ(pack_Pack(&in, "a", 1), 13);
    Bytes out;
    // Unpacking in the middle of a cycle must not change the cycle's running total of 13.
    ASSERT_TRUE(Unpack(Join(NewHeader("x", 13, 100), kBlanks100Data), 1, &out));
    EXPECT_EQ(pack_Close(path.c_str(), 0), 13);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(PackFile, FailedWritesAreReported) {
    // A file-size limit makes the disk refuse the bytes, as a full disk would.
    const std::string path = dir.file("full.kva");
    WriteBytes(path, Text("previous"));
    const Bytes noise = Sample(0, 200000, 1);
    smemfile_t in("a", const_cast<uint8_t*>(noise.data()), static_cast<long>(noise.size()), true);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // 200000 bytes of noise pack to far more than this 4096-byte cap.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int opened = pack_Open(path.c_str(), 1);
    const int packed = opened ? pack_Pack(&in, "big", 1) : 0;
    // The limit and the handler are restored before any ASSERT, since an ASSERT returns early and
    // would leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(packed, -1);
    EXPECT_EQ(pack_Close(path.c_str(), 0), 0);
    // The failed cycle leaves the previous file and no part file behind.
    EXPECT_EQ(ReadBytes(path), Text("previous"));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(PackDecode, NeedsAnEntryBeingUnpacked) {
    unsigned char buffer[4];
    // With no entry being unpacked, pack_Decode returns 0 for a 4-byte request.
    EXPECT_EQ(pack_Decode(buffer, 4, 0), 0);
    pack_Reset();
}

}  // namespace
