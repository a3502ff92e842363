/*
 * Runs the colour-table stage by reading or generating each table in a fixed order: palette,
 * colormap, mix map, conversion map, then fog maps. It writes them as lump 0 of the compiled level
 * and then, optionally, the colour log. Readers and writers report failure by recording a colour
 * error and returning false; this file turns that into a printed message and a thrown
 * CriticalErrorException. Each finished step logs " ok" and advances the shared progress counter,
 * whose total StepCount sets beforehand.
 */
#include "compiler/core/colour/color_table_stage.h"

#include "compiler/core/colour/color_error.h"
#include "compiler/core/colour/color_log.h"
#include "compiler/core/colour/color_maps.h"
#include "compiler/core/colour/color_spaces.h"
#include "compiler/core/colour/colormap_builders.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/run_output.h"
#include "compiler/core/colour/palette_files.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/stage_bodies.h"

namespace {

const char* PaletteMessage(int32_t kind) {
    switch (kind) {
        case kPalettePcx:
            return "Reading PCX palette ...";
        case kPaletteBmp:
            return "Reading BMP palette ...";
        case kPaletteLbm:
            return "Reading LBM palette ...";
        default:
            return "Loading raw palette ...";
    }
}

void Ok() {
    LogPrintf(" ok\n");
    // Each call is one progress step, so the number of Ok calls must match StepCount.
    ProgressCount.fetch_add(1);
}

int32_t ModeOr(int32_t mode, int32_t fallback) {
    // A per-half colour model left unset falls back to the general one.
    return mode == kColorModelNone ? fallback : mode;
}

// The work items shown by the progress bar: palette, colormap, mix map,
// conversion map, the used fog maps, the lump.
int32_t StepCount() {
    // The five are palette, colormap, mix map, conversion map and the lump. Writing the log calls
    // no Ok and is not counted.
    int32_t steps = 5;
    for (bool used : gOptions.fogUsed) steps += used ? 1 : 0;
    return steps;
}

bool BuildColormap(ColorTables* tables, const HsxTable& hsl, const HsxTable& hsv, int32_t lightMode,
                   int32_t shadeMode) {
    // A named colormap file replaces generation entirely, so the light and shade models play no
    // part on this path.
    if (!gOptions.colormapName.empty()) {
        LogPrintf("Loading colormap ...");
        return ReadColormapFile(gOptions.colormapName, &tables->colormap);
    }
    LogPrintf("Generating shademap ...");
    const std::vector<ColorRange> ranges = EffectiveColorRanges();
    const ColorWeights weights = WeightsFromOptions();
    tables->colormap.assign(kColormapBytes, 0);
    // The ml option overrides the light model and picks light colours by range; the shade half has
    // no such override.
    if (gOptions.ml)
        BuildLightHalfByRange(&tables->colormap, tables->palette, ranges);
    else if (lightMode == kColorModelHsl)
        BuildLightHalfHsx(&tables->colormap, hsl, ranges, weights);
    else if (lightMode == kColorModelHsv)
        BuildLightHalfHsx(&tables->colormap, hsv, ranges, weights);
    else
        BuildLightHalfRgb(&tables->colormap, tables->palette, ranges, weights);
    if (shadeMode == kColorModelHsl)
        BuildShadeHalfHsx(&tables->colormap, hsl, ranges, weights);
    else if (shadeMode == kColorModelHsv)
        BuildShadeHalfHsx(&tables->colormap, hsv, ranges, weights);
    else
        BuildShadeHalfRgb(&tables->colormap, tables->palette, ranges, weights);
    // Generation cannot fail, so only the file path can return false.
    return true;
}

[[noreturn]] void FailWithColorError() {
    PrintColorError();
    // The recorded text becomes the exception's message, so the error is both logged and carried
    // to the caller.
    throw CriticalErrorException(ColorErrorText(), kColorStageExitCode);
}

}  // namespace

bool BuildColorTables(ColorTables* tables, HsxTable* hsl, HsxTable* hsv) {
    const int32_t lightMode = ModeOr(gOptions.lightColorModel, gOptions.colorModel);
    const int32_t shadeMode = ModeOr(gOptions.shadeColorModel, gOptions.colorModel);

    LogPrintf("\n");
    LogPrintf("%s", PaletteMessage(gOptions.paletteKind));
    if (!ReadPalette(static_cast<PaletteKind>(gOptions.paletteKind), gOptions.paletteName, &tables->palette))
        return false;
    Ok();

    hsl->fill(0);
    hsv->fill(0);
    // Each colour space is computed only when a model needs it or the log prints it; an unneeded
    // table stays all zeros.
    if (gOptions.log || lightMode == kColorModelHsv || shadeMode == kColorModelHsv)
        BuildHsvTable(tables->palette, hsv);
    if (gOptions.log || lightMode == kColorModelHsl || shadeMode == kColorModelHsl)
        BuildHslTable(tables->palette, hsl);

    if (!BuildColormap(tables, *hsl, *hsv, lightMode, shadeMode)) return false;
    Ok();

    if (!gOptions.mixtabName.empty()) {
        LogPrintf("Loading mixmap ...");
        if (!ReadMixtabFile(gOptions.mixtabName, &tables->mixMap)) return false;
    } else {
        LogPrintf("Generating transparency map ...");
        BuildMixMap(&tables->mixMap, tables->palette);
    }
    Ok();

    LogPrintf("Generating conversion map ...");
    BuildConversionMap(&tables->conversionMap, tables->palette);
    Ok();

    tables->fogColors.fill(0);
    for (int slot = 0; slot < kFogSlots; ++slot) {
        // Cleared each time so an unused slot stays empty, and EncodeColorLump then fills it with
        // the shade half.
        tables->fogMaps[slot].clear();
        if (!gOptions.fogUsed[slot]) continue;
        LogPrintf("Generating fogmap %d ...", slot + 1);
        // The option's colour counts double.
        const FogColor fog = DoubledFogColor(gOptions.fog[slot]);
        SetFogColorEntry(tables, slot, fog.r, fog.g, fog.b);
        BuildFogMap(&tables->fogMaps[slot], tables->palette, fog);
        Ok();
    }
    return true;
}

int CompileColorTablesStage() {
    if (gOptions.noTables) return 0;
    // Drops any error left from an earlier run so a stale record cannot be printed.
    ClearColorError();
    ProgressTotal.store(StepCount());
    ProgressCount.store(0);

    ColorTables tables;
    HsxTable hsl{}, hsv{};
    if (!BuildColorTables(&tables, &hsl, &hsv)) FailWithColorError();

    LogPrintf("Writing output file ...");
    // The lump is written before the log, so a failure writing the log fails the stage after the
    // level has already been updated.
    if (!WriteColorLump(CompiledLevelPath(), tables)) FailWithColorError();
    Ok();

    if (gOptions.log) {
        LogPrintf("Writing color.log ...");
        // The name has no directory part, so the log is written to the current working directory.
        if (!WriteColorLog(kColorLogName, hsl, hsv, tables.palette)) FailWithColorError();
        LogPrintf(" ok\n");
    }
    return 0;
}

void RunColorTableStage() {
    // The return value is always 0 and is dropped; failures arrive as the exception.
    CompileColorTablesStage();
}
