// The level palette from picture and palette files, the editor colours in
// the view palette, object colours by type, the select shades and the raw
// palette file.

#include "editor/document/textures/level_palette.h"

#include <filesystem>
#include <fstream>

#include "editor/document/textures/color_scheme.h"
#include "editor/document/textures/view_palette.h"
#include "level/objects/object_factory.h"
#include "level/objects/object_types.h"
#include "library/pictures_pcx.h"
#include "tests/editor/document/textures/doc_texture_support.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using doc_test::BoxRecorder;

// Entry i is (i, 255 - i, i / 2).
std::vector<uint8_t> RampPalette() {
    // 768 bytes hold 256 entries of red, green and blue.
    std::vector<uint8_t> palette(768);
    // For example, entry 10 becomes (10, 245, 5).
    for (int i = 0; i < 256; ++i) texture_tests::SetEntry(palette, i, i, 255 - i, i / 2);
    return palette;
}

// Binary mode keeps the bytes as they are, with no line-ending translation.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class LevelPaletteTest : public doc_texture_test::DocTextureTest {
protected:
    // The tests change editor colours and the shared view palette, so the settings are reset and
    // the palette rebuilt after each one.
    void TearDown() override {
        DocTextureTest::TearDown();
        ResetSettingsForTests();
        RebuildViewPalette();
    }
    std::vector<uint8_t> Installed() const {
        const uint8_t* p = TheViewPalette().levelPalette;
        return std::vector<uint8_t>(p, p + 768);
    }
};

TEST_F(LevelPaletteTest, PictureAndPaletteFilesGiveTheLevelPalette) {
    const std::vector<uint8_t> ramp = RampPalette();
    WriteBytes(dir.file("level.raw"), ramp);
    WriteBytes(dir.file("level.lmp"), ramp);
    // 767 bytes is one short of a full palette, and is refused with "Palette not found".
    WriteBytes(dir.file("short.lmp"), std::vector<uint8_t>(767, 1));
    const uint8_t pixel = 3;
    // A 1 x 1 picture carrying the ramp as its palette, so the palette is taken from the picture
    // file.
    ASSERT_EQ(pictures_SavePCX(dir.file("pic.pcx").c_str(), &pixel, 1,
                               reinterpret_cast<const palentry_t*>(ramp.data()), 1, 1, 1),
              1);
    // A full 768 bytes under an unknown extension is still refused.
    WriteBytes(dir.file("level.xyz"), ramp);
    CZIVDoc* doc = NewLevel();
    struct Case {
        const char* name;
        const char* message;  // null: installed
    };
    const Case cases[] = {{"level.raw", nullptr},
                          {"level.lmp", nullptr},
                          {"pic.pcx", nullptr},
                          {"short.lmp", "short.lmp\nPalette not found"},
                          {"level.xyz", "level.xyz\nPalette not found"},
                          {"missing.pcx", "File not found 'missing.pcx'"}};
    for (const Case& c : cases) {
        // Each case starts from the default palette, so a refused file is seen to leave it
        // installed.
        TheViewPalette().SetPalette(DefaultViewPalette());
        BoxRecorder boxes;
        SetLevelPalette(c.name);
        if (c.message) {
            EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(Installed(), std::vector<uint8_t>(DefaultViewPalette(), DefaultViewPalette() + 768))
                << c.name;
        } else {
            EXPECT_TRUE(boxes.texts.empty()) << c.name;
            EXPECT_EQ(Installed(), ramp) << c.name;
            // A success also records the file name and the palette on the document.
            EXPECT_STREQ(doc->GetPaletteFileName(), c.name);
            EXPECT_EQ(std::vector<uint8_t>(doc->GetLevelPalette(), doc->GetLevelPalette() + 768), ramp);
        }
    }
}

