#include "compiler/core/geometry/stage1_driver.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/path_names.h"
#include "compiler/core/common/thread_free_list.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/geometry/brushes/detail_check.h"
#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/geometry/brushes/hull_expansion.h"
#include "compiler/core/geometry/output/bsp_output.h"
#include "compiler/core/geometry/output/output_planes.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/geometry/stage1_hulls.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/run_output.h"
#include "compiler/core/run/stage_bodies.h"
#include "compiler/core/run/task_pool.h"
#include "compiler/core/source/detail_blocks.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/lvx_reader.h"
#include "compiler/core/source/object_lump.h"
#include "compiler/core/source/open_level_source.h"
#include "compiler/core/textures/texture_lump.h"

namespace {

// The detail blocks found cutting structural faces in this compile: the next
// readings make them ordinary blocks.
std::vector<int32_t> gAccumulatedDetailBlocks;

const char* const kInterimExtensions[] = {".$$p", ".$$v", ".$$e"};

[[noreturn]] void CannotReadLevel() {
    CriticalError("\nCouldn\u00b4t read LVC file %s\n", gOptions.outputPath.c_str());
}

// The shortened modes work on a compiled level that must already be there:
// opening a missing file would create an empty one, and the stage would then
// write a level without geometry and report success.
void RequireCompiledLevel() {
    struct stat info {};
    const std::string path = CompiledLevelPath();
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) CannotReadLevel();
}

// Opens the existing compiled level and reads it all; false when it holds no
// level.
bool ReadCompiledLevel(LvcFile& file) {
    RequireCompiledLevel();
    return file.Open() && file.ReadAll() && file.Version() > 0.0f;
}

void WriteCompiledLevel(LvcFile& file) {
    if (!file.WriteAll()) CriticalError("E005 - can't write file %s", gOptions.outputPath.c_str());
    file.Close();
}

void AlwaysWarn(const char* code, const char* text) {
    Warning(WarningKind{.code = code, .show = WarningShow::kAlways, .counting = WarningCounting::kNotCounted},
            "%s", text);
}

void CompileTexturesOnly() {
    LvcFile file(CompiledLevelPath().c_str());
    if (!ReadCompiledLevel(file)) CannotReadLevel();
    std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    const size_t count = texinfos.size();
    texinfos.clear();
    ParseSource(false);
    if (texinfos.size() != count) AlwaysWarn("W022", " \nWARNING W022: Map must be rebuilt!\n");
    BuildTextureLump();
    if (!gLevel.textures.textureLump.empty())
        LogPrintf(" \n%i textures", static_cast<int>(gLevel.textures.TextureLumpCount()));
    WriteCompiledLevel(file);
}

// Reads the source at rising zoom factors while readings warn, and keeps the
// zoom of the fewest warnings (the earliest on ties) read last.
void SearchZoom(float zoomLimit) {
    int32_t bestCount = WarningCount;
    float bestZoom = gOptions.zoomLevel;
    while (gOptions.autoZoom && WarningCount > 0) {
        if (gOptions.zoomLevel + 1.0f > zoomLimit) break;
        ClearEntities();
        gOptions.zoomLevel += 1.0f;
        ParseSource(false);
        if (WarningCount < bestCount) {
            bestCount = WarningCount;
            bestZoom = gOptions.zoomLevel;
        }
    }
    if (bestZoom != gOptions.zoomLevel) {
        gOptions.zoomLevel = bestZoom;
        ClearEntities();
        ParseSource(false);
    }
}

// Repeats the reading with the detail blocks that structural faces cut made
// ordinary, until none is cut.
void RunDetailPasses() {
    if (gOptions.forceDetail || gDetailBlockCount == 0) return;
    for (;;) {
        gOrdinaryDetailBlocks.clear();
        ResetRegionLists();
        if (CheckDetailIntersections()) break;
        LogPrintf("\nIntersecting detail blocks (%i/%i)- recompiling...",
                  static_cast<int>(gOrdinaryDetailBlocks.size()), static_cast<int>(gDetailBlockCount));
        gAccumulatedDetailBlocks.insert(gAccumulatedDetailBlocks.end(), gOrdinaryDetailBlocks.begin(),
                                        gOrdinaryDetailBlocks.end());
        gOrdinaryDetailBlocks = gAccumulatedDetailBlocks;
        ClearEntities();
        ResetOutput();
        ParseSource(false);
    }
}

