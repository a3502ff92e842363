// Writes a generated level with its build files:
//   make_sample <folder>                              the sample level (samples/)
//   make_sample <folder> <name> <rooms> <blocks> <seed> [options]
//                                                     any generated level
// Options: -prisms N (slanted prisms with fractional corners per room),
// -offset X Y (the level moved away from the world origin), -nosun (an
// export without a sun record).
// Files: <name>.lvx and .ziv (level source and side file), <name>.wad (the
// texture collection with the palette), <name>.$$M (compiler export),
// <name>.$$w (build WAD) and <name>.raw (palette). Exit status 0 on success,
// 1 when a file could not be written, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/levelgen/level_files.h"
#include "tools/levelgen/sample_level.h"

namespace {

bool ParseNumber(const char* text, int& out, long lowest = 0) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < lowest || value > 1000000) return false;
    out = int(value);
    return true;
}

// The options after the five arguments; false for anything unknown.
bool ParseOptions(int argc, char** argv, levelgen::LevelParams& params, levelgen::BuildFileOptions& options) {
    for (int i = 6; i < argc; ++i) {
        if (std::strcmp(argv[i], "-prisms") == 0 && i + 1 < argc) {
            if (!ParseNumber(argv[++i], params.prismsPerRoom)) return false;
        } else if (std::strcmp(argv[i], "-offset") == 0 && i + 2 < argc) {
            if (!ParseNumber(argv[++i], params.offsetX, -1000000) ||
                !ParseNumber(argv[++i], params.offsetY, -1000000))
                return false;
        } else if (std::strcmp(argv[i], "-nosun") == 0) {
            options.sunRecord = false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = levelgen::kSampleName;
    levelgen::LevelParams params = levelgen::SampleLevelParams();
    levelgen::BuildFileOptions options;
    if (argc >= 6) {
        int seed = 0;
        name = argv[2];
        if (!ParseNumber(argv[3], params.rooms) || !ParseNumber(argv[4], params.targetBlocks) ||
            !ParseNumber(argv[5], seed)) {
            std::fprintf(stderr, "make_sample: rooms, blocks and seed are numbers\n");
            return 2;
        }
        params.seed = uint32_t(seed);
        if (!ParseOptions(argc, argv, params, options)) {
            std::fprintf(stderr, "make_sample: options are -prisms N, -offset X Y and -nosun\n");
            return 2;
        }
    } else if (argc != 2) {
        std::fprintf(stderr,
                     "usage: make_sample <folder> [<name> <rooms> <blocks> <seed> [-prisms N] [-offset X Y] "
                     "[-nosun]]\n");
        return 2;
    }
    levelgen::BuildFiles files;
    if (!levelgen::WriteLevelBuildFiles(argv[1], name, params, &files, options)) {
        std::fprintf(stderr, "make_sample: could not write the files of %s in %s\n", name.c_str(), argv[1]);
        return 1;
    }
    std::printf("%s: %d rooms, %d blocks (%d doorways, %d crates, %d prisms), %d lights, %zu textures\n",
                files.exportPath.c_str(), int(files.level.rooms.size()), files.level.blockCount,
                files.level.doorwayCount, files.level.crateCount, files.level.prismCount,
                files.level.lightCount, files.level.textureNames.size());
    return 0;
}
