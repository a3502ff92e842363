#pragma once
// The compiler's option variables. They are process-wide: the command-line
// parser sets them once, before any stage runs, and the stages read them
// directly (a few stages adjust some of them for a while, such as -quiet during
// the automatic zoom search).
#include <cstdint>
#include <string>
#include <vector>

// Colour models of the colour-table stage.
enum ColorModel : int32_t {
    kColorModelNone = 0,  // -light / -shade not given: use the main model
    kColorModelRgb = 1,
    kColorModelHsl = 2,
    kColorModelHsv = 3,
};

// Palette file kinds, chosen by the palette name's extension.
enum PaletteKind : int32_t {
    kPaletteRaw = 0,
    kPalettePcx = 1,
    kPaletteBmp = 2,
    kPaletteLbm = 3,
};

// A range of palette indices: colour c is in it when start <= c < start + count.
struct ColorRange {
    uint16_t start = 0;
    uint16_t count = 0;
};

inline constexpr int kMaxColorRanges = 24;
// Longest palette, colormap or mixmap name.
inline constexpr size_t kMaxTableFileName = 260;

struct CompilerOptions {
    // Flags. "-b", "-v", "-l" and "-g" are accepted and ignored: they have no
    // variable.
    bool verbose = false;      // -verbose: every warning, not only the first of a kind
    bool quiet = false;        // -quiet: no warnings, fewer progress messages
    bool entsOnly = false;     // -entsonly
    bool texsOnly = false;     // -texsonly
    bool lightsOnly = false;   // -lightsonly (clears -entsonly)
    bool preview = false;      // -preview
    bool hiPrec = false;       // -hiprec
    bool noTables = false;     // -notables
    bool noPortals = false;    // -noportals
    bool mono = false;         // -mono
    bool draw = false;         // -draw (no effect)
    bool noTJunc = false;      // -notjunc
    bool noFill = false;       // -nofill
    bool noClip = false;       // -noclip (no effect)
    bool soft = true;          // -soft: always on from the command line
    bool fast = false;         // -fast
    bool log = false;          // -log
    bool ml = false;           // -ml
    bool nPal = false;         // -npal
    bool nMixtab = false;      // -nmixtab
    bool nColormap = false;    // -ncolormap
    bool nh = false;           // -nh
    bool solidSky = false;     // -solidsky
    bool noDetail = false;     // -nodetail
    bool forceDetail = false;  // -forcedetail
    bool noD3dLmaps = false;   // -nod3dlmaps
    bool keepPortal = false;   // -keepportal
    bool autoZoom = false;     // -autozoom
    bool litmapsOnly = false;  // -litmapsonly
    bool close = false;        // -close

    int32_t colorModel = kColorModelRgb;        // -rgb, -hsl, -hsv
    int32_t lightColorModel = kColorModelNone;  // "-light rgb" ...
    int32_t shadeColorModel = kColorModelNone;  // "-shade rgb" ...

    int32_t threads =
        1;  // -threads: workers of the geometry, visibility and lighting stages (1 .. kMaxWorkerThreads)
    int32_t subdivide = 240;  // -subdivide
    int32_t level = 2;        // -level
    int32_t jitter = 8;       // -jitter
    int16_t d = 1;            // -d (no effect in a compile)
    int16_t b = 2;            // the short "-b" that the ignored flag "-b" always hides

    float f1 = 1.0f, f2 = 1.0f, f3 = 1.0f;  // -f1, -f2, -f3
    float dist = 1.0f;                      // -dist (no effect)
    float eps = 0.05f;                      // -eps
    float az = 325.0f;                      // -az
    float el = 60.0f;                       // -el
    float bound = 56000.0f;                 // -bound
    float lmAmbient = 50.0f;                // -lmambient
    float gamma = 1.5f;                     // -gamma
    float zoomLevel = 1.0f;                 // -zoomlevel

    float fat[3] = {64.0f, 48.0f, 8.0f};     // -fat
    float narrow[3] = {32.0f, 32.0f, 0.0f};  // -narrow
    float sunRgb[3] = {0.0f, 0.0f, 0.0f};    // -sunrgb
    float ambRgb[3] = {0.0f, 0.0f, 0.0f};    // -ambrgb
    int32_t fog[4][3] = {};                  // -fog1 .. -fog4
    bool fogUsed[4] = {};                    // set by the matching -fogN
    int32_t setHulls[3] = {0, 1, 2};         // -sethulls

    // Table files. Empty names mean "not given".
    std::string paletteName;  // -pal (extension ".lmp" added when it has none)
    int32_t paletteKind = kPaletteRaw;
    bool paletteGiven = false;
    std::string colormapName;  // -colormap
    std::string mixtabName;    // -mixtab
    std::string outPalName;    // -outpal (first one only; no effect in a compile)
    bool outPalGiven = false;
    std::vector<ColorRange> colorRanges;  // -r, at most 24; none given means 0,256

    // The level file and the compiled level derived from it.
    std::string inputPath;
    std::string outputPath;

    bool validArguments = false;
};

// Most workers -threads may ask for.
inline constexpr int32_t kMaxWorkerThreads = 64;

// The one set of option variables of the process.
extern CompilerOptions gOptions;

// Puts every option variable back to its default (program start; tests).
void ResetOptions();

// Sets the worker count (-threads) to 1; done just before the command line is
// parsed.
void ResetWorkerCount();

// The colour ranges the colour-table stage walks: the ones given with -r, or
// the single range 0,256 when there were none.
std::vector<ColorRange> EffectiveColorRanges(const CompilerOptions& options = gOptions);
