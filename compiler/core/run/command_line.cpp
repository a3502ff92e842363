/*
 * Turns the command-line text into the process-wide option variables. OptionParser tokenizes the
 * text and walks its words: each word is offered to MatchOption, which tries option names in a
 * fixed order and reads the values the matching option takes. A plain word becomes the level file,
 * from which the compiled level's name is derived, and an unknown word starting with '-' stops the
 * walk. After the walk, Run checks that a level file and a palette were given and that the level
 * file is not one the compile deletes, and only then sets validArguments. JoinCommandLine goes the
 * other way, building the text from separate arguments so that each one reads back as a single
 * word.
 */
#include "compiler/core/run/command_line.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/path_names.h"
#include "compiler/core/common/tokenizer.h"
#include "compiler/core/run/options.h"

const char* const kUsageTexts[2] = {
    "Usage: MAPFILE -pal PALFILE [OPTIONS]\n\nMAPFILE: filename.$$M\nPALFILE: filename.<PCX, RAW, BMP, LBM, "
    "or "
    "LMP>\nOPTIONS:\n-litmapsonly: does not create lightmaps for completely dark faces\n-zoomlevel X: level "
    "is "
    "scaled up X times during calculations\n-autozoom: map compiler tries scaling factor [1..zoomlevel]\n"
    "-nod3dlmaps: uses old 8-bit lightmaps\n-gamma X: adjusts gamma correction, default:1.5\n-keepportal : "
    "keeps "
    ".$$P portal file for inspection\n",
    "-nodetail: converts all detail blocks into regular geometry\n-forcedetail: keeps detail blocks despite "
    "lighting interference\n-nh: LVC5 collision detection\n-solidsky: make all sky textures solid (reduces "
    "portals, breaks flares)\n-bound X: maximum level coordinates +X to -X-lmambient X: adjust high light "
    "gradient "
    "(0) vs. high ambient light (100)\n-jitter X: jitter distance for non-preview smooth shading (1..8), "
    "default:8\n-verbose: display all warnings\n-quiet: minimal output\n-close: close compiler when build is "
    "finished\n-noportals: do not calculate visibility through portals\n",
};

