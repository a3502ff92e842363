/*
 * Builds the level compiler's and the engine runner's command lines as single strings. Switches
 * come from the build settings in a fixed order, then the sun, ambient and fog colours that are
 * set, written as percentages. File names go through QuoteArgument, while the program path is
 * always put in double quotes.
 */
#include "editor/document/build/build_command_line.h"

#include <cmath>
#include <cstdio>

#include "editor/document/settings/settings_sections.h"
#include "platform/os/command_line.h"

namespace {

// Degrees truncated toward zero; a value no int holds counts as 0.
int TruncateDegrees(float degrees) {
    // Non-finite values and magnitudes of two billion or more give 0, because converting them to
    // int would be undefined; -45.9 gives -45.
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 2.0e9f) return 0;
    return static_cast<int>(degrees);
}

// " r g b" of a packed colour, as percentages.
std::string PercentChannels(uint32_t color) {
    char text[48];
    // The low byte is red: 0x0000FF80 gives "50 100 0".
    std::snprintf(text, sizeof text, "%d %d %d", ColorPercent(int(color & 0xFF)),
                  ColorPercent(int((color >> 8) & 0xFF)), ColorPercent(int((color >> 16) & 0xFF)));
    return text;
}

void AppendOptionText(std::string& line, const char* options) {
    if (!options || !*options) return;
    line += ' ';
    line += options;
    line += ' ';
}

}  // namespace

int ColorPercent(int channel) {
    return static_cast<int>(static_cast<float>(channel) * 0.39215687f);
}

std::string CompilerArguments(const CBuildPrefs& prefs, const LevelBuildValues& level) {
    std::string line;
    if (prefs.preview) line += "-preview ";
    line += plat::QuoteArgument(level.levelName + kExportExtension) + ' ';
    AppendOptionText(line, prefs.compilerOptions);
    if (!level.paletteFile.empty()) line += "-pal " + plat::QuoteArgument(level.paletteFile) + ' ';
    AppendOptionText(line, prefs.buildOptions);

    if (prefs.buildEntityMap) line += "-notables ";
    if (prefs.buildTestMap) line += "-noportals ";
    // Updating either entities or lights gives -entsonly; updating lights also adds -lightsonly.
    if (prefs.updateEntities || prefs.updateLights) line += "-entsonly ";
    if (prefs.updateTextures) line += "-texsonly ";
    if (prefs.updateLights) line += "-lightsonly ";
    if (prefs.quiet) line += "-quiet ";
    if (prefs.highPrecision) line += "-hiprec ";
    if (prefs.monochrome) line += "-mono ";

    char part[64];
    if (level.sunColor) {
        std::snprintf(part, sizeof part, "-az %d -el %d -sunrgb ", TruncateDegrees(level.sunAzimuth),
                      TruncateDegrees(level.sunElevation));
        line += part + PercentChannels(level.sunColor) + ' ';
    }
    if (level.ambientColor) line += "-ambrgb " + PercentChannels(level.ambientColor) + ' ';
    for (int fog = 0; fog < 4; ++fog) {
        if (!level.fogColors[fog]) continue;
        // Fog switches are numbered 1 to 4, and colours that are 0 are skipped; with only
        // fogColors[2] set, the line gains " -fog3 r g b ".
        std::snprintf(part, sizeof part, " -fog%d ", fog + 1);
        line += part + PercentChannels(level.fogColors[fog]) + ' ';
    }
    return line;
}

std::string CompilerCommandLine(const std::string& program, const CBuildPrefs& prefs,
                                const LevelBuildValues& level) {
    return "\"" + program + "\" " + CompilerArguments(prefs, level);
}

std::string EngineRunnerCommandLine(const std::string& program, const std::string& target, int nexus,
                                    const char* engineOptions) {
    std::string line = "\"" + program + "\" " + plat::QuoteArgument(target);
    // A nexus of 0 leaves out the -nx switch entirely.
    if (nexus != 0) line += " -nx " + std::to_string(nexus);
    if (engineOptions && *engineOptions) {
        line += ' ';
        line += engineOptions;
    }
    return line;
}
