// The four stages of the compiler, each timed on its own, on sealed
// multi-room levels from the level generator (about one room per 11 blocks)
// of 1,000, 4,000, 8,000 and 16,000 blocks, with the worker counts of
// -threads 1 and 8. A run compiles the level once through all four stages as
// the program does; the stage times are the counters "geometry",
// "visibility", "lighting" and "colour" (seconds of wall time, and with
// "_cpu" the processor time of all workers), the whole compile the
// benchmark's time. The 16,000-block level is lit without lightmap pages
// (counter "pages" 0): its pages would not fit a compiled level. The geometry
// stage is also timed alone, with the same worker counts.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "compiler/core/colour/color_table_stage.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/lighting/lighting_stage.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/command_line.h"
#include "compiler/core/run/options.h"
#include "compiler/core/visibility/vis_stage.h"
#include "tools/levelgen/level_files.h"

namespace {

namespace fs = std::filesystem;

struct GeneratedFolder {
    fs::path folder;
    int blocks = 0;
    int rooms = 0;
};

std::map<int, GeneratedFolder>& GeneratedLevels() {
    static std::map<int, GeneratedFolder> levels;
    return levels;
}

// The build files of a level of about `blocks` blocks, written once per size
// into a folder of its own.
const GeneratedFolder& LevelOfBlocks(int blocks) {
    std::map<int, GeneratedFolder>& levels = GeneratedLevels();
    auto found = levels.find(blocks);
    if (found != levels.end()) return found->second;

    std::string pattern = (fs::temp_directory_path() / "stages-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    levelgen::LevelParams params;
    params.rooms = blocks / 11;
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

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The stage's wall time; its processor time (all workers) is added to *cpu.
double Seconds(const std::function<void()>& stage, double* cpu) {
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    stage();
    *cpu += ProcessCpuSeconds() - cpuStart;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kMostBlocksWithPages = 12000;

void BM_CompilerStages(benchmark::State& state) {
    const GeneratedFolder& level = LevelOfBlocks(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    const fs::path previous = fs::current_path();
    // The export names its WAD file relative to the folder the compiler runs
    // in, as the editor starts it in the level's folder.
    fs::current_path(level.folder);
    double times[4] = {0.0, 0.0, 0.0, 0.0};
    double cpu[4] = {0.0, 0.0, 0.0, 0.0};
    for (auto _ : state) {
        ResetGeometryRun();
        ResetLightingStage();
        ResetWarnings();
        ResetOptions();
        try {
            // The lightmap pages of the largest level would pass the 64 pages a
            // compiled level holds: it gets the old lightmaps only.
            const std::string pages = level.blocks > kMostBlocksWithPages ? " -nod3dlmaps" : "";
            if (ParseCommandLine("bench.$$M -pal bench.raw -quiet -threads " + std::to_string(threads) +
                                 pages) != ParseOutcome::kValid) {
                state.SkipWithError("command line refused");
                break;
            }
            times[0] += Seconds([] { CompileGeometryStage(); }, &cpu[0]);
            times[1] += Seconds([] { CompileVisibilityStage(); }, &cpu[1]);
            times[2] += Seconds([] { CompileLightingStage(); }, &cpu[2]);
            times[3] += Seconds(
                [] {
                    if (CompileColorTablesStage() != 0) throw CriticalErrorException("colour tables failed");
                },
                &cpu[3]);
        } catch (const CriticalErrorException& error) {
            state.SkipWithError(error.Message().c_str());
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const char* names[4] = {"geometry", "visibility", "lighting", "colour"};
    for (int i = 0; i < 4; ++i) {
        state.counters[names[i]] = runs > 0 ? times[i] / runs : 0.0;
        // Processor time of the stage, all workers together: on a busy
        // machine the better measure of the work done.
        state.counters[std::string(names[i]) + "_cpu"] = runs > 0 ? cpu[i] / runs : 0.0;
    }
    state.counters["blocks"] = level.blocks;
    state.counters["pages"] = level.blocks > kMostBlocksWithPages ? 0 : 1;
    state.counters["rooms"] = level.rooms;
    state.counters["surfaces"] = static_cast<double>(gLevel.geometry.surfaces.size());
    state.counters["regions"] = static_cast<double>(gLevel.bsp.regions.size());
    fs::current_path(previous);
}

// Stage 1 alone, for its growth with the level, with one worker and with
// eight.
void BM_GeometryStage(benchmark::State& state) {
    const GeneratedFolder& level = LevelOfBlocks(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    const fs::path previous = fs::current_path();
    fs::current_path(level.folder);
    double cpu = 0.0;
    for (auto _ : state) {
        ResetGeometryRun();
        ResetWarnings();
        ResetOptions();
        try {
            if (ParseCommandLine("bench.$$M -pal bench.raw -quiet -threads " + std::to_string(threads)) !=
                ParseOutcome::kValid) {
                state.SkipWithError("command line refused");
                break;
            }
            Seconds([] { CompileGeometryStage(); }, &cpu);
        } catch (const CriticalErrorException& error) {
            state.SkipWithError(error.Message().c_str());
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["geometry_cpu"] = runs > 0 ? cpu / runs : 0.0;
    state.counters["blocks"] = level.blocks;
    fs::current_path(previous);
}

BENCHMARK(BM_GeometryStage)
    ->ArgNames({"blocks", "threads"})
    ->ArgsProduct({{1000, 4000, 8000, 16000}, {1, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK(BM_CompilerStages)
    ->ArgNames({"blocks", "threads"})
    ->ArgsProduct({{1000, 4000, 8000, 16000}, {1, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveGeneratedFolders();
    return 0;
}
