#pragma once
// Generated multi-room levels for the whole-compiler tests: the files a build
// hands the compiler (no level source), each level in a folder of its own.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/levelgen/level_files.h"

namespace generated_levels {

// The sizes the multi-room tests walk: a few rooms to a few hundred blocks.
struct MultiRoomCase {
    int rooms, blocks;
    uint32_t seed;
};
inline constexpr MultiRoomCase kMultiRoomCases[] = {{6, 120, 1}, {12, 300, 2}, {20, 500, 3}};

inline levelgen::LevelParams ParamsOf(const MultiRoomCase& c) {
    levelgen::LevelParams params;
    params.rooms = c.rooms;
    params.targetBlocks = c.blocks;
    params.seed = c.seed;
    return params;
}

// Writes the level "gen" of params into parent/folderName (made here) and
// returns that folder; false in *ok when the generator failed.
inline std::filesystem::path WriteGenerated(const std::filesystem::path& parent,
                                            const std::string& folderName,
                                            const levelgen::LevelParams& params, levelgen::BuildFiles* files,
                                            bool* ok) {
    const std::filesystem::path folder = parent / folderName;
    std::filesystem::create_directory(folder);
    levelgen::BuildFileOptions options;
    options.levelSource = false;
    *ok = levelgen::WriteLevelBuildFiles(folder.string(), "gen", params, files, options);
    return folder;
}

}  // namespace generated_levels
