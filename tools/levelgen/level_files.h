#pragma once
// Writing a generated level the way the editor writes it: the level source
// (with its side file) through the level writer, and the files of a build:
// the compiler export written with the build's replace switches, the build
// WAD of the textures the level uses, and the raw palette.
//
// The level writers read the editor's document and services; while one of
// these functions runs it puts a document of its own in place (level path,
// palette file name, WAD list, sun angles), the level file services (work
// folder = the level's folder, the level palette, a fixed creation date),
// the texture lookup over the given textures and the default settings, and
// restores whatever was there before. The level model is single-threaded:
// do not call these from two threads at once, nor while an editor document
// is open.

#include <cstdint>
#include <string>
#include <vector>

#include "level/objects/group_object.h"
#include "level/services/material_entry.h"
#include "level/services/view_state.h"
#include "tools/levelgen/level_generator.h"
#include "tools/levelgen/texture_image.h"

namespace levelgen {

struct LevelDocumentSetup {
    // The level palette's file name as the level names it (e.g. "sample.raw").
    std::string paletteFileName;
    // The level palette (768 bytes), written into the level source.
    const uint8_t* palette = nullptr;
    // The level's WAD list (full paths).
    std::vector<std::string> wadPaths;
    // The textures those WAD files hold: what the texture lookup finds.
    const std::vector<TextureImage>* textures = nullptr;
    // The "// Created" date of the level source, fixed so that a level
    // written again gives the same bytes.
    std::string dateText = "01.01.2026";
    float sunAzimuth = 45.0f;
    float sunElevation = 60.0f;
    // What the side file keeps of the editor's state.
    std::vector<CMaterialEntry> materials;
    std::vector<SavedViewSetting> savedViews;
};

// The level source at path (".lvx") and its side file (".ziv") beside it.
bool SaveLevelSource(CGroupObj& root, const std::string& path, const LevelDocumentSetup& setup);

struct ExportResult {
    bool written = false;
    // The replace switches the build set: faces without texture, faces whose
    // texture the lookup does not find; both get the default texture.
    bool replacedUntextured = false;
    bool replacedMissing = false;
};

// The compiler export (".$$M") of the level whose source is levelPath, as a
// build writes it: the replace switches are cleared, each is set when a
// block needs it (the build asks the user; we answer yes), the export is
// written and the switches are restored.
ExportResult WriteLevelExport(CGroupObj& root, const std::string& levelPath, const std::string& exportPath,
                              const LevelDocumentSetup& setup);

// The build WAD (".$$w"): a copy of each used texture found among the
// textures (every name once, in first-use order; names not found are
// skipped), then the default texture when asked for and not used already;
// no palette entry.
bool WriteBuildWad(CGroupObj& root, const std::string& path, const std::vector<TextureImage>& textures,
                   bool withDefault, const std::string& defaultTexture = "#default");

// --- Everything at once.

struct BuildFileOptions {
    // Also the level source and side file (<name>.lvx, <name>.ziv) and the
    // texture collection the level's WAD list names (<name>.wad, every
    // standard texture and the palette). The export, the build WAD and the
    // palette are always written.
    bool levelSource = true;
    // false: the export is written without its sun record, as exports that
    // other tools write may be (the editor always writes one).
    bool sunRecord = true;
};

struct BuildFiles {
    std::string levelPath;     // <folder>/<name>.lvx (named in the export even when not written)
    std::string exportPath;    // <folder>/<name>.$$M
    std::string buildWadPath;  // <folder>/<name>.$$w
    std::string palettePath;   // <folder>/<name>.raw
    std::string wadPath;       // <folder>/<name>.wad, when written
    GeneratedLevel level;
    ExportResult exported;
};

// Generates the level of the parameters with the standard textures and the
// level palette and writes its files into the folder (which must exist).
// false when any file could not be written; out holds what was done.
bool WriteLevelBuildFiles(const std::string& folder, const std::string& name, const LevelParams& params,
                          BuildFiles* out, const BuildFileOptions& options = {});

}  // namespace levelgen