TEST_F(LevelPaletteTest, EditorColoursTakeReservedEntriesAndTheRawFileKeepsTheLoadedPalette) {
    const std::vector<uint8_t> ramp = RampPalette();
    ApplyLevelPalette(ramp.data());
    const CViewPalette& palette = TheViewPalette();
    for (int row = 0; row < kEditorColorCount; ++row) {
        const EditorColor& colour = gSettings.colors.rows[size_t(row)];
        // Editor colours take entries from 200 upward in row order, so the 27 rows fill 200 to
        // 226.
        EXPECT_EQ(colour.paletteIndex, 200 + row);
        const PaletteColor working = palette.WorkingColor(colour.paletteIndex);
        // Each working entry holds the row's colour split by bytes: red from the low byte, blue
        // from the third.
        EXPECT_EQ(working.red, colour.rgb & 0xFF) << row;
        EXPECT_EQ(working.green, (colour.rgb >> 8) & 0xFF) << row;
        EXPECT_EQ(working.blue, (colour.rgb >> 16) & 0xFF) << row;
    }
    ASSERT_EQ(WriteLevelPaletteRaw(dir.file("level.raw").c_str()), 1);
    // The raw file holds the loaded ramp, not the working palette, so entries 200 to 226 are
    // written with ramp values, not editor colours.
    EXPECT_EQ(testing_support::ReadBytes(dir.file("level.raw")), ramp);
    // A target folder that doesn't exist makes the write return 0.
    EXPECT_EQ(WriteLevelPaletteRaw(dir.file("none/level.raw").c_str()), 0);
}

TEST_F(LevelPaletteTest, ASchemeNamingOnlyTheSelectColourMovesOnlyItAndItsShades) {
    ApplyLevelPalette(RampPalette().data());
    const auto rows = gSettings.colors.rows;
    std::ofstream(dir.file("select.col")) << "select_color = 0 200 100\n";
    ASSERT_EQ(ImportColorSchemeFrom(dir.file("select.col")), 1);
    for (int row = 0; row < kEditorColorCount; ++row)
        if (row != kColorSelect) {
            EXPECT_EQ(gSettings.colors.rows[size_t(row)].rgb, rows[size_t(row)].rgb) << row;
        }
    RebuildViewPalette();
    // Shade i scales the select colour by a factor falling in steps of 0.08. For example, i = 1
    // gives 0.92, so green is 184 and blue is 92.
    static constexpr float kFactors[8] = {1.0f, 0.92f, 0.84f, 0.76f, 0.68f, 0.60f, 0.52f, 0.44f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(SelectShadeIndices()[i],
                  TheViewPalette().CubeIndex(0, int(200 * kFactors[i]), int(100 * kFactors[i])))
            << i;
    // The hook handed to the views returns the same indices.
    EXPECT_EQ(SelectShades(), SelectShadeIndices()) << "the views' hook";
}

TEST_F(LevelPaletteTest, ObjectsTakeTheColourOfTheirType) {
    ApplyLevelPalette(RampPalette().data());
    struct Case {
        uint32_t type;
        // -2 means index 0 is expected. No case here uses -1.
        int row;  // -2 index 0, -1 unchanged
        bool shaded;
    };
    const Case cases[] = {
        {OBJ_GROUP, -2, false},         {OBJ_MESH, kColorNormal, false}, {OBJ_START, kColorPosition, true},
        {OBJ_LIGHT, kColorLight, true}, {0x80810, kColorSprite, true},   {0x80840, kColorLvc, true},
        {OBJ_SOUND, kColorSound, true}, {OBJ_PATH, kColorPath, true},    {OBJ_BLOCK, kColorNormal, true}};
    const auto& rows = gSettings.colors.rows;
    for (const Case& c : cases) {
        std::unique_ptr<CLevelObj> object(CLevelObj::Create(c.type));
        ASSERT_NE(object, nullptr) << std::hex << c.type;
        // The type is set again so the object's type field holds the case's value.
        object->type = c.type;
        // Index 7 and shades of 9 are planted so a field left untouched can be told from one that
        // is set.
        object->colorIndex = 7;
        std::fill(std::begin(object->shades), std::end(object->shades), uint8_t(9));
        ColorLevelObjects(object.get());
        // Every type gets the face and grid-axes entries, whatever its own colour.
        EXPECT_EQ(object->faceColorIndex, rows[kColorFace].paletteIndex);
        EXPECT_EQ(object->axesColorIndex, rows[kColorGridAxes].paletteIndex);
        EXPECT_EQ(object->colorIndex, c.row == -2 ? 0 : rows[size_t(c.row)].paletteIndex)
            << std::hex << c.type;
        const PaletteColor colour = TheViewPalette().WorkingColor(object->colorIndex);
        for (int i = 0; i < 8; ++i) {
            // Shade 0 is the full colour, and each step takes off a tenth. At i = 5 the factor is
            // 0.5, so a red of 200 becomes 100.
            const float f = 1.0f - 0.1f * float(i);
            const uint8_t expected =
                c.shaded ? TheViewPalette().CubeIndex(int(colour.red * f), int(colour.green * f),
                                                      int(colour.blue * f))
                         : uint8_t(9);
            EXPECT_EQ(object->shades[i], expected) << std::hex << c.type << " shade " << i;
        }
    }
}

}  // namespace
