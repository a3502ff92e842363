// The option parser, driven through the program's start-up so that each case
// also shows the exit code and the logged messages.
#include "compiler/core/run/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compiler/core/run/options.h"
#include "compiler/core/run/startup.h"
#include "tests/compiler/core/log_capture.h"

namespace {

using Check = std::function<void(const CompilerOptions&)>;

// One row of the table: a command line handed to start-up, the action and exit code it must give,
// a fragment the log must contain, an optional check on the parsed options, and whether anything
// may appear on the error channel.
struct Case {
    const char* name;
    std::string line;
    StartupAction action;
    int exit_code;
    // The fragment is matched with find, anywhere in the captured log, banner included; an empty
    // string skips the match.
    std::string log;  // must appear in the log ("" = anything)
    // May be nullptr; the row is then judged only on action, exit code, log, error channel and
    // validArguments.
    Check check;
    // When false, the error channel must be exactly empty; when true, it only has to be non-empty,
    // and the exact text is left to the log fragment.
    bool errors_expected = false;  // anything on the error channel
};

// Short aliases so that each row of the table fits on a few lines.
constexpr StartupAction kCompile = StartupAction::kCompile;
constexpr StartupAction kUsage = StartupAction::kShowUsage;
constexpr StartupAction kEnd = StartupAction::kEnd;

// Builds words of an exact length for the limit rows: 127 and 128 characters for one word, and 260
// or 261 characters for a name joined from several words.
std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// Gives "level -pal p" followed by "-r 0,1" through "-r 24,1": 25 ranges, each valid alone, so
// only their count can cause the refusal.
std::string TooManyRanges() {
    std::string line = "level -pal p";
    for (int i = 0; i < 25; ++i) line += " -r " + std::to_string(i) + ",1";
    return line;
}

// Function-local static, built on the first call. Every row runs against the same global gOptions,
// so each check looks only at fields its own line decides.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Level file, palette and the derived names.
        {"level and pcx palette", "level -pal pal.pcx", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // A level word without an extension gains ".$$M" as the input path, and its stem with
             // ".lvc" becomes the output path.
             EXPECT_EQ(o.inputPath, "level.$$M");
             EXPECT_EQ(o.outputPath, "level.lvc");
             EXPECT_EQ(o.paletteName, "pal.pcx");
             // The kind comes from the extension: ".pcx" here, and ".bmp" and ".lbm" in the next
             // rows regardless of case.
             EXPECT_EQ(o.paletteKind, kPalettePcx);
             EXPECT_TRUE(o.paletteGiven);
             EXPECT_TRUE(o.validArguments);
         }},
        {"palette without extension gets .lmp", "level.$$M -pal pal", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // An input that already has an extension keeps it. A palette without one gets ".lmp"
             // and is read as raw.
             EXPECT_EQ(o.inputPath, "level.$$M");
             EXPECT_EQ(o.paletteName, "pal.lmp");
             EXPECT_EQ(o.paletteKind, kPaletteRaw);
         }},
        {"palette kinds ignore case", "level -pal P.Bmp", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.paletteKind, kPaletteBmp); }},
        {"lbm palette", "level -pal p.LBM", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.paletteKind, kPaletteLbm); }},
        {"palette name joins the following words", "-pal pal.pcx level", kUsage, kExitUsage, "Usage",
         [](const CompilerOptions& o) {
             // "-pal" joins every following word without blanks until the next option: "pal.pcx" +
             // "level" gives "pal.pcxlevel". Its extension is not a known one, so the kind is raw,
             // and no level word is left, hence the usage result.
             EXPECT_EQ(o.paletteName, "pal.pcxlevel");
             EXPECT_EQ(o.paletteKind, kPaletteRaw);
             EXPECT_EQ(o.inputPath, "");
             EXPECT_FALSE(o.validArguments);
         }},
        {"joined value taken even when it begins with -; next option handed back",
         "-pal -x.pcx more level -quiet", kUsage, kExitUsage, "",
         [](const CompilerOptions& o) {
             // The joined name takes "-x.pcx" even with its leading dash, then "more" and "level".
             // "-quiet" is still parsed afterwards, but no level word remains, so the result is
             // usage.
             EXPECT_EQ(o.paletteName, "-x.pcxmorelevel");
             EXPECT_TRUE(o.quiet);
         }},
        {"only the first palette counts", "level -pal a.pcx -pal b.bmp", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // The second "-pal b.bmp" changes neither the name nor the kind.
             EXPECT_EQ(o.paletteName, "a.pcx");
             EXPECT_EQ(o.paletteKind, kPalettePcx);
         }},
        {"empty command line", "", kUsage, kExitUsage, "Usage: MAPFILE", nullptr},
        {"no palette", "level", kUsage, kExitUsage, "Usage: MAPFILE",
         [](const CompilerOptions& o) { EXPECT_EQ(o.inputPath, "level.$$M"); }},
        {"no level file", "-pal p.pcx", kUsage, kExitUsage, "", nullptr},
        {"the last level file wins", "a -pal p -quiet b", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "a" and "b" are both level words; the later one sets both the input and the output
             // path.
             EXPECT_EQ(o.inputPath, "b.$$M");
             EXPECT_EQ(o.outputPath, "b.lvc");
         }},
        {"-b is an ignored flag; its number becomes the level and is replaced", "-b 3 level -pal p.raw",
         kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "-b" takes no value, so "3" is read as a level word and then replaced by "level".
             // The b field is expected to hold 2.
             EXPECT_EQ(o.inputPath, "level.$$M");
             EXPECT_EQ(o.b, 2);
         }},
        {"level path keeps an extension after the last folder", "maps/x.old -pal p", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // ".old" follows the last folder, so it is kept on the input path and replaced by
             // ".lvc" on the output path.
             EXPECT_EQ(o.inputPath, "maps/x.old");
             EXPECT_EQ(o.outputPath, "maps/x.lvc");
         }},
        {"a dot in a folder name is no extension", "maps.old/x -pal p", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // The dot in "maps.old" is inside a folder name, so "x" still gains ".$$M".
             EXPECT_EQ(o.inputPath, "maps.old/x.$$M");
             EXPECT_EQ(o.outputPath, "maps.old/x.lvc");
         }},
        {"backslash separates folders too", "maps.old\\x -pal pals.v\\pal", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // Backslashes become forward slashes in both the level path and the palette name, and
             // the palette then gains ".lmp" like any name without an extension.
             EXPECT_EQ(o.inputPath, "maps.old/x.$$M");
             EXPECT_EQ(o.outputPath, "maps.old/x.lvc");
             EXPECT_EQ(o.paletteName, "pals.v/pal.lmp");
         }},
        {"a leading dot is no extension", ".level -pal p", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // A dot at the start of the file name does not count as an extension: ".level" gains
             // ".$$M" in full.
             EXPECT_EQ(o.inputPath, ".level.$$M");
             EXPECT_EQ(o.outputPath, ".level.lvc");
         }},

        // Separators, quoted words and comments.
        {"tabs and line ends separate words", "level\t-pal\r\np", kCompile, 0, "", nullptr},
        {"a quoted word may hold blanks", "\"my level\" -pal \"my pal.pcx\"", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // The quote marks are removed and the blanks inside them are kept, in the derived
             // output name too.
             EXPECT_EQ(o.inputPath, "my level.$$M");
             EXPECT_EQ(o.outputPath, "my level.lvc");
             EXPECT_EQ(o.paletteName, "my pal.pcx");
         }},
        {"a comment runs to the end of the line", "level -pal p // -quiet -nofill\n-mono", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "//" drops "-quiet -nofill" up to the line end, and "-mono" on the next line is
             // parsed again.
             EXPECT_FALSE(o.quiet);
             EXPECT_FALSE(o.noFill);
             EXPECT_TRUE(o.mono);
         }},
        {"option names ignore case", "-VERBOSE -Quiet LEVEL -PAL p", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // Option names match in any case, while the level word keeps its own case in the
             // path.
             EXPECT_TRUE(o.verbose);
             EXPECT_TRUE(o.quiet);
             EXPECT_EQ(o.inputPath, "LEVEL.$$M");
         }},
        {"-verbose echoes the command line", "-verbose level -pal p.raw", kCompile, 0,
         "(LVC6)\n\n-verbose level -pal p.raw\n", nullptr},
        {"a word of 127 characters is accepted", Repeat('a', 127) + " -pal p", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.inputPath, Repeat('a', 127) + ".$$M"); }},
        {"a word of 128 characters is a critical error", Repeat('a', 128) + " -pal p", kEnd,
         kExitCriticalError, "------ CRITICAL ERROR ------\n \nE712", nullptr, true},
        {"an unclosed quote is a critical error", "level -pal \"p", kEnd, kExitCriticalError, " \nE711",
         nullptr, true},

        // Defaults.
        {"defaults", "level -pal p", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // Only the level and the palette are given, so every other field shows its start-up
             // value. soft starts out on.
             EXPECT_FALSE(o.verbose);
             EXPECT_FALSE(o.quiet);
             EXPECT_TRUE(o.soft);
             EXPECT_EQ(o.colorModel, kColorModelRgb);
             EXPECT_EQ(o.lightColorModel, kColorModelNone);
             EXPECT_EQ(o.shadeColorModel, kColorModelNone);
             EXPECT_EQ(o.threads, 1);
             EXPECT_EQ(o.subdivide, 240);
             EXPECT_EQ(o.level, 2);
             EXPECT_EQ(o.jitter, 8);
             EXPECT_EQ(o.d, 1);
             EXPECT_FLOAT_EQ(o.f1, 1.0f);
             EXPECT_FLOAT_EQ(o.f2, 1.0f);
             EXPECT_FLOAT_EQ(o.f3, 1.0f);
             EXPECT_FLOAT_EQ(o.dist, 1.0f);
             EXPECT_FLOAT_EQ(o.eps, 0.05f);
             EXPECT_FLOAT_EQ(o.az, 325.0f);
             EXPECT_FLOAT_EQ(o.el, 60.0f);
             EXPECT_FLOAT_EQ(o.bound, 56000.0f);
             EXPECT_FLOAT_EQ(o.lmAmbient, 50.0f);
             EXPECT_FLOAT_EQ(o.gamma, 1.5f);
             EXPECT_FLOAT_EQ(o.zoomLevel, 1.0f);
             EXPECT_FLOAT_EQ(o.fat[0], 64.0f);
             EXPECT_FLOAT_EQ(o.fat[1], 48.0f);
             EXPECT_FLOAT_EQ(o.fat[2], 8.0f);
             EXPECT_FLOAT_EQ(o.narrow[0], 32.0f);
             EXPECT_FLOAT_EQ(o.narrow[1], 32.0f);
             EXPECT_FLOAT_EQ(o.narrow[2], 0.0f);
             EXPECT_EQ(o.setHulls[0], 0);
             EXPECT_EQ(o.setHulls[1], 1);
             EXPECT_EQ(o.setHulls[2], 2);
             // There are four fog slots; none is marked used until a "-fogN" option fills it.
             for (int i = 0; i < 4; ++i) EXPECT_FALSE(o.fogUsed[i]);
             EXPECT_TRUE(o.colorRanges.empty());
             // The stored list stays empty, but EffectiveColorRanges stands in one range from 0
             // with count 256, covering the whole palette.
             ASSERT_EQ(EffectiveColorRanges(o).size(), 1u);
             EXPECT_EQ(EffectiveColorRanges(o)[0].start, 0);
             EXPECT_EQ(EffectiveColorRanges(o)[0].count, 256);
             EXPECT_TRUE(o.colormapName.empty());
             EXPECT_TRUE(o.mixtabName.empty());
             // No "-outpal" was given, so the flag that records it is still clear.
             EXPECT_FALSE(o.outPalGiven);
         }},

        // Flags.
        {"every flag",
         "level -pal p -b -v -l -g -verbose -quiet -entsonly -texsonly -preview -hiprec -notables -noportals "
         "-mono -draw -notjunc -nofill -noclip -soft -fast -log -ml -npal -nmixtab -ncolormap -nh -solidsky "
         "-nodetail -forcedetail -nod3dlmaps -keepportal -autozoom -litmapsonly -close",
         kCompile, 0, "",
         [](const CompilerOptions& o) {
             // Each named flag is on after the line above. soft is listed even though it starts
             // out on, and -b, -v, -l and -g are accepted as flags without a value.
             for (bool flag :
                  {o.verbose,    o.quiet,      o.entsOnly, o.texsOnly,    o.preview,  o.hiPrec,
                   o.noTables,   o.noPortals,  o.mono,     o.draw,        o.noTJunc,  o.noFill,
                   o.noClip,     o.soft,       o.fast,     o.log,         o.ml,       o.nPal,
                   o.nMixtab,    o.nColormap,  o.nh,       o.solidSky,    o.noDetail, o.forceDetail,
                   o.noD3dLmaps, o.keepPortal, o.autoZoom, o.litmapsOnly, o.close})
                 EXPECT_TRUE(flag);
             // "-lightsonly" was not given, so it stays off even with "-entsonly" on.
             EXPECT_FALSE(o.lightsOnly);
         }},
        {"-lightsonly clears -entsonly", "-entsonly level -pal p -lightsonly", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "-lightsonly" comes after "-entsonly" and turns it off.
             EXPECT_TRUE(o.lightsOnly);
             EXPECT_FALSE(o.entsOnly);
         }},
        {"colour model flags", "level -pal p -hsl", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.colorModel, kColorModelHsl); }},
        {"-hsv", "level -pal p -hsv -rgb -hsv", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.colorModel, kColorModelHsv); }},
        {"quoted light and shade models", "level -pal p \"-light hsv\" \"-SHADE HSL\"", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // Inside one quoted word, "-light" and "-shade" take their model name, in any case.
             EXPECT_EQ(o.lightColorModel, kColorModelHsv);
             EXPECT_EQ(o.shadeColorModel, kColorModelHsl);
         }},
        {"quoted light rgb", "level -pal p \"-light rgb\" \"-shade rgb\"", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "rgb" in a quoted word sets the light and shade models, which start out as none.
             EXPECT_EQ(o.lightColorModel, kColorModelRgb);
             EXPECT_EQ(o.shadeColorModel, kColorModelRgb);
         }},
        {"-light rgb unquoted is the unknown option -light", "level -pal p -light rgb", kUsage, kExitUsage,
         "Usage", [](const CompilerOptions& o) { EXPECT_EQ(o.lightColorModel, kColorModelNone); }},
        {"an unknown option stops the parsing", "level -pal p -bogus -quiet", kUsage, kExitUsage, "",
         [](const CompilerOptions& o) {
             // Parsing stops at "-bogus", so the "-quiet" after it is never applied and the
             // arguments are marked invalid.
             EXPECT_FALSE(o.quiet);
             EXPECT_FALSE(o.validArguments);
         }},
        {"a lone dash is an unknown option", "level -pal p -", kUsage, kExitUsage, "", nullptr},
        {"an unknown option before the palette", "level -x -pal p", kUsage, kExitUsage, "",
         [](const CompilerOptions& o) { EXPECT_FALSE(o.paletteGiven); }},

        // Numbers.
        {"integers, shorts and floats",
         "level -pal p -subdivide 120 -level 3 -jitter 4 -d 7 -f1 0.5 -f2 2 -f3 3.25 -dist 9 -eps 0.01 -az "
         "90 "
         "-el 45.5 -bound 30000 -lmambient 20 -gamma 2.2 -zoomlevel 4",
         kCompile, 0, "",
         [](const CompilerOptions& o) {
             // Each option takes the next word; "-f2 2" and "-az 90" show that whole numbers are
             // accepted for float fields.
             EXPECT_EQ(o.subdivide, 120);
             EXPECT_EQ(o.level, 3);
             EXPECT_EQ(o.jitter, 4);
             EXPECT_EQ(o.d, 7);
             EXPECT_FLOAT_EQ(o.f1, 0.5f);
             EXPECT_FLOAT_EQ(o.f2, 2.0f);
             EXPECT_FLOAT_EQ(o.f3, 3.25f);
             EXPECT_FLOAT_EQ(o.dist, 9.0f);
             EXPECT_FLOAT_EQ(o.eps, 0.01f);
             EXPECT_FLOAT_EQ(o.az, 90.0f);
             EXPECT_FLOAT_EQ(o.el, 45.5f);
             EXPECT_FLOAT_EQ(o.bound, 30000.0f);
             EXPECT_FLOAT_EQ(o.lmAmbient, 20.0f);
             EXPECT_FLOAT_EQ(o.gamma, 2.2f);
             EXPECT_FLOAT_EQ(o.zoomLevel, 4.0f);
         }},
        {"negative values and words that are no number", "level -pal p -az -30 -subdivide abc -gamma 1.5x",
         kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "-30" is taken as a value despite its dash, "abc" reads as 0, and "1.5x" reads its
             // leading number, 1.5. None of these fails the parse.
             EXPECT_FLOAT_EQ(o.az, -30.0f);
             EXPECT_EQ(o.subdivide, 0);
             EXPECT_FLOAT_EQ(o.gamma, 1.5f);
         }},
        {"a short keeps 16 bits", "level -pal p -d 65537", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.d, 1); }},
        {"-threads 4 gives 4", "level -pal p -threads 4", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.threads, 4); }},
        {"-threads 1000 gives the most", "level -pal p -threads 1000", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.threads, kMaxWorkerThreads); }},
        {"-threads 0 gives 1", "level -pal p -threads 0", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.threads, 1); }},
        {"-threads -3 gives 1", "level -pal p -threads -3", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.threads, 1); }},
        {"triples",
         "level -pal p -fat 1 2 3 -narrow 4 5 6 -sunrgb 10 20 30 -ambrgb 1.5 2.5 3.5 -fog2 1 2 3 -fog4 -1 0 "
         "255 "
         "-sethulls 2 1 0",
         kCompile, 0, "",
         [](const CompilerOptions& o) {
             // Each triple takes three words. "-fog2" fills slot 1 and "-fog4" fills slot 3, so
             // the slot is the number minus one, and only those two are marked used.
             EXPECT_FLOAT_EQ(o.fat[2], 3.0f);
             EXPECT_FLOAT_EQ(o.narrow[0], 4.0f);
             EXPECT_FLOAT_EQ(o.sunRgb[1], 20.0f);
             EXPECT_FLOAT_EQ(o.ambRgb[2], 3.5f);
             EXPECT_FALSE(o.fogUsed[0]);
             EXPECT_TRUE(o.fogUsed[1]);
             EXPECT_FALSE(o.fogUsed[2]);
             EXPECT_TRUE(o.fogUsed[3]);
             EXPECT_EQ(o.fog[1][0], 1);
             EXPECT_EQ(o.fog[1][2], 3);
             // Fog values keep their sign and size: -1 and 255 are stored as given.
             EXPECT_EQ(o.fog[3][0], -1);
             EXPECT_EQ(o.fog[3][2], 255);
             // "-sethulls 2 1 0" reverses the default order 0, 1, 2.
             EXPECT_EQ(o.setHulls[0], 2);
             EXPECT_EQ(o.setHulls[2], 0);
         }},
        {"missing value", "level -pal p -gamma", kEnd, kExitCriticalError,
         "\n------ CRITICAL ERROR ------\nMissing command-line parameter for -gamma\n", nullptr, true},
        {"missing value of a triple", "level -pal p -fat 1 2", kEnd, kExitCriticalError,
         "Missing command-line parameter for -fat\n", nullptr, true},
        {"missing file name", "level -pal", kEnd, kExitCriticalError,
         "Missing command-line parameter for -pal\n", nullptr, true},
        {"a commented-out value is missing", "level -pal p -level // 3", kEnd, kExitCriticalError,
         "Missing command-line parameter for -level\n", nullptr, true},

        // Colour ranges.
        {"range 200,56 is accepted", "level -pal p -r 200,56 -r 0,256", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // 200 + 56 = 256 reaches the end of the palette and is accepted, as is 0,256. The
             // next rows refuse 200,57, 250,10, a start of 256 and a start of -1.
             ASSERT_EQ(o.colorRanges.size(), 2u);
             EXPECT_EQ(o.colorRanges[0].start, 200);
             EXPECT_EQ(o.colorRanges[0].count, 56);
             EXPECT_EQ(o.colorRanges[1].count, 256);
             // Once ranges are given, the effective list is exactly those ranges, with no
             // full-palette range added.
             EXPECT_EQ(EffectiveColorRanges(o).size(), 2u);
         }},
        {"range words are joined", "level -pal p -r 1, 2", kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "1," and "2" are joined into "1,2" before they are read, like a palette name.
             ASSERT_EQ(o.colorRanges.size(), 1u);
             EXPECT_EQ(o.colorRanges[0].start, 1);
             EXPECT_EQ(o.colorRanges[0].count, 2);
         }},
        {"range 200,57 is refused", "level -pal p -r 200,57", kEnd, kExitRefused,
         "Invalid option :  -r 200,57\n", nullptr, true},
        {"range starting at 256 is refused", "level -pal p -r 256,0", kEnd, kExitRefused,
         "Invalid option :  -r 256,0\n", nullptr, true},
        {"range 250,10 is refused", "level -pal p -r 250,10", kEnd, kExitRefused,
         "Invalid option :  -r 250,10\n", nullptr, true},
        {"a negative start is refused", "level -pal p -r -1,5", kEnd, kExitRefused,
         "Invalid option :  -r -1,5\n", nullptr, true},
        {"a range needs two numbers", "level -pal p -r 5", kEnd, kExitRefused, "Invalid option :  -r 5\n",
         nullptr, true},
        {"25 ranges are too many", TooManyRanges(), kEnd, kExitRefused, "\tToo many ranges. Maximum is 24\n",
         nullptr, true},

        // Table file names.
        {"colormap and mixmap names", "level -pal p -colormap cm -mixtab mix.dat -outpal a -outpal b",
         kCompile, 0, "",
         [](const CompilerOptions& o) {
             // "-colormap" adds ".lmp" to a bare name, while "-mixtab" keeps the extension it is
             // given. A second "-outpal" does not refuse the line, the first name stays, and no
             // extension is added to it.
             EXPECT_EQ(o.colormapName, "cm.lmp");
             EXPECT_EQ(o.mixtabName, "mix.dat");
             EXPECT_EQ(o.outPalName, "a");
             EXPECT_TRUE(o.outPalGiven);
         }},
        {"a second colormap is refused", "level -pal p -colormap a -colormap b", kEnd, kExitRefused,
         "Name redefinition :  a.lmp\n", nullptr, true},
        {"a second mixmap is refused", "level -pal p -mixtab m.x -mixtab n", kEnd, kExitRefused,
         "Name redefinition :  m.x\n", nullptr, true},
        {"a palette name of 260 characters is accepted",
         "level -pal " + Repeat('a', 100) + " " + Repeat('b', 100) + " " + Repeat('c', 56) + ".pcx", kCompile,
         0, "", [](const CompilerOptions& o) { EXPECT_EQ(o.paletteName.size(), 260u); }},
        {"a palette name of 261 characters is refused, logged twice",
         "level -pal " + Repeat('a', 100) + " " + Repeat('b', 100) + " " + Repeat('c', 57) + ".pcx", kEnd,
         kExitRefused,
         "Too long name :  " + Repeat('a', 100) + Repeat('b', 100) + Repeat('c', 57) +
             ".pcx\nToo long name :  ",
         nullptr, true},
        {"a name that would pass 260 characters with .lmp is refused",
         "level -colormap " + Repeat('a', 100) + " " + Repeat('b', 100) + " " + Repeat('c', 57) + " -pal p",
         kEnd, kExitRefused, "Too long name :  ", nullptr, true},
        {"a name of 256 characters still takes .lmp",
         "level -mixtab " + Repeat('a', 100) + " " + Repeat('b', 100) + " " + Repeat('c', 56) + " -pal p",
         kCompile, 0, "", [](const CompilerOptions& o) { EXPECT_EQ(o.mixtabName.size(), 260u); }},

        // A level file that the compile would delete.
        {"a level file named like the output is refused", "level.lvc -pal p", kEnd, kExitRefused,
         "Level file level.lvc is the compiled level", nullptr, true},
        {"a level file named like the portal file is refused", "maps/level.$$p -pal p", kEnd, kExitRefused,
         "Level file maps/level.$$p is the compiled level or an interim file", nullptr, true},
        {"interim names are compared ignoring case", "LEVEL.$$V -pal p", kEnd, kExitRefused, "LEVEL.$$V",
         nullptr, true},
        {"the third interim file", "level.$$e -pal p", kEnd, kExitRefused, "level.$$e", nullptr, true},
        {"other extensions are fine", "level.lvx -pal p", kCompile, 0, "",
         [](const CompilerOptions& o) { EXPECT_EQ(o.outputPath, "level.lvc"); }},
    };
    // Returned by reference to the static, so the table is built only once per test run.
    return cases;
}

