#include "compiler/core/lighting/lighting_stage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/lighting/face_polygon.h"
#include "compiler/core/lighting/light_face.h"
#include "compiler/core/lighting/light_grid.h"
#include "compiler/core/lighting/lighting_state.h"
#include "compiler/core/lighting/phong.h"
#include "compiler/core/lighting/polygon_cache.h"
#include "compiler/core/lighting/trace_tree.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/run_output.h"
#include "compiler/core/run/ordered_workers.h"
#include "compiler/core/run/progress.h"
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
    const std::string path = CompiledLevelPath();
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

namespace {

// One surface's lighting as a worker leaves it: the work objects of its two
// passes, to be finished (lightmap space, page blocks) at the surface's turn.
struct SurfaceLighting {
    std::unique_ptr<LightFace> coarse;  // none: the surface takes no lightmap
    std::unique_ptr<LightFace> fine;    // the page pass at spacing 8, when asked for
    bool pagePass = false;
};

// The light sums of surface i, without anything that is shared between
// surfaces: what FinishLightFace stores is left for CommitSurface.
void LightSurface(int32_t index, const LightGrid* grid, SurfaceLighting* out) {
    SurfaceRecord& surface = gLevel.geometry.surfaces[static_cast<size_t>(index)];
    const int32_t flags = gLevel.textures.texinfos[static_cast<size_t>(surface.texinfo)].flags;
    if (flags & kTexinfoNoLightmap) return;

    out->coarse = NewLightFace(flags);
    LightFace& face = *out->coarse;
    face.Attach(index);
    face.Setup(index, kCoarseSpacing);
    face.GatherLights(grid);

    if (gOptions.noD3dLmaps || gLighting.withoutSunRecord) return;
    // FinishLightFace takes an unlit face as lit when there is ambient light.
    const bool lit = face.lit || gLighting.ambientPresent;
    if (!lit && gOptions.litmapsOnly) return;
    out->pagePass = true;
    if (face.fine) {
        out->fine = NewLightFace(flags);
        out->fine->Setup(index, kFineSpacing);
        out->fine->GatherLights(grid);
    }
}

// Stores what LightSurface worked out, in surface order: the old lightmap,
// then the page block.
void CommitSurface(SurfaceLighting& lighting) {
    if (!lighting.coarse) return;
    lighting.coarse->FinishLightFace(kCoarseSpacing, false);
    if (!lighting.pagePass) return;
    if (lighting.fine) {
        lighting.fine->FinishLightFace(kFineSpacing, true);
    } else {
        lighting.coarse->FinishLightFace(kCoarseSpacing, true);
    }
}

// The grid of the active lights of the run, built before the surfaces are lit.
std::unique_ptr<LightGrid> gLightGrid;

// Whether the surfaces can be lit on several workers with the result of one:
// a surface whose lightmap does not fit loses its texture info, which smooth
// surfaces lit after it read; such a level is lit in turn.
bool SurfacesIndependent() {
    const GeometryComponent& geometry = gLevel.geometry;
    const std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    bool smooth = false, refit = false;
    for (size_t i = 0; i < geometry.surfaces.size() && !(smooth && refit); ++i) {
        const SurfaceRecord& surface = geometry.surfaces[i];
        const int32_t flags = texinfos[static_cast<size_t>(surface.texinfo)].flags;
        if (flags & kTexinfoSmooth) smooth = true;
        if (flags & kTexinfoNoLightmap) continue;
        const LightFace::Extents extents =
            LightFace::ExtentsOf(static_cast<int32_t>(i), surface, kCoarseSpacing);
        if (!extents.fits[0] || !extents.fits[1]) refit = true;
    }
    return !(smooth && refit);
}

}  // namespace

void LightFaceByIndex(int32_t index) {
    SurfaceLighting lighting;
    LightSurface(index, gLightGrid.get(), &lighting);
    CommitSurface(lighting);
}

void LightmapWorker() {
    const int32_t total = static_cast<int32_t>(gLevel.geometry.surfaces.size());
    ProgressTotal = total;
    ProgressCount = 0;
    ActiveLights();
    const int32_t workers = SurfacesIndependent() ? std::max(gOptions.threads, 1) : 1;
    // The workers share the list of smooth surfaces; one worker builds it
    // when it first needs it, as before.
    if (workers > 1) EnsureSmoothSurfaces();
    std::vector<SurfaceLighting> results(static_cast<size_t>(total));
    OrderedWork surfaces;
    surfaces.begin = [](int32_t) {
        const int32_t done = ++ProgressCount;
        if (done % 30 == 0) LogPrintf(".");
    };
    surfaces.work = [&results](int32_t i) {
        LightSurface(i, gLightGrid.get(), &results[static_cast<size_t>(i)]);
    };
    surfaces.end = [&results](int32_t i) {
        SurfaceLighting& lighting = results[static_cast<size_t>(i)];
        CommitSurface(lighting);
        lighting = SurfaceLighting{};
    };
    RunOrderedWork(workers, total, 32 * workers, surfaces);
    gLighting.nextSurface = total;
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
    gLightGrid = std::make_unique<LightGrid>(ActiveLights());
    struct DropGrid {
        ~DropGrid() { gLightGrid.reset(); }
    } dropGrid;
    LightmapWorker();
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
    LvcFile file(CompiledLevelPath().c_str());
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
