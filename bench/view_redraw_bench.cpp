// Redrawing the editor's four views (top, front, side and 3D, 1024x768 each)
// of a generated level of about 5,000 blocks through the BYXBase plug-in, the
// way every edit ends: every view's frame drawn, then every view presented.
// The views are fitted so that the whole level is in sight. The time per
// redraw of all four is the figure; the single-kind runs break it down.
// Runs offscreen when there is no display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/settings/settings_store.h"
#include "editor/document/view_table.h"
#include "editor/ui/views/renderer_plugins.h"
#include "editor/ui/views/renderer_startup.h"
#include "editor/ui/views/view_3d.h"
#include "editor/ui/views/view_factory.h"
#include "editor/ui/views/view_services.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/level_tree_state.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"
#include "platform/ui/application.h"
#include "tools/levelgen/level_generator.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Scene {
    CLevelDocument document;
    levelgen::GeneratedLevel level;
    std::vector<CZIVViewWidget*> views;

    Scene() {
        levelgen::LevelParams params;
        params.rooms = 5000 / 25;
        params.targetBlocks = 5000;
        params.seed = 7;
        level = levelgen::GenerateLevel(params);
        SetLevelRoot(level.root.get());
        EnableViewRedraw();

        const int kinds[4] = {kViewTop, kViewFront, kViewSide, kView3D};
        for (int slot = 0; slot < 4; ++slot) {
            gSettings.viewState.pendingSlot = slot;
            CZIVViewWidget* view = CreateZivView(kinds[slot]);
            view->resize(kWidth, kHeight);
            view->show();
            views.push_back(view);
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        Fit();
    }

    ~Scene() {
        for (CZIVViewWidget* view : views) delete view;
        gLevelState.root = nullptr;
        ResetLevelModelState();
    }

    // The whole level in every view.
    void Fit() {
        const CVec3 lo = level.root->boxMin, hi = level.root->boxMax;
        CVec3 centre = lo;
        centre.Add(hi).Scale(0.5f);
        CVec3 size;
        size.SetDiff(hi, lo);
        const float extent = std::max({size.x, size.y, size.z, 1.0f});
        for (CZIVViewWidget* view : views) {
            if (view->kind == kView3D) {
                const float d = extent * 0.9f;
                CVec3 eye = centre;
                eye.Add(CVec3(d, -d, d));
                view->SetCamera(centre, eye, CVec3(0, 0, 1), 1);
            } else {
                view->SetZoom(std::min(float(kWidth), float(kHeight)) / extent * 0.95f, 0);
                view->MoveTo(centre, 0);
            }
        }
    }

    // One number for the pixels of all four views, so that a change meant
    // only to speed the redraw can be seen to leave every pixel as it was.
    std::string FrameChecksums() const {
        std::string text;
        for (const CZIVViewWidget* view : views) {
            uint64_t hash = 1469598103934665603ull;
            for (int y = 0; y < view->SurfaceHeight(); ++y) {
                const uint8_t* row = view->Pixels() + size_t(y) * size_t(view->Pitch());
                for (int x = 0; x < view->SurfaceWidth() * 4; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
            }
            char word[24];
            std::snprintf(word, sizeof word, " %016llx", (unsigned long long)hash);
            text += word;
        }
        return text;
    }

    void Redraw(int kind) {
        if (kind == 0) {
            RedrawAllViews();
            return;
        }
        for (CZIVViewWidget* view : views)
            if (view->kind == kind) view->Refresh();
    }
};

Scene* gScene = nullptr;

void BM_RedrawViews(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int style = int(state.range(1));
    SetRenderStyle(theSettings.render, true, style);
    ApplyRenderSettings3D();
    for (auto _ : state) gScene->Redraw(kind);
    state.counters["blocks"] = gScene->level.blockCount;
    state.SetLabel(kind == 0 ? "four views" : kind == kView3D ? "3D" : kind == kViewTop ? "top" : "2-D");
}

// All four views; then the top and the 3D view alone; the 3-D view
// wireframe and flat shaded.
BENCHMARK(BM_RedrawViews)
    ->Args({0, kStyleWireFrame})
    ->Args({0, kStyleFlat})
    ->Args({kViewTop, kStyleWireFrame})
    ->Args({kView3D, kStyleWireFrame})
    ->Args({kView3D, kStyleFlat})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::snprintf(theSettings.folders.programFolder, sizeof theSettings.folders.programFolder, "%s",
                  ZIV_PROGRAM_DIR);
    InstallViewServices();
    if (!LoadRendererPlugins()) {
        std::fprintf(stderr, "BYXBase could not be loaded from %s\n", ZIV_PROGRAM_DIR);
        return 1;
    }
    {
        Scene scene;
        gScene = &scene;
        std::fprintf(stderr, "level: %d blocks, %zu rooms\n", scene.level.blockCount,
                     scene.level.rooms.size());
        // Checksums of the level fitted and of a close-up (most blocks
        // outside, lines cut at the edges), in wireframe and flat shaded.
        for (int style : {kStyleWireFrame, kStyleFlat}) {
            SetRenderStyle(theSettings.render, true, style);
            ApplyRenderSettings3D();
            scene.Fit();
            scene.Redraw(0);
            const std::string fitted = scene.FrameChecksums();
            for (CZIVViewWidget* view : scene.views)
                if (view->kind != kView3D) view->SetZoom(view->zoom * 6.0f, 0);
            scene.Redraw(0);
            std::fprintf(stderr, "frame checksums, style %d:%s,%s\n", style, fitted.c_str(),
                         scene.FrameChecksums().c_str());
        }
        scene.Fit();
        benchmark::RunSpecifiedBenchmarks();
        gScene = nullptr;
    }
    ReleaseRendererPlugins();
    benchmark::Shutdown();
    return 0;
}
