// The texture lump built from the WAD file beside the level: its layout, the
// names of the collection joining the name table, which entries count as
// textures, name matching, and WAD files that do not add up.
#include "compiler/core/textures/texture_lump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compiler/core/source/entity.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/textures/texture_archive.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/stage1_test_support.h"

namespace {

using stage1_test::WadBuilder;

// The whole 16-byte buffer is returned, not a C string, so the zero padding after the name is
// compared too.
std::string Normalized(const std::string& name) {
    char buffer[16];
    NormalizeTextureName(name.c_str(), buffer);
    return std::string(buffer, 16);
}

// Zero bytes up to 16 match the buffer layout NormalizeTextureName fills.
std::string Padded(const std::string& name) {
    std::string padded = name;
    padded.resize(16, '\0');
    return padded;
}

TEST(NormalizeTextureName, UpperCaseAndTheThreeLatinLetters) {
    EXPECT_EQ(Normalized("stone"), Padded("STONE"));
    EXPECT_EQ(Normalized("Wall_02"), Padded("WALL_02"));
    // The non-ASCII lower-case bytes map to their upper-case bytes, and a byte already upper case
    // stays unchanged.
    EXPECT_EQ(Normalized("\xe4\xf6\xfc\xc4x"), Padded("\xc4\xd6\xdc\xc4X"));
    EXPECT_EQ(Normalized("*water"), Padded("*WATER"));

    // Sixteen characters without a terminator; bytes after a zero byte are
    // cleared; the same buffer may be given twice.
    char full[16];
    std::memcpy(full, "abcdefghijklmnop", 16);
    NormalizeTextureName(full, full);
    EXPECT_EQ(std::string(full, 16), "ABCDEFGHIJKLMNOP");
    // The zero at index 2 ends the name, so every byte after it is cleared, including the nonzero
    // 1 to 10 in the tail.
    char rest[16] = {'a', 'b', 0, 'x', 'y', 'z', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    NormalizeTextureName(rest, rest);
    EXPECT_EQ(std::string(rest, 16), Padded("AB"));
}

class TextureLumpTest : public stage1_test::Stage1Test {
protected:
    // One level record whose "wad" key names the fixture's WAD path. Stage1Test resets the
    // geometry run around each test, and the entity table is rebuilt here because BuildTextureLump
    // takes the WAD path from the level record.
    TextureLumpTest() {
        ClearEntities();
        gEntityCount = 1;
        AddKeyValue(gEntities[0], "type", "level");
        AddKeyValue(gEntities[0], "wad", WadPath());
    }

    std::string WadPath() const { return Path("level.$$w"); }

    // Builds the lump from the WAD bytes after the level's names.
    std::string Build(const std::vector<uint8_t>& wad, const std::vector<std::string>& levelNames = {}) {
        WriteWad(wad);
        // Names and lump are cleared so that the level's names, added in order, take the first
        // slots of the table. The collection's remaining names follow them.
        gLevel.textures.textureNames.clear();
        gLevel.textures.textureLump.clear();
        for (const std::string& name : levelNames) gLevel.textures.FindOrAddTextureName(name.c_str());
        try {
            BuildTextureLump();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // The k-th offset in the lump, read after the leading 4-byte count.
    static int32_t Offset(size_t k) { return LoadI32(gLevel.textures.textureLump.data() + 4 + 4 * k); }
};

TEST_F(TextureLumpTest, LumpHoldsCountOffsetsAndEntriesInTableOrder) {
    WadBuilder wad;
    wad.Texture("BRICK", 10).Texture("floor", 7, 'T').Texture("SPARE", 5);
    // The level uses FLOOR and a texture the collection lacks; the lump
    // then takes the collection's other names in its order.
    ASSERT_EQ(Build(wad.Bytes(), {"FLOOR", "MISSING"}), "");

    // The header is the count and four offsets, 4 + 4 × 4 = 20 bytes. The lower-case "floor" entry
    // in the WAD adds no fifth name.
    std::vector<uint8_t> expected(4 + 4 * 4, 0);
    StoreI32(expected.data(), 4);
    // The table order is FLOOR, MISSING, BRICK, SPARE. FLOOR matches the type 'T' "floor" entry at
    // 20 with 7 bytes, and MISSING gets -1 with no data. BRICK starts at 20 + 7 = 27 with 10
    // bytes, and SPARE at 27 + 10 = 37.
    const std::vector<std::pair<int32_t, const WadBuilder::Entry*>> slots = {
        {20, &wad.entries()[1]}, {-1, nullptr}, {27, &wad.entries()[0]}, {37, &wad.entries()[2]}};
    for (size_t k = 0; k < slots.size(); ++k) {
        StoreI32(expected.data() + 4 + 4 * k, slots[k].first);
        if (slots[k].second)
            expected.insert(expected.end(), slots[k].second->data.begin(), slots[k].second->data.end());
    }
    EXPECT_EQ(gLevel.textures.textureLump, expected);
    EXPECT_EQ(gLevel.textures.TextureNameAt(2), "BRICK");
    EXPECT_EQ(gLevel.textures.TextureNameAt(3), "SPARE");
    // The missing name is logged with the W050 prefix, but the message does not raise
    // WarningCount.
    EXPECT_NE(capture_.text().find(" \nWARNING W050: texture MISSING not found\n"), std::string::npos);
    EXPECT_EQ(WarningCount, 0) << "a missing texture is not a compile warning";
}

TEST_F(TextureLumpTest, Wad3MipTexturesAreNotTexturesHere) {
    // WAD3 keeps its textures as entries of type 'C': the collection is
    // read, the names join the table, but every one is missing.
    WadBuilder wad;
    wad.Texture("STONE", 12, 'C').Texture("FLOOR", 8, 'C');
    gOptions.quiet = true;
    ASSERT_EQ(Build(wad.Bytes("WAD3"), {"STONE"}), "");
    // Two names and no data: 4 bytes of count plus two offsets of -1, 4 + 2 × 4 = 12 bytes.
    ASSERT_EQ(gLevel.textures.textureLump.size(), 12u);
    EXPECT_EQ(LoadI32(gLevel.textures.textureLump.data()), 2);
    EXPECT_EQ(Offset(0), -1);
    EXPECT_EQ(Offset(1), -1);
    const std::string log = capture_.text();
    EXPECT_NE(log.find("texture STONE not found"), std::string::npos) << "shown even with -quiet";
    EXPECT_NE(log.find("texture FLOOR not found"), std::string::npos) << "shown for every name";
}

TEST_F(TextureLumpTest, NamesMatchAfterNormalising) {
    WadBuilder wad;
    wad.Texture("k\xc4se", 6).Texture("grass", 4);
    ASSERT_EQ(Build(wad.Bytes(), {"K\xe4SE", "GRASS"}), "");
    // The level's spelling matches the WAD entry after normalising, but the WAD's own spelling is
    // stored differently and is added as a third name. With three names the data starts at 4 + 12
    // = 16. The first name takes 6 bytes (16 to 22), GRASS 4 bytes (22 to 26), and the third name
    // another 6-byte copy at 26, giving 32 bytes.
    EXPECT_EQ(LoadI32(gLevel.textures.textureLump.data()), 3)
        << "the WAD's own spelling is a name of its own";
    EXPECT_EQ(Offset(0), 16);
    EXPECT_EQ(Offset(1), 22);
    EXPECT_EQ(Offset(2), 26) << "every name gets its own copy";
    const std::vector<uint8_t>& lump = gLevel.textures.textureLump;
    ASSERT_EQ(lump.size(), 32u);
    EXPECT_TRUE(std::equal(lump.begin() + 16, lump.begin() + 22, lump.begin() + 26)) << "of the same entry";
    EXPECT_EQ(capture_.text().find("W050"), std::string::npos);
}

TEST_F(TextureLumpTest, CollectionPathComesFromTheLevelRecord) {
    WadBuilder wad;
    wad.Texture("STONE", 4);
    testing_support::WriteBytes(Path("castle.$$w"), wad.Bytes());
    struct Case {
        std::string value;
        std::string message;
    };
    // Only castle.$$w exists, yet "castle.wad", "castle" and a backslash-separated path all
    // succeed. The extension is replaced or added, and a backslash is taken as a folder separator.
    const std::string folderWithBackslash = dir_.path().string() + "\\castle.wad";
    const Case cases[] = {
        {Path("castle.wad"), ""},
        {Path("castle"), ""},
        {folderWithBackslash, ""},
        {"", "Texture file missing!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gEntities[0].pairs.clear();
        AddKeyValue(gEntities[0], "type", "level");
        if (!c.value.empty()) AddKeyValue(gEntities[0], "wad", c.value);
        std::string message;
        try {
            BuildTextureLump();
        } catch (const CriticalErrorException& error) {
            message = error.Message();
        }
        EXPECT_EQ(message, c.message);
    }
    // With no level record at all, the error is the same as for a record without a "wad" key.
    ClearEntities();
    EXPECT_EQ(Build(wad.Bytes()), "Texture file missing!") << "no level record at all";
}

TEST_F(TextureLumpTest, MalformedCollectionsAreRefused) {
    WadBuilder wad;
    wad.Texture("STONE", 16).Texture("FLOOR", 16);
    const std::vector<uint8_t> good = wad.Bytes();
    // The 12-byte header is followed by the two 16-byte entries, so the directory starts at byte
    // 44. Each 32-byte directory record holds the offset, then the size twice.
    const size_t directory = 12 + 32;
    auto with = [&](size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreI32(bytes.data() + at, value);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case overwrites a single int32 of the good file, or cuts or corrupts it, so exactly one
    // check fails. Every case must give the same message and leave the lump empty.
    const Case cases[] = {
        {"empty file", {}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 11)},
        {"not a WAD",
         [&] {
             std::vector<uint8_t> bytes = good;
             bytes[0] = 'P';
             return bytes;
         }()},
        {"negative count", with(4, -1)},
        {"count beyond the file", with(4, 3)},
        {"huge count", with(4, 0x7fffffff)},
        {"negative directory offset", with(8, -32)},
        {"directory beyond the file", with(8, static_cast<int32_t>(good.size()))},
        {"directory runs past the end", with(8, static_cast<int32_t>(directory + 1))},
        {"negative entry offset", with(directory, -1)},
        {"entry beyond the file", with(directory, static_cast<int32_t>(good.size()))},
        {"negative entry size", with(directory + 4, -16)},
        {"entry size past the end", with(directory + 4, 0x7fffffff)},
        {"offset and size overflow 32 bits",
         [&] {
             // In the second record, offset 0x7fffff00 plus size 0x7fffffff exceeds 32 bits. The
             // end check must not wrap around and pass.
             std::vector<uint8_t> bytes = with(directory + 32, 0x7fffff00);
             StoreI32(bytes.data() + directory + 32 + 4, 0x7fffffff);
             return bytes;
         }()},
        {"entry past the end", with(directory + 32 + 4, 0x7fffffff)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Build(c.bytes, {"STONE"}), "Invalid or missing texture file " + WadPath());
        EXPECT_TRUE(gLevel.textures.textureLump.empty());
    }
    EXPECT_EQ(Build(good, {"STONE"}), "") << "the control";
}

TEST_F(TextureLumpTest, LumpTooLargeToNumberIsRefusedBeforeItIsMade) {
    // 2048 spellings of one name (every letter in either case) all find the
    // one entry of 1.1 MB: 2.2 GB of texture data, beyond int32 offsets.
    WadBuilder wad;
    // The entry is 1,100,000 bytes. 2048 names, each with its own copy, come to about 2.25 × 10^9
    // bytes, more than the 2,147,483,647 an int32 offset can reach.
    wad.Texture("ABCDEFGHIJK", 1100000);
    std::vector<std::string> names;
    // Bit i of bits chooses the case of letter i, so the 2^11 values give every case spelling of
    // the 11 letters once.
    for (int bits = 0; bits < 2048; ++bits) {
        std::string name = "ABCDEFGHIJK";
        for (int i = 0; i < 11; ++i)
            if (bits & (1 << i))
                name[static_cast<size_t>(i)] = static_cast<char>(name[static_cast<size_t>(i)] + 32);
        names.push_back(name);
    }
    EXPECT_EQ(Build(wad.Bytes(), names), "Insufficient memory space for textures!");
    EXPECT_TRUE(gLevel.textures.textureLump.empty());
}

}  // namespace
