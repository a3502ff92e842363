// Writes a generated level with its build files:
//   make_sample <folder>                              the sample level (samples/)
//   make_sample <folder> <name> <rooms> <blocks> <seed>  any generated level
// Files: <name>.lvx and .ziv (level source and side file), <name>.wad (the
// texture collection with the palette), <name>.$$M (compiler export),
// <name>.$$w (build WAD) and <name>.raw (palette). Exit status 0 on success,
// 1 when a file could not be written, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/levelgen/level_files.h"
#include "tools/levelgen/sample_level.h"

namespace {

bool ParseNumber(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 1000000) return false;
    out = int(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = levelgen::kSampleName;
    levelgen::LevelParams params = levelgen::SampleLevelParams();
    if (argc == 6) {
        int seed = 0;
        name = argv[2];
        if (!ParseNumber(argv[3], params.rooms) || !ParseNumber(argv[4], params.targetBlocks) ||
            !ParseNumber(argv[5], seed)) {
            std::fprintf(stderr, "make_sample: rooms, blocks and seed are numbers\n");
            return 2;
        }
        params.seed = uint32_t(seed);
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample <folder> [<name> <rooms> <blocks> <seed>]\n");
        return 2;
    }
    levelgen::BuildFiles files;
    if (!levelgen::WriteLevelBuildFiles(argv[1], name, params, &files)) {
        std::fprintf(stderr, "make_sample: could not write the files of %s in %s\n", name.c_str(), argv[1]);
        return 1;
    }
    std::printf("%s: %d rooms, %d blocks (%d doorways, %d crates), %d lights, %zu textures\n",
                files.exportPath.c_str(), int(files.level.rooms.size()), files.level.blockCount,
                files.level.doorwayCount, files.level.crateCount, files.level.lightCount,
                files.level.textureNames.size());
    return 0;
}
