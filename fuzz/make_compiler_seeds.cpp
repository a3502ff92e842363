// Writes the seed corpora of the compiler's fuzz targets with our own writers:
//   fuzz_compiler_seeds <folder>   writes <folder>/<target>/<seed>
// A small generated level goes through the editor's export writer (levelgen) and is compiled by
// the compiler itself, which leaves its portal file and compiled level; the palettes are the
// level palette as a raw file and an LBM made the way the colour tests make it (fuzz_seeds adds a
// PCX and a BMP picture written by the library); the colormap and mix table are the colour
// stage's own. The level writer's export golden files (tests/data/level) are copied beside them
// by hand.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/core/colour/color_maps.h"
#include "compiler/core/colour/colormap_builders.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/lighting/lighting_stage.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"
#include "compiler/core/visibility/vis_stage.h"
#include "tests/compiler/core/color_test_support.h"
#include "tests/compiler/core/lvc_test_level.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/palette.h"
#include "tools/levelgen/procedural_textures.h"
#include "tools/levelgen/texture_wad.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

bool WriteFile(const fs::path& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool Copy(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}

Palette LevelPalette() {
    Palette palette{};
    std::copy(levelgen::LevelPalette().begin(), levelgen::LevelPalette().end(), palette.begin());
    return palette;
}

// Runs a compile stage in the folder; false when it stopped with a critical error.
template <typename Stage>
bool RunStage(Stage stage) {
    return RunCatchingCriticalError([&] { stage(); }) == 0;
}

// The small level, exported, compiled through the geometry, visibility and lighting stages.
bool CompiledLevel(const fs::path& root, const fs::path& work) {
    const fs::path source = root / "level_source_fuzz", portals = root / "portal_file_fuzz",
                   levels = root / "lvc_file_fuzz";
    for (const fs::path& p : {source, portals, levels}) fs::create_directories(p);

    levelgen::LevelParams params;
    params.rooms = 2;
    params.seed = 7;
    params.roomSize = 192;
    params.extraDoorPercent = 0;
    levelgen::BuildFiles files;
    levelgen::BuildFileOptions options;
    options.levelSource = false;
    if (!levelgen::WriteLevelBuildFiles(work.string(), "rooms", params, &files, options)) return false;

    const fs::path previous = fs::current_path();
    fs::current_path(work);
    ResetOptions();
    gOptions.inputPath = "rooms.$$M";
    gOptions.outputPath = "rooms.lvc";
    bool ok = RunStage(CompileGeometryStage) && Copy("rooms.$$p", portals / "two_rooms") &&
              Copy("rooms.lvc", levels / "geometry");
    // The visibility stage removes nothing; the lighting stage writes the pages of the level.
    ok = ok && RunStage(CompileVisibilityStage) && Copy("rooms.lvc", levels / "visibility");
    gOptions.noD3dLmaps = true;
    ok = ok && RunStage(CompileLightingStage) && Copy("rooms.lvc", levels / "lit_old_lightmaps");
    fs::current_path(previous);
    return ok && Copy(files.exportPath, source / "two_rooms");
}

// A level that fills every lump, as the compiled-level tests make it, written by the level file.
bool SyntheticLevel(const fs::path& root) {
    const fs::path path = root / "lvc_file_fuzz" / "every_lump";
    std::error_code ignored;
    fs::remove(path, ignored);
    std::unique_ptr<LevelImage> level = lvc_test::SyntheticLevel();
    // Without the pages of the 24-bit lightmaps, which would make the seed large.
    level->textures.pages.Free();
    level->textures.lightmapCount = 0;
    ResetOptions();
    gOptions.noD3dLmaps = true;
    return RunStage([&] {
        LvcFile file(path.c_str(), *level);
        if (!file.Open() || !file.WriteAll()) CriticalError("cannot write %s", path.c_str());
    });
}

bool Textures(const fs::path& root) {
    const fs::path dir = root / "texture_archive_fuzz";
    fs::create_directories(dir);
    const Palette palette = LevelPalette();
    std::vector<levelgen::TextureImage> textures;
    for (const char* name : {"BRICK", "+0lava", "sky1"}) {
        Bytes pixels(16 * 8);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + name[0]);
        textures.push_back(levelgen::MakeTextureImage(name, 16, 8, 8, pixels));
        levelgen::BuildMipLevels(textures.back(), palette.data());
    }
    levelgen::WadContents with_palette{palette.data(), {&textures[0], &textures[1], &textures[2]}};
    levelgen::WadContents build_wad{nullptr, {&textures[0], &textures[1]}};
    return levelgen::SaveWad((dir / "palette_and_textures").string(), with_palette) &&
           levelgen::SaveWad((dir / "build_wad").string(), build_wad);
}

bool Palettes(const fs::path& root) {
    const fs::path dir = root / "palette_files_fuzz";
    fs::create_directories(dir);
    const Palette palette = LevelPalette();
    std::vector<uint8_t> colormap(kColormapBytes), mixMap;
    const ColorWeights weights;
    const std::vector<ColorRange> all = EffectiveColorRanges();
    BuildLightHalfRgb(&colormap, palette, all, weights);
    BuildShadeHalfRgb(&colormap, palette, all, weights);
    BuildMixMap(&mixMap, palette);
    return levelgen::WritePaletteRaw((dir / "raw").string(), palette.data()) &&
           WriteFile(dir / "lbm", color_test::LbmFile(palette)) && WriteFile(dir / "colormap", colormap) &&
           WriteFile(dir / "mixtab", mixMap);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_compiler_seeds <corpus folder>\n");
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    char work_template[] = "/tmp/ziv-compiler-seeds-XXXXXX";
    if (!mkdtemp(work_template)) return 1;
    const fs::path work = work_template;
    const bool ok = CompiledLevel(root, work) && SyntheticLevel(root) && Textures(root) && Palettes(root);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    if (!ok) {
        std::fprintf(stderr, "fuzz_compiler_seeds: could not write the seeds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