// Each row is checked on its own: a fresh log capture, one start-up, and then every expectation
// the row declares.
TEST(CommandLine, TableOfCommandLines) {
    for (const Case& c : Cases()) {
        // Tags any failure with the row name and its command line, since all rows share one test.
        SCOPED_TRACE(std::string(c.name) + ": [" + c.line + "]");
        LogCapture capture;
        StartupResult result = StartCompilerSession(c.line);
        // Start-up only reports the usage action. The text is logged here so that rows can look
        // for "Usage" in the captured log.
        if (result.action == StartupAction::kShowUsage) LogUsage();
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.exitCode, c.exit_code);
        std::string log = capture.text();
        // rfind with position 0 tests only for a prefix: every start-up, failed ones included,
        // must begin with the banner line.
        EXPECT_EQ(log.rfind("LVX to LVC Compiler V5.24 (LVC6)\n", 0), 0u) << log;
        if (!c.log.empty()) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
        if (c.errors_expected) {
            EXPECT_FALSE(capture.errors().empty());
        } else {
            EXPECT_EQ(capture.errors(), "");
        }
        // validArguments must be true for exactly the rows that reach compiling, and false for
        // both usage and end.
        EXPECT_EQ(gOptions.validArguments, c.action == kCompile);
        // The check reads the global options that this row's start-up just filled.
        if (c.check) c.check(gOptions);
    }
}