namespace {

// Reads "start,count" as the C library's sscanf("%d,%d") would.
bool ReadRange(const char* text, long& start, long& count) {
    char* end = nullptr;
    // strtol skips leading blanks and takes an optional sign, as %d does; end == text means no
    // digits were read.
    start = std::strtol(text, &end, 10);
    // The comma must follow the first number directly, so "10 ,20" fails while "10, 20" passes
    // because strtol skips the blank before 20.
    if (end == text || *end != ',') return false;
    const char* second = end + 1;
    count = std::strtol(second, &end, 10);
    // Text after the second number is accepted: "10,20x" gives start 10 and count 20, while "10,"
    // fails because the second strtol reads nothing.
    return end != second;
}

// True when the two paths name the same file. Case is ignored: level files
// often live on file systems that ignore it.
bool SameFile(const std::string& a, const std::string& b) {
    // The comparison is byte by byte apart from case, so "e1m1.LVC" matches "e1m1.lvc", but two
    // spellings of one path such as "./e1m1.lvc" and "e1m1.lvc" do not.
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

class OptionParser {
public:
    // The tokenizer gets text_'s buffer including its terminating null (size + 1); text_ is
    // declared before tokenizer_, so it is built first and the pointer stays valid for the
    // parser's life.
    explicit OptionParser(const std::string& text)
        : text_(text), tokenizer_(text_.c_str(), text_.size() + 1) {}

    ParseOutcome Run();

private:
    // Names are matched case-insensitively, so "-PAL" is "-pal". A name holding a blank, such as
    // "-light rgb", matches only when the whole phrase is one token, as a quoted argument is.
    bool Is(const char* name) const { return strcasecmp(tokenizer_.Token(), name) == 0; }

    // The next word, which an option requires.
    const char* Value(const char* name) {
        // Running out of words here is a critical error, so Value never returns without a word.
        if (!tokenizer_.GetToken(true)) CriticalError("Missing command-line parameter for %s\n", name);
        return tokenizer_.Token();
    }

    // An ignored option reads no value, so the word after it is parsed as the next option or as
    // the level file.
    bool Ignored(const char* name) { return Is(name); }
    bool Flag(const char* name, bool& target) {
        if (!Is(name)) return false;
        target = true;
        return true;
    }
    bool Model(const char* name, int32_t& target, int32_t model) {
        if (!Is(name)) return false;
        target = model;
        return true;
    }
    bool Integer(const char* name, int32_t& target) {
        if (!Is(name)) return false;
        target = TextToInt(Value(name));
        return true;
    }
    bool Short(const char* name, int16_t& target) {
        if (!Is(name)) return false;
        // The number is narrowed to 16 bits, so 65537 is stored as 1.
        target = static_cast<int16_t>(TextToInt(Value(name)));
        return true;
    }
    bool Float(const char* name, float& target) {
        if (!Is(name)) return false;
        target = static_cast<float>(TextToFloat(Value(name)));
        return true;
    }
    bool FloatTriple(const char* name, float (&target)[3]) {
        if (!Is(name)) return false;
        // The three values are read in turn, each through Value, so a missing second or third
        // value is the same critical error as a missing first one.
        for (float& value : target) value = static_cast<float>(TextToFloat(Value(name)));
        return true;
    }
    bool IntTriple(const char* name, int32_t (&target)[3]) {
        if (!Is(name)) return false;
        for (int32_t& value : target) value = TextToInt(Value(name));
        return true;
    }
    // A file-name value: the next word (also when it begins with '-'), and
    // the words after it up to the next word that begins with '-', joined
    // without separator.
    bool FileName(const char* name, std::string& joined) {
        if (!Is(name)) return false;
        // The first value is taken even when it starts with '-', because Value does not look at
        // it.
        joined = Value(name);
        while (tokenizer_.GetToken(true)) {
            if (tokenizer_.Token()[0] == '-') {
                // The '-' word is put back so that the main loop reads it as the next option.
                // Blanks between the joined words are lost: unquoted "-pal my pal.pcx" gives
                // "mypal.pcx".
                tokenizer_.UngetToken();
                break;
            }
            joined += tokenizer_.Token();
        }
        return true;
    }

    bool MatchOption();
    bool AddColorRange(const std::string& value);
    bool CheckTableName(std::string& name);
    bool TakePalette(std::string name);
    bool TakeTableName(std::string& held, std::string name);
    void TakeLevelFile(const char* word);
    bool CheckInputIsNotOverwritten();

    std::string text_;
    Tokenizer tokenizer_;
    // Set by MatchOption when a value is refused with a logged message; Run checks it after every
    // match.
    bool refused_ = false;
};

ParseOutcome OptionParser::Run() {
    CompilerOptions& o = gOptions;
    // Cleared first so that every early return leaves the arguments marked invalid.
    o.validArguments = false;
    bool unknown = false;
    while (tokenizer_.GetToken(true)) {
        if (MatchOption()) {
            // A refusal ends parsing at once; the words after it are never read.
            if (refused_) return ParseOutcome::kRefused;
            continue;
        }
        if (tokenizer_.Token()[0] == '-') {
            unknown = true;
            break;
        }
        // Each plain word replaces the level file, so the last one given counts.
        TakeLevelFile(tokenizer_.Token());
    }

    // -lightsonly wins over -entsonly whatever order they were given in.
    if (o.lightsOnly) o.entsOnly = false;
    if (unknown || o.inputPath.empty() || !o.paletteGiven) return ParseOutcome::kInvalid;
    // The overwrite check runs only once the arguments are otherwise complete, so an invalid line
    // shows the usage texts rather than this refusal.
    if (!CheckInputIsNotOverwritten()) return ParseOutcome::kRefused;
    o.validArguments = true;
    return ParseOutcome::kValid;
}

// Tries the options in the order of the option table; the first whose name
// matches the word reads its values.
bool OptionParser::MatchOption() {
    CompilerOptions& o = gOptions;
    std::string value;
    if (Ignored("-b") || Ignored("-v") || Ignored("-l") || Ignored("-g")) return true;
    if (Flag("-verbose", o.verbose) || Flag("-quiet", o.quiet) || Flag("-entsonly", o.entsOnly) ||
        Flag("-texsonly", o.texsOnly) || Flag("-lightsonly", o.lightsOnly) || Flag("-preview", o.preview) ||
        Flag("-hiprec", o.hiPrec) || Flag("-notables", o.noTables) || Flag("-noportals", o.noPortals) ||
        Flag("-mono", o.mono) || Flag("-draw", o.draw) || Flag("-notjunc", o.noTJunc) ||
        Flag("-nofill", o.noFill) || Flag("-noclip", o.noClip) || Flag("-soft", o.soft) ||
        Flag("-fast", o.fast))
        return true;
    // Each model option only writes a constant; when the same target is set twice, the later
    // option wins.
    if (Model("-rgb", o.colorModel, kColorModelRgb) || Model("-hsv", o.colorModel, kColorModelHsv) ||
        Model("-hsl", o.colorModel, kColorModelHsl) ||
        Model("-light rgb", o.lightColorModel, kColorModelRgb) ||
        Model("-light hsv", o.lightColorModel, kColorModelHsv) ||
        Model("-light hsl", o.lightColorModel, kColorModelHsl) ||
        Model("-shade rgb", o.shadeColorModel, kColorModelRgb) ||
        Model("-shade hsv", o.shadeColorModel, kColorModelHsv) ||
        Model("-shade hsl", o.shadeColorModel, kColorModelHsl))
        return true;
    if (Flag("-log", o.log) || Flag("-ml", o.ml) || Flag("-npal", o.nPal) || Flag("-nmixtab", o.nMixtab) ||
        Flag("-ncolormap", o.nColormap))
        return true;
    // -r goes through FileName, so "-r 0, 16" is joined into "0,16" before it is read.
    if (FileName("-r", value)) {
        // refused_ is overwritten on each match, but Run returns as soon as it is true, so no
        // refusal is lost.
        refused_ = !AddColorRange(value);
        return true;
    }
    if (FileName("-outpal", value)) {
        // Only the first -outpal is kept; later ones are read and dropped without a message.
        if (!o.outPalGiven) {
            o.outPalName = value;
            o.outPalGiven = true;
        }
        return true;
    }
    if (FileName("-colormap", value)) {
        // Unlike -outpal, a second -colormap or -mixtab is refused, because TakeTableName refuses
        // a name already held.
        refused_ = !TakeTableName(o.colormapName, value);
        return true;
    }
    if (FileName("-mixtab", value)) {
        refused_ = !TakeTableName(o.mixtabName, value);
        return true;
    }
    if (FileName("-pal", value)) {
        // A second -pal is read but silently kept out, because TakePalette returns true once a
        // palette is held.
        refused_ = !TakePalette(value);
        return true;
    }
    if (Integer("-threads", o.threads)) {
        // 0 and negative counts would leave the stages without a worker; the
        // results do not depend on the count.
        o.threads = std::clamp(o.threads, 1, kMaxWorkerThreads);
        return true;
    }
    if (Integer("-subdivide", o.subdivide) || Integer("-level", o.level) || Float("-f1", o.f1) ||
        Float("-f2", o.f2) || Float("-f3", o.f3) || Float("-dist", o.dist) || Float("-eps", o.eps) ||
        Float("-az", o.az) || Float("-el", o.el) || Float("-bound", o.bound) ||
        Float("-lmambient", o.lmAmbient) || Integer("-jitter", o.jitter) || Short("-d", o.d) ||
        Short("-b", o.b))
        return true;
    if (FloatTriple("-fat", o.fat) || FloatTriple("-narrow", o.narrow) || FloatTriple("-sunrgb", o.sunRgb) ||
        FloatTriple("-ambrgb", o.ambRgb))
        return true;
    static const char* const kFogNames[4] = {"-fog1", "-fog2", "-fog3", "-fog4"};
    for (int i = 0; i < 4; ++i) {
        // The index pairs the name with its slot: "-fog1 1 2 3" fills fog[0] and sets fogUsed[0].
        if (IntTriple(kFogNames[i], o.fog[i])) {
            o.fogUsed[i] = true;
            return true;
        }
    }
    if (IntTriple("-sethulls", o.setHulls)) return true;
    // False from this last group means the word is no known option, and Run then treats it as
    // unknown or as the level file.
    return Flag("-nh", o.nh) || Flag("-solidsky", o.solidSky) || Flag("-nodetail", o.noDetail) ||
           Flag("-forcedetail", o.forceDetail) || Flag("-nod3dlmaps", o.noD3dLmaps) ||
           Flag("-keepportal", o.keepPortal) || Float("-gamma", o.gamma) ||
           Float("-zoomlevel", o.zoomLevel) || Flag("-autozoom", o.autoZoom) ||
           Flag("-litmapsonly", o.litmapsOnly) || Flag("-close", o.close);
}

bool OptionParser::AddColorRange(const std::string& value) {
    CompilerOptions& o = gOptions;
    // The 25th -r is refused; the message states the limit that kMaxColorRanges holds.
    if (o.colorRanges.size() >= static_cast<size_t>(kMaxColorRanges)) {
        LogErrorPrintf("\tToo many ranges. Maximum is 24\n");
        return false;
    }
    long first = 0, second = 0;
    if (ReadRange(value.c_str(), first, second)) {
        // Both numbers are taken as 16-bit unsigned values.
        auto start = static_cast<uint16_t>(first);
        auto count = static_cast<uint16_t>(second);
        // The sum is computed in int after promotion, so it cannot wrap. "250,6" ends at 256 and
        // is accepted, "250,7" is refused, and "0,256" covers the whole palette.
        if (start < 256 && count <= 256 && start + count <= 256) {
            o.colorRanges.push_back(ColorRange{start, count});
            return true;
        }
    }
    // The message shows the value after FileName joined its words.
    LogErrorPrintf("Invalid option :  %s %s\n", "-r", value.c_str());
    return false;
}

// The rules shared by the palette, colormap and mixmap names: not longer than
// 260 characters, ".lmp" added when there is no extension.
bool OptionParser::CheckTableName(std::string& name) {
    // Separators are normalized before the length is measured, so the limit applies to the form
    // that is stored.
    std::string normalized = NormalizeSeparators(name);
    bool has_extension = FindExtension(normalized) != std::string::npos;
    // A 258-character name without an extension counts as 262 and is refused; with an extension,
    // 260 characters still pass.
    size_t final_length = normalized.size() + (has_extension ? 0 : 4);
    if (final_length > kMaxTableFileName) {
        // Logged once for each extension the name is tried with.
        LogErrorPrintf("Too long name :  %s\n", name.c_str());
        LogErrorPrintf("Too long name :  %s\n", name.c_str());
        return false;
    }
    if (!has_extension) normalized += ".lmp";
    // The caller's string receives the normalized, possibly extended name only on success.
    name = std::move(normalized);
    return true;
}

bool OptionParser::TakePalette(std::string name) {
    CompilerOptions& o = gOptions;
    if (o.paletteGiven) return true;  // only the first palette counts
    if (!CheckTableName(name)) return false;
    size_t dot = FindExtension(name);
    if (dot == std::string::npos) {
        LogErrorPrintf("Invalid palette file extention !\n");
        return false;
    }
    const char* extension = name.c_str() + dot;
    // The extension is compared with its dot and without regard to case; ".lmp", ".raw" and any
    // other extension are read as raw, so "pal.LMP" gives kPaletteRaw.
    if (strcasecmp(extension, ".PCX") == 0)
        o.paletteKind = kPalettePcx;
    else if (strcasecmp(extension, ".BMP") == 0)
        o.paletteKind = kPaletteBmp;
    else if (strcasecmp(extension, ".LBM") == 0)
        o.paletteKind = kPaletteLbm;
    else
        o.paletteKind = kPaletteRaw;
    o.paletteName = std::move(name);
    o.paletteGiven = true;
    return true;
}

bool OptionParser::TakeTableName(std::string& held, std::string name) {
    // Any name already held is refused, even when it is the same name again.
    if (!held.empty()) {
        LogErrorPrintf("Name redefinition :  %s\n", held.c_str());
        return false;
    }
    if (!CheckTableName(name)) return false;
    held = std::move(name);
    return true;
}

void OptionParser::TakeLevelFile(const char* word) {
    CompilerOptions& o = gOptions;
    std::string path = NormalizeSeparators(word);
    // Both names come from the same normalized word. For "e1m1" the level file gets the default
    // extension and the compiled level is "e1m1.lvc".
    o.inputPath = path;
    DefaultExtension(o.inputPath, ".$$M");
    o.outputPath = path;
    StripExtension(o.outputPath);
    o.outputPath += ".lvc";
}

// The compile deletes the compiled level and its interim files before it
// reads the level file; a level file named like one of them would be lost.
bool OptionParser::CheckInputIsNotOverwritten() {
    const CompilerOptions& o = gOptions;
    std::string stem = o.outputPath;
    StripExtension(stem);
    // A level file given as "e1m1.LVC" is refused, because its compiled level is "e1m1.lvc" and
    // case is ignored.
    for (const std::string& other : {o.outputPath, stem + ".$$p", stem + ".$$v", stem + ".$$e"}) {
        if (SameFile(o.inputPath, other)) {
            LogErrorPrintf(
                "Level file %s is the compiled level or an interim file of this compile (%s), "
                "which the compile deletes: refused\n",
                o.inputPath.c_str(), other.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

ParseOutcome ParseCommandLine(const std::string& text) {
    // A fresh parser runs for each call, but gOptions is not reset here, so values from an earlier
    // parse stay unless the new text sets them; ResetOptions clears them.
    return OptionParser(text).Run();
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) text += ' ';
        // An empty argument is quoted so that it still reads back as a word.
        bool quote = argument.empty();
        for (char c : argument)
            if (static_cast<unsigned char>(c) < '!') quote = true;
        if (quote) text += '"';
        text += argument;
        if (quote) text += '"';
    }
    return text;
}
