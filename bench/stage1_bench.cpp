// The geometry stage of the compiler (stage 1) on sealed multi-room levels of
// about 1,000, 4,000 and 16,000 blocks from the level generator: reading the
// export, both collision hulls, the visible hull with its outside fill,
// portals and T-junctions, and writing the compiled level with its objects
// and textures. The time per compile is the figure; the counters give the
// size of what was compiled.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "tools/levelgen/level_files.h"

namespace {

namespace fs = std::filesystem;

struct GeneratedFolder {
    fs::path folder;
    int blocks = 0;
    int rooms = 0;
};

// The build files of a level of about `blocks` blocks, written once per
// size into a folder of its own.
std::map<int, GeneratedFolder>& GeneratedLevels() {
    static std::map<int, GeneratedFolder> levels;
    return levels;
}

const GeneratedFolder& LevelOfBlocks(int blocks) {
    std::map<int, GeneratedFolder>& levels = GeneratedLevels();
    auto found = levels.find(blocks);
    if (found != levels.end()) return found->second;

    std::string pattern = (fs::temp_directory_path() / "stage1-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    levelgen::LevelParams params;
    // About a fifth of a room's blocks are its shell and doorways; crates
    // bring it up to the target.
    params.rooms = blocks / 25;
    params.targetBlocks = blocks;
    params.seed = 7;
    levelgen::BuildFiles files;
    levelgen::BuildFileOptions options;
    options.levelSource = false;
    if (!levelgen::WriteLevelBuildFiles(pattern, "bench", params, &files, options)) std::abort();
    GeneratedFolder& level = levels[blocks];
    level.folder = pattern;
    level.blocks = files.level.blockCount;
    level.rooms = static_cast<int>(files.level.rooms.size());
    return level;
}

void RemoveGeneratedFolders() {
    std::error_code error;
    for (const auto& [blocks, level] : GeneratedLevels()) fs::remove_all(level.folder, error);
}

void BM_GeometryStage(benchmark::State& state) {
    const GeneratedFolder& level = LevelOfBlocks(static_cast<int>(state.range(0)));
    const fs::path previous = fs::current_path();
    // The export names its WAD file relative to the folder the compiler runs
    // in, as the editor starts it in the level's folder.
    fs::current_path(level.folder);
    for (auto _ : state) {
        ResetGeometryRun();
        ResetOptions();
        gOptions.inputPath = "bench.$$M";
        gOptions.outputPath = "bench.lvc";
        gOptions.quiet = true;
        try {
            CompileGeometryStage();
        } catch (const CriticalErrorException& error) {
            state.SkipWithError(error.Message().c_str());
            break;
        }
    }
    state.counters["blocks"] = level.blocks;
    state.counters["rooms"] = level.rooms;
    state.counters["surfaces"] = static_cast<double>(gLevel.geometry.surfaces.size());
    state.counters["regions"] = static_cast<double>(gLevel.bsp.regions.size());
    state.counters["clip nodes"] = static_cast<double>(gLevel.bsp.clipNodes.size());
    fs::current_path(previous);
}

BENCHMARK(BM_GeometryStage)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveGeneratedFolders();
    return 0;
}