// ParseCommandLine alone returns the refusal, and the exact error text shows the message logged
// twice.
TEST(CommandLine, TooLongNameIsLoggedTwice) {
    LogCapture capture;
    // 127 + 127 + 7 = 261 characters, one more than the 260 allowed, built from words that each
    // stay under the 128-character word limit.
    std::string name = Repeat('n', 127) + Repeat('m', 127) + Repeat('o', 7);
    EXPECT_EQ(
        ParseCommandLine("level -pal " + Repeat('n', 127) + " " + Repeat('m', 127) + " " + Repeat('o', 7)),
        ParseOutcome::kRefused);
    std::string line = "Too long name :  " + name + "\n";
    EXPECT_EQ(capture.errors(), line + line);
}

// Without start-up around it, a successful parse logs nothing at all, not even the banner.
TEST(CommandLine, ParseAloneLogsNothingOnSuccess) {
    LogCapture capture;
    EXPECT_EQ(ParseCommandLine("level -pal p"), ParseOutcome::kValid);
    EXPECT_EQ(capture.text(), "");
}

// JoinCommandLine separates words with one blank and quotes each word that is empty or holds a
// blank or a tab. Other words go in bare.
TEST(CommandLine, JoinQuotesWordsWithBlanks) {
    EXPECT_EQ(JoinCommandLine({}), "");
    EXPECT_EQ(JoinCommandLine({"level", "-pal", "p.pcx"}), "level -pal p.pcx");
    EXPECT_EQ(JoinCommandLine({"my level", "-light rgb", "", "x\ty"}),
              "\"my level\" \"-light rgb\" \"\" \"x\ty\"");

    // Round trip: the joined line parses back into the same words, so "-light rgb" stays one
    // quoted option.
    LogCapture capture;
    EXPECT_EQ(ParseCommandLine(JoinCommandLine({"my level", "-pal", "p", "-light rgb"})),
              ParseOutcome::kValid);
    // The quoted level word keeps its blank and gains ".$$M".
    EXPECT_EQ(gOptions.inputPath, "my level.$$M");
    EXPECT_EQ(gOptions.lightColorModel, kColorModelRgb);
}

}  // namespace
