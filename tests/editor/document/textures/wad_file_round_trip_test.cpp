// An archive the editor writes loads again in the editor, also when nothing
// in the set is written as a mip texture (the file is then its header only).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/textures/wad_file.h"
#include "library/file.h"
#include "tests/editor/document/textures/texture_fixtures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using namespace texture_tests;

namespace {

class WadRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { ResetTextureGlobals(); }
    void TearDown() override { ResetTextureGlobals(); }

    // Saves the set and loads the file into a new set; Load's result.
    int SaveAndLoad(CWadFile& set, CWadFile& loaded) {
        path_ = dir_.file("round.wad");
        EXPECT_EQ(set.Save(path_.c_str(), 0), 1);
        file_t file;
        EXPECT_TRUE(file.OpenRead(path_.c_str()));
        return loaded.Load(&file);
    }

    testing_support::TempDir dir_;
    std::string path_;
};

TEST_F(WadRoundTrip, EmptyArchivesTheEditorWritesLoadAgain) {
    struct Case {
        const char* what;
        bool picture;  // a picture, which the archive does not carry
    } cases[] = {{"no textures", false}, {"pictures only", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWadFile set;
        if (c.picture) {
            CTexImage8 image;
            MakeFlat8(image, "PIC", 8, 8, 3, false);
            set.AddTexture(&image, 'B', -1);
            ASSERT_EQ(set.GetCount(), 1);
        }
        CWadFile loaded;
        loaded.modified = 1;
        EXPECT_EQ(SaveAndLoad(set, loaded), 1);
        EXPECT_EQ(loaded.GetCount(), 0);
        EXPECT_EQ(loaded.modified, 0);
        // Header only: "WAD2", no entries, the directory at the end.
        const std::vector<uint8_t> expected = Bytes().Str("WAD2", 4).I32(0).I32(12).data;
        EXPECT_EQ(testing_support::ReadBytes(path_), expected);
    }
}

TEST_F(WadRoundTrip, EmptyDirectoryMayNotStartPastTheEnd) {
    struct Case {
        int32_t count, directory;
        int result;
    } cases[] = {{0, 12, 1}, {0, 0, 1}, {0, 13, 0}, {0, -1, 0}, {1, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " at " << c.directory);
        std::vector<uint8_t> bytes = Bytes().Str("WAD2", 4).I32(c.count).I32(c.directory).data;
        const std::string path = dir_.file("hand.wad");
        testing_support::WriteBytes(path, bytes);
        file_t file;
        ASSERT_TRUE(file.OpenRead(path.c_str()));
        CWadFile set;
        EXPECT_EQ(set.Load(&file), c.result);
        EXPECT_EQ(set.GetCount(), 0);
    }
}

TEST_F(WadRoundTrip, PaletteAndTexturesComeBackAsWritten) {
    CWadFile set;
    std::vector<uint8_t> palette = GreyPalette();
    SetEntry(palette, 7, 200, 10, 20);
    set.SetPalette(palette.data());
    CTexImage8 image;
    MakeImage(image, "BRICK", 16, 8, 8, true, [](int x, int y, uint8_t* p) { p[0] = uint8_t(x + 16 * y); });
    set.AddTexture(&image, 'D', -1);

    CWadFile loaded;
    ASSERT_EQ(SaveAndLoad(set, loaded), 1);
    ASSERT_NE(loaded.palette, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(loaded.palette, loaded.palette + 768), palette);
    ASSERT_EQ(loaded.GetCount(), 1);
    const CTexture* texture = loaded.GetAt(0);
    EXPECT_STREQ(texture->name, "BRICK");
    EXPECT_EQ(texture->Width(), 16);
    EXPECT_EQ(texture->Height(), 8);
    const CTexture* original = set.GetAt(0);
    for (int k = 0; k < kTexLevels; ++k) {
        ASSERT_EQ(texture->LevelBytes(k), original->LevelBytes(k)) << k;
        EXPECT_EQ(std::vector<uint8_t>(texture->levels[k].pixels,
                                       texture->levels[k].pixels + texture->LevelBytes(k)),
                  std::vector<uint8_t>(original->levels[k].pixels,
                                       original->levels[k].pixels + original->LevelBytes(k)))
            << k;
    }
}

TEST_F(WadRoundTrip, LevelsATextureDoesNotHoldAreComputedOnLoading) {
    // A mip texture kept with level 0 only (as a small texture of a WAD3
    // archive is): its other levels are written at offset 0 and computed on
    // loading, not read from the bytes that follow the entry.
    CWadFile set;
    CTexImage image;
    MakeImage(image, "RED", 16, 8, 16, false, [](int, int, uint8_t* p) {
        p[0] = 0x00;
        p[1] = 0xF8;
    });
    set.AddTexture(&image, 'T', -1);
    CWadFile loaded;
    ASSERT_EQ(SaveAndLoad(set, loaded), 1);

    const std::vector<uint8_t> bytes = testing_support::ReadBytes(path_);
    ASSERT_GE(bytes.size(), size_t(12 + 40));
    for (int k = 1; k < kTexLevels; ++k) {
        const uint8_t* offset = bytes.data() + 12 + 24 + 4 * k;
        EXPECT_EQ(Word(offset) | Word(offset + 2) << 16, 0) << k;
    }
    ASSERT_EQ(loaded.GetCount(), 1);
    const CTexture* texture = loaded.GetAt(0);
    for (int k = 0; k < kTexLevels; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(texture->HasLevel(k));
        EXPECT_EQ(texture->levels[k].width, 16 >> k);
        for (size_t i = 0; i < texture->LevelBytes(k); i += 2)
            ASSERT_EQ(Word(texture->levels[k].pixels + i), 0xF800);
    }
}

}  // namespace
