// The compiler's and the engine runner's command lines from the build
// settings and the level's values.

#include "editor/document/build/build_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/settings/settings_sections.h"
#include "platform/os/command_line.h"

namespace {

// The settings as the worked example has them: preview and quiet, the
// default compiler options, a level map, nothing else.
CBuildPrefs ExamplePrefs() {
    CBuildPrefs prefs;
    prefs.SetDefaults();
    // These checks pin the defaults the expected lines depend on, so a change to SetDefaults fails
    // here rather than as a mismatched command line further down.
    EXPECT_EQ(prefs.preview, 1);
    EXPECT_EQ(prefs.quiet, 1);
    EXPECT_STREQ(prefs.compilerOptions, "-solidsky -b -v -l -g");
    EXPECT_STREQ(prefs.buildOptions, "");
    return prefs;
}

LevelBuildValues ExampleLevel() {
    LevelBuildValues level;
    level.levelName = "mylevel";
    level.paletteFile = "palette.pcx";
    return level;
}

// Red goes in the low byte, green in the next and blue in the third, as the level's colour fields
// hold them; Packed(255, 128, 0) is 0x0080FF.
uint32_t Packed(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// The program path is quoted; -preview comes before the map name, which is the level name with
// ".$$M", and -quiet comes after the palette part.
TEST(BuildCommandLine, TheWorkedExample) {
    // Two blanks between the export's name and the compiler options, and a
    // blank at the end.
    EXPECT_EQ(
        CompilerCommandLine("/opt/ziv/bin/lvx2lvc", ExamplePrefs(), ExampleLevel()),
        "\"/opt/ziv/bin/lvx2lvc\" -preview mylevel.$$M  -solidsky -b -v -l -g -pal palette.pcx -quiet ");
}

// Each case starts from a stripped base, so the expected text holds only the fixed map name and
// palette part plus the one switch under test.
TEST(BuildCommandLine, BuildKindsAndSwitches) {
    struct Case {
        const char* what;
        void (*set)(CBuildPrefs&);
        const char* arguments;
    };
    // The "lights" case shows that updateLights brings -entsonly along with -lightsonly.
    const Case cases[] = {
        {"entity map", [](CBuildPrefs& p) { p.buildEntityMap = 1; }, "x.$$M -pal p.raw -notables "},
        {"test map", [](CBuildPrefs& p) { p.buildTestMap = 1; }, "x.$$M -pal p.raw -noportals "},
        {"entities", [](CBuildPrefs& p) { p.updateEntities = 1; }, "x.$$M -pal p.raw -entsonly "},
        {"textures", [](CBuildPrefs& p) { p.updateTextures = 1; }, "x.$$M -pal p.raw -texsonly "},
        {"lights", [](CBuildPrefs& p) { p.updateLights = 1; }, "x.$$M -pal p.raw -entsonly -lightsonly "},
        {"monochrome", [](CBuildPrefs& p) { p.monochrome = 1; }, "x.$$M -pal p.raw -mono "},
        {"high precision", [](CBuildPrefs& p) { p.highPrecision = 1; }, "x.$$M -pal p.raw -hiprec "},
        {"all switches",
         [](CBuildPrefs& p) {
             // The flags are set here in a different order from the one the expected line shows,
             // so the case checks the fixed order of the parts, not the order of assignment.
             p.preview = p.quiet = p.highPrecision = p.monochrome = 1;
             p.buildEntityMap = p.buildTestMap = p.updateTextures = 1;
         },
         "-preview x.$$M -pal p.raw -notables -noportals -texsonly -quiet -hiprec -mono "},
        {"build options", [](CBuildPrefs& p) { CopySettingsText(p.buildOptions, "-nofill -eps 0.1"); },
         "x.$$M -pal p.raw  -nofill -eps 0.1 "},
        {"both option texts",
         [](CBuildPrefs& p) {
             // The compiler options follow the map name after two blanks, and the build options
             // follow the palette part after two blanks.
             CopySettingsText(p.compilerOptions, "-solidsky");
             CopySettingsText(p.buildOptions, "-fast");
         },
         "x.$$M  -solidsky -pal p.raw  -fast "},
    };
    for (const Case& c : cases) {
        CBuildPrefs prefs;
        prefs.SetDefaults();
        // Preview, quiet, the level map and the compiler options are cleared so that none of them
        // adds words to the expected lines.
        prefs.preview = prefs.quiet = 0;
        prefs.buildLevelMap = 0;
        prefs.compilerOptions[0] = '\0';
        c.set(prefs);
        LevelBuildValues level;
        level.levelName = "x";
        level.paletteFile = "p.raw";
        // Streaming c.what names the failing case in the message.
        EXPECT_EQ(CompilerArguments(prefs, level), c.arguments) << c.what;
    }
}

// The pairs fit channel times 100 over 255, truncated: 128 gives 50.2, so 50; 127 gives 49.8, so
// 49; 3 gives 1.17, so 1.
TEST(BuildCommandLine, ColoursAsPercentages) {
    struct Case {
        int channel, percent;
    } cases[] = {{255, 100}, {128, 50}, {127, 49}, {1, 0}, {0, 0}, {3, 1}, {51, 20}};
    for (const Case& c : cases) EXPECT_EQ(ColorPercent(c.channel), c.percent) << c.channel;

    CBuildPrefs prefs;
    prefs.SetDefaults();
    prefs.preview = prefs.quiet = 0;
    prefs.compilerOptions[0] = '\0';
    LevelBuildValues level;
    level.levelName = "x";
    level.paletteFile = "p.raw";
    // The sun becomes "-sunrgb 100 50 0", and 325.9 degrees of azimuth becomes "-az 325".
    level.sunColor = Packed(255, 128, 0);
    level.sunAzimuth = 325.9f;
    level.sunElevation = 60.7f;
    // Ambient (1, 127, 255) becomes "-ambrgb 0 49 100": a channel of 1 rounds down to 0 percent.
    level.ambientColor = Packed(1, 127, 255);
    // Fog slots 0 and 2 give -fog1 and -fog3, so the number is the index plus one; the zero slots
    // 1 and 3 give nothing, and each fog part has two blanks before it.
    level.fogColors[0] = Packed(0, 0, 255);
    level.fogColors[2] = Packed(128, 1, 0);
    EXPECT_EQ(
        CompilerArguments(prefs, level),
        "x.$$M -pal p.raw -az 325 -el 60 -sunrgb 100 50 0 -ambrgb 0 49 100  -fog1 0 0 100  -fog3 50 0 0 ");

    // Angles are truncated toward zero; no colour, no part.
    level.sunAzimuth = -12.7f;
    level.ambientColor = 0;
    level.fogColors[0] = level.fogColors[2] = 0;
    // With ambient and fogs at zero their parts are gone, while the sun still brings its two
    // angles and its colour.
    EXPECT_EQ(CompilerArguments(prefs, level), "x.$$M -pal p.raw -az -12 -el 60 -sunrgb 100 50 0 ");
    // The angles are still set, yet once the sun colour is zero they vanish too: the -az and -el
    // parts hang on the sun colour, not on the angles.
    level.sunColor = 0;
    EXPECT_EQ(CompilerArguments(prefs, level), "x.$$M -pal p.raw ");
}

// Names with blanks reach the programs whole; a ';' or '$' is only a
// character of an argument, since no shell reads the line.
TEST(BuildCommandLine, FileNamesStayOneArgumentEach) {
    CBuildPrefs prefs = ExamplePrefs();
    LevelBuildValues level;
    level.levelName = "my level;touch pwned";
    level.paletteFile = "my palette.pcx";
    // The tool path and the level name both contain blanks.
    const std::string line = CompilerCommandLine("/opt/ziv dir/lvx2lvc", prefs, level);
    // SplitCommandLine shows the words as the program gets them; the hostile level name stays one
    // word, with ".$$M" appended.
    EXPECT_EQ(
        plat::SplitCommandLine(line),
        (std::vector<std::string>{"/opt/ziv dir/lvx2lvc", "-preview", "my level;touch pwned.$$M", "-solidsky",
                                  "-b", "-v", "-l", "-g", "-pal", "my palette.pcx", "-quiet"}));

    // A nexus of 0 adds no -nx part, and the options text "-wnd" becomes its own word.
    EXPECT_EQ(plat::SplitCommandLine(EngineRunnerCommandLine("/bin dir/vexo", "a b;c.lvc", 0, "-wnd")),
              (std::vector<std::string>{"/bin dir/vexo", "a b;c.lvc", "-wnd"}));
}

TEST(BuildCommandLine, WithoutPaletteFileThereIsNoPalettePart) {
    LevelBuildValues level = ExampleLevel();
    // Clearing the palette name drops both -pal and the name, but the two blanks before the
    // compiler options stay.
    level.paletteFile.clear();
    EXPECT_EQ(CompilerArguments(ExamplePrefs(), level),
              "-preview mylevel.$$M  -solidsky -b -v -l -g -quiet ");
}

TEST(BuildCommandLine, EngineRunnerLine) {
    // The options text is appended after one blank, unquoted, so each of its words becomes a
    // separate argument.
    EXPECT_EQ(EngineRunnerCommandLine("/z/bin/vexo", "mylevel.lvc", 0, "-wnd -d hires"),
              "\"/z/bin/vexo\" mylevel.lvc -wnd -d hires");
    // A nexus other than zero adds "-nx" and the number after the target; an empty options text
    // adds nothing, not even a trailing blank.
    EXPECT_EQ(EngineRunnerCommandLine("/z/bin/vexo", "main.skr", 30, ""), "\"/z/bin/vexo\" main.skr -nx 30");
    // A negative nexus is passed through as it is, and null options are treated like empty ones.
    EXPECT_EQ(EngineRunnerCommandLine("/z/bin/vexo", "m.lvc", -2, nullptr), "\"/z/bin/vexo\" m.lvc -nx -2");
}

}  // namespace