void CompileFull() {
    ResetOutput();
    const bool quiet = gOptions.quiet;
    const bool verbose = gOptions.verbose;
    const float zoomLimit = gOptions.zoomLevel > 1.0f ? gOptions.zoomLevel : 10.0f;
    if (gOptions.autoZoom) {
        // The trial readings only count warnings; none is shown.
        gOptions.quiet = true;
        gOptions.verbose = false;
        gOptions.zoomLevel = 1.0f;
        LogPrintf(" \nDetermining best zoom factor [1..%.0f]\n", static_cast<double>(zoomLimit));
    }
    ParseSource(false);
    SearchZoom(zoomLimit);
    if (gOptions.autoZoom) {
        LogPrintf("Autozoom set to %.0f\n", static_cast<double>(gOptions.zoomLevel));
        gOptions.quiet = quiet;
        gOptions.verbose = verbose;
    }
    // The hull boxes grow with the zoom the search settled on.
    SetupHullBoxes();

    RunDetailPasses();

    ClearEntities();
    gOrdinaryDetailBlocks = gAccumulatedDetailBlocks;
    ResetOutput();
    ParseSource(false);
    ResetRegionLists();
    gOrdinaryDetailBlocks.clear();

    BuildHulls();

    MergeHullRegions(1);
    if (!gOptions.nh) MergeHullRegions(2);
    WriteObjects();
    BuildTextureLump();
    // Opened only now that the level is complete: opening creates the file,
    // and a compile that stopped on the way must not leave an empty level
    // behind for the engine to run.
    LvcFile file(CompiledLevelPath().c_str());
    if (!file.Open()) CriticalError("E005 - can't write file %s", gOptions.outputPath.c_str());
    WriteCompiledLevel(file);
}

void RemoveFile(const std::string& path) {
    std::remove(path.c_str());  // a missing file is no error
}

}  // namespace

std::string InterimPath(const std::string& extension) {
    std::string path = gOptions.outputPath;
    StripExtension(path);
    return path + extension;
}

void ResetOutput() {
    ClearLevelImage();
    // Without an output path there is nothing of this compile to delete (and
    // the interim names would name files of the current folder).
    if (gOptions.outputPath.empty()) return;
    RemoveFile(gOptions.outputPath);
    for (const char* extension : kInterimExtensions) RemoveFile(InterimPath(extension));
}

void ParseSource(bool skipBlocks) {
    std::unique_ptr<LvxReader> reader = OpenLevelSource(gOptions.inputPath);
    reader->ReadAll(skipBlocks);
}

void UpdateObjects() {
    LogPrintf("\nUpdating %d objects...\n", static_cast<int>(gEntityCount - 1));
    LvcFile file(CompiledLevelPath().c_str());
    if (!ReadCompiledLevel(file)) CannotReadLevel();
    WriteObjects();
    WriteCompiledLevel(file);
}

void CompileLevel() {
    gOrdinaryDetailBlocks.clear();
    gAccumulatedDetailBlocks.clear();
    ClearEntities();

    if (gOptions.entsOnly) {
        ParseSource(true);
        UpdateObjects();
        return;
    }
    if (gOptions.lightsOnly) return;
    if (gOptions.texsOnly) {
        CompileTexturesOnly();
        return;
    }
    CompileFull();
}

namespace {

// Once the stage is over (and its workers have ended), the memory of its
// faces, windings, portals and nodes goes back.
struct ReleaseAtEnd {
    ~ReleaseAtEnd() { ReleaseRecycledMemory(); }
};

}  // namespace

int CompileGeometryStage() {
    ReleaseAtEnd release;
    // The brushes, trees and hulls are spread over the workers -threads asks
    // for; the result is the same for every count.
    TaskPoolScope workers(gOptions.threads);
    SetupHullBoxes();
    CompileLevel();
    ClearEntities();
    return 0;
}

void RunGeometryStage() {
    CompileGeometryStage();
}

void ResetGeometryRun() {
    ClearEntities();
    gLevel.Reset();
    ClearWorkingPlanes();
    ClearOutputPlaneCache();
    ClearHullTables();
    ClearHullBoxTable();
    ClearSavedHulls();
    ResetBrushProgressDots();
    ResetWarnings();
    gDetailBlockCount = 0;
    gOrdinaryDetailBlocks.clear();
    gAccumulatedDetailBlocks.clear();
}
