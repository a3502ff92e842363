#include "compiler/core/visibility/vis_stage.h"

#include <sys/stat.h>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/file_services.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/run_output.h"
#include "compiler/core/geometry/bsp/portal_file.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/stage_bodies.h"
#include "compiler/core/visibility/unzoom_level.h"
#include "compiler/core/visibility/vis_data.h"
#include "compiler/core/visibility/vis_portal_file.h"
#include "compiler/core/visibility/vis_regions.h"

namespace {

double gEndTime = 0.0;

bool Zoomed() {
    return gOptions.zoomLevel != 0.0f && gOptions.zoomLevel != 1.0f;
}

[[noreturn]] void CannotReadLevel() {
    CriticalError("\nCouldn\u00b4t read LVC file %s\n", gOptions.outputPath.c_str());
}

// Opens the compiled level of the geometry stage and reads it all. Opening a
// missing file would create an empty one, and the stage would then write a
// level that holds nothing but its rows.
void ReadCompiledLevel(LvcFile& file) {
    struct stat info {};
    const std::string path = CompiledLevelPath();
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) CannotReadLevel();
    if (!file.Open() || !file.ReadAll() || file.Version() <= 0.0f) CannotReadLevel();
}

void WriteCompiledLevel(LvcFile& file) {
    if (!file.WriteAll()) CriticalError("E005 - can't write file %s", gOptions.outputPath.c_str());
    file.Close();
}

// The regions of the level besides the solid region 0.
int32_t LevelRegionCount() {
    const size_t regions = gLevel.bsp.regions.size();
    return regions == 0 ? 0 : static_cast<int32_t>(regions - 1);
}

void UnzoomOnly() {
    if (!Zoomed()) return;
    ClearLevelImage();
    LvcFile file(CompiledLevelPath().c_str());
    ReadCompiledLevel(file);
    UnzoomLevel();
    WriteCompiledLevel(file);
}

void CompileRows() {
    ClearLevelImage();
    // Without an output path there is no level to give rows to: that is a
    // stage that did not do its work, not one that finished.
    LvcFile file(CompiledLevelPath().c_str());
    ReadCompiledLevel(file);

    ReadPortalFile(PortalFilePath(gOptions.outputPath), LevelRegionCount());
    ProgressCount = 0;
    ProgressTotal = gVis.OneWayPortalCount();

    CalcVisibility();
    if (Zoomed()) UnzoomLevel();
    WriteCompiledLevel(file);
}

}  // namespace

int CompileVisibilityStage() {
    if (gOptions.entsOnly || gOptions.texsOnly || gOptions.lightsOnly) return 0;
    if (gOptions.noPortals && gOptions.preview) {
        UnzoomOnly();
        return 0;
    }
    if (gOptions.noPortals || gOptions.preview) {
        gOptions.fast = true;
        gOptions.level = 2;
    }

    CompileRows();

    gEndTime = CurrentSeconds();
    ClearLevelImage();
    // The rows of the portals can be large; the lighting stage needs the
    // memory more.
    gVis.Clear();
    return 0;
}

double VisibilityStageEndTime() {
    return gEndTime;
}

void RunVisibilityStage() {
    CompileVisibilityStage();
}
