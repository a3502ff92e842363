#include "compiler/core/lighting/lighting_stage.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/lighting/light_face.h"
#include "compiler/core/lighting/lighting_state.h"
#include "compiler/core/lighting/phong.h"
#include "compiler/core/lighting/polygon_cache.h"
#include "compiler/core/lighting/trace_tree.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/run_worker.h"
#include "compiler/core/run/stage_bodies.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/object_lump.h"
#include "compiler/core/source/object_placing.h"
#include "compiler/core/source/object_types.h"

namespace {

constexpr int kCoarseSpacing = 16;
constexpr int kFineSpacing = 8;

bool ValidIndex(int64_t index, size_t size) {
    return index >= 0 && static_cast<uint64_t>(index) < size;
}

[[noreturn]] void InvalidLevel() {
    CriticalError("%s", kInvalidLvcFormat);
}

bool CompiledLevelExists() {
    struct stat info {};
    return !gOptions.outputPath.empty() && ::stat(gOptions.outputPath.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

void RemoveInterimFiles() {
    if (gOptions.outputPath.empty()) return;
    if (!gOptions.keepPortal) std::remove(InterimPath(".$$p").c_str());
    std::remove(InterimPath(".$$v").c_str());
}

[[noreturn]] void CannotReadLevel() {
    RemoveInterimFiles();
    CriticalError("\nCouldn\u00b4t read LVC file %s\n", gOptions.outputPath.c_str());
}

// Empties the level image before the level is read, so that lumps the file
// leaves empty do not keep what an earlier stage held in memory. The texture
// names are not in the file: they stay for the messages that name textures.
void PrepareLevelImage() {
    std::vector<TextureComponent::TextureName> names = gLevel.textures.textureNames;
    ClearLevelImage();
    gLevel.textures.texinfos.clear();
    gLevel.textures.colorTables.clear();
    gLevel.textures.textureNames = std::move(names);
}

}  // namespace

void ValidateLightingInput() {
    const GeometryComponent& geometry = gLevel.geometry;
    const size_t texinfos = gLevel.textures.texinfos.size();
    for (const SurfaceRecord& surface : geometry.surfaces) {
        if (!ValidIndex(surface.planeNum, geometry.planes.size()) || !ValidIndex(surface.texinfo, texinfos) ||
            surface.firstEdge < 0 || surface.numEdges < 0 ||
            static_cast<int64_t>(surface.firstEdge) + surface.numEdges >
                static_cast<int64_t>(geometry.surfaceEdges.size()))
            InvalidLevel();
    }
    for (int32_t e : geometry.surfaceEdges) {
        const int64_t edge = e < 0 ? -static_cast<int64_t>(e) : e;
        if (!ValidIndex(edge, geometry.edges.size())) InvalidLevel();
    }
    for (const EdgeRecord& edge : geometry.edges)
        for (int32_t v : edge.v)
            if (!ValidIndex(v, geometry.vertices.size())) InvalidLevel();
}

void LightFaceByIndex(int32_t index) {
    SurfaceRecord& surface = gLevel.geometry.surfaces[static_cast<size_t>(index)];
    const int32_t flags = gLevel.textures.texinfos[static_cast<size_t>(surface.texinfo)].flags;
    if (flags & kTexinfoNoLightmap) return;

    LightFace& face = LightFaceFor(flags);
    face.Clear();
    face.Attach(index);
    face.Setup(index, kCoarseSpacing);
    face.GatherLights();
    face.FinishLightFace(kCoarseSpacing, false);

    if (gOptions.noD3dLmaps || gLighting.withoutSunRecord) return;
    if (!face.lit && gOptions.litmapsOnly) return;
    int spacing = kCoarseSpacing;
    if (face.fine) {
        face.Clear();
        face.Setup(index, kFineSpacing);
        face.GatherLights();
        spacing = kFineSpacing;
    }
    face.FinishLightFace(spacing, true);
}

void LightmapWorker() {
    const int32_t total = static_cast<int32_t>(gLevel.geometry.surfaces.size());
    ProgressTotal = total;
    ProgressCount = 0;
    for (;;) {
        const int32_t i = gLighting.nextSurface++;
        if (i >= total) break;
        const int32_t done = ++ProgressCount;
        if (done % 30 == 0) LogPrintf(".");
        LightFaceByIndex(i);
    }
    FreePolygonCache();
}

void GenerateLightmaps() {
    // A level lit before (-lightsonly) brings its pages and old lightmaps
    // along: they are lit anew, not added to.
    gLevel.textures.pages.Free();
    gLevel.textures.lightmapCount = 0;
    const bool sizeWarned = gLighting.sizeWarned;
    ResetLightingRun();
    gLighting.sizeWarned = sizeWarned;

    SetupLightingParameters();
    // Pages that no sun record announces would be dropped by the next reading
    // of the level (and not seen by the engine), leaving every surface on the
    // dark lightmap: such a level keeps its old lightmaps.
    gLighting.withoutSunRecord = !gOptions.noD3dLmaps && FindEntityOfType(kObjectSun) < 0;
    if (gLighting.withoutSunRecord)
        Warning(WarningKind{.code = "W150", .counting = WarningCounting::kNotCounted},
                " \nWARNING W150: No sun in the level - its lightmaps are kept without colour!\n");
    LogPrintf(" \nGenerating lightmaps ...");
    // One worker lights every surface (a worker count below 1 from -threads
    // would otherwise light none and still report success).
    RunWorker([](int) { LightmapWorker(); });
    WaitForWorker();
    LogPrintf(" ok");
    gLevel.textures.oldLightmapLength = static_cast<int32_t>(gLighting.cursor);
}

int CompileLightingStage() {
    if ((gOptions.entsOnly || gOptions.texsOnly) && !gOptions.lightsOnly) return 0;
    if (gOptions.preview) gOptions.soft = false;
    if (gOptions.lightsOnly) {
        ClearEntities();
        ParseSource(true);
        UpdateObjects();
    }

    ClearEntities();
    // Opening a missing file would create it: a level that is not there is
    // not lit into an empty one.
    if (!CompiledLevelExists()) CannotReadLevel();
    LvcFile file(gOptions.outputPath.c_str());
    PrepareLevelImage();
    if (!file.Open() || !file.ReadAll() || file.Version() <= 0.0f) {
        file.Close();
        CannotReadLevel();
    }
    if (gLevel.bsp.nodes.empty()) CriticalError("Invalid LVC file- no nodes found.");
    PlaceObjects();
    ValidateLightingInput();
    BuildTraceTree();
    GenerateLightmaps();
    WriteObjects();
    FreeTraceTree();
    file.PrintStats();
    if (!file.WriteAll()) CriticalError("E005 - can't write file %s", gOptions.outputPath.c_str());
    file.Close();

    ClearEntities();
    RemoveInterimFiles();
    return 0;
}

void RunLightingStage() {
    CompileLightingStage();
}

void ResetLightingStage() {
    ResetLightingRun();
    ResetTraceTree();
    ResetPolygonCache();
    ResetPhongWarning();
}
