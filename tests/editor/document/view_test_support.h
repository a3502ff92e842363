#pragma once
// Pieces of the view table and view base tests: a view without a window
// (ProbeView), a renderer that records every call with the view it serves
// (ProbeRenderer, which can make per-view objects and throw where told), a
// one-block level with a document, and a fixture that puts the view globals,
// the settings and the level state back after each test.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/document/settings/settings_store.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_view.h"
#include "level/editing/level_tree_state.h"
#include "level/objects/group_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"
#include "tests/level/block_test_shapes.h"
#include "tests/level/recording_renderer.h"

namespace view_test {

// Every renderer and view event in the order they happened, "<tag>:<call>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class ProbeRenderer : public RecordingRenderer {
public:
    explicit ProbeRenderer(std::string tag_, bool perView = false) : tag(std::move(tag_)), perView(perView) {}

    std::string tag;
    bool perView;              // CreateViewInstance makes a new object for the view
    std::string throwAt;       // the call that throws (once per object unless sticky)
    std::string childThrowAt;  // the same for the per-view objects made
    bool sticky = true;        // keeps throwing
    int createResult = 1;      // what CreateViewInstance answers
    int usesLights = 0;
    int gridToReport = 0;  // reported through the notify callback at BeginScene
    RendererNotifyFn notify = nullptr;
    RenderSurface* surface = nullptr;
    int width = 0, height = 0;
    CVec3 eye, target, up;
    float zoom = 0.0f;
    int gridMode = -1;
    int children = 0;                                // per-view objects made
    static inline std::vector<std::string> deleted;  // tags of the objects deleted

    ~ProbeRenderer() override { deleted.push_back(tag); }

    void Note(const std::string& call) {
        Journal().push_back(tag + ":" + call);
        if (call == throwAt) {
            if (!sticky) throwAt.clear();
            throw std::runtime_error("probe renderer fails at " + call);
        }
    }

    int CreateViewInstance(IViewRenderer** slot, int mode) override {
        Note("CreateViewInstance(" + std::to_string(mode) + ")");
        if (!createResult) return 0;
        if (perView && slot) {
            auto* child = new ProbeRenderer(tag + "." + std::to_string(++children));
            child->throwAt = childThrowAt;
            child->surface = surface;
            child->notify = notify;
            child->gridToReport = gridToReport;
            child->usesLights = usesLights;
            *slot = child;
        }
        return 1;
    }
    int Attach(RenderSurface* s) override {
        Note("Attach");
        surface = s;
        return 1;
    }
    void Present() override { Note("Present"); }
    void Activate(int active) override { Note("Activate(" + std::to_string(active) + ")"); }
    void Resize(int w, int h) override {
        Note("Resize");
        width = w;
        height = h;
    }
    void Move(int, int) override { Note("Move"); }
    void Start() override { Note("Start"); }
    uint32_t SetRenderMode(uint32_t mode) override {
        Note("SetRenderMode(" + std::to_string(mode) + ")");
        return RecordingRenderer::SetRenderMode(mode);
    }
    int BeginScene(const CVec3& lo, const CVec3& hi) override {
        Note("BeginScene");
        Record("BeginScene").points = {lo, hi};
        if (notify) {
            const int32_t data[2] = {gridToReport, gridToReport};
            notify(kRendererNotifyGrid, data);
        }
        return 1;
    }
    void EndScene() override { Note("EndScene"); }
    int UsesLights() override { return usesLights; }
    void SetAmbient(uint32_t rgb) override { Note("SetAmbient(" + std::to_string(rgb) + ")"); }
    void SetSun(uint32_t rgb, float, float) override { Note("SetSun(" + std::to_string(rgb) + ")"); }
    void AddLight(uint32_t rgb, float range, const CVec3&) override {
        Note("AddLight(" + std::to_string(rgb) + " " + FormatRendererNumber(range) + ")");
    }
    void EndLights() override { Note("EndLights"); }
    void SetZoom(float z) override {
        Note("SetZoom");
        zoom = z;
    }
    void SetCamera(const CVec3& e, const CVec3& t, const CVec3& u) override {
        Note("SetCamera");
        eye = e;
        target = t;
        up = u;
    }
    void DrawPointAt(const CVec3& p, int size, const int32_t*) override {
        Note("DrawPointAt");
        Record("DrawPointAt").points = {p};
        calls.back().args = {std::to_string(size)};
    }
    int SetGrid(int mode, float*, int*, int*, int) override {
        Note("SetGrid(" + std::to_string(mode) + ")");
        gridMode = mode;
        return 1;
    }
    void SetNotify(RendererNotifyFn fn) override { notify = fn; }
    float SetViewDepth(float depth) override {
        viewDepth = depth;
        return depth;
    }
    void DrawEdges(int vertexCount, int indexCount, const RenderVertex* vertices,
                   const uint16_t* indices) override {
        Note("DrawEdges");
        RecordingRenderer::DrawEdges(vertexCount, indexCount, vertices, indices);
    }

    // The names of the recorded calls, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const RendererCall& c : calls) names.push_back(c.name);
        return names;
    }
};

// A view without a window: size and initial update are driven by the test.
class ProbeView : public CZIVView {
public:
    explicit ProbeView(int32_t viewKind, const char* text = nullptr) : CZIVView(viewKind) {
        std::snprintf(caption, sizeof caption, "%s", text ? text : "Probe");
        SetWindowCreated(true);
    }

    RenderSurface surface;
    std::vector<CVec3> moves;
    int refreshOnCommit = 0;  // CommitCamera asks for a redraw through the message path

    RenderSurface* Surface() override { return &surface; }
    void MoveTo(const CVec3& point, int redraw) override {
        moves.push_back(point);
        if (redraw) Refresh();
    }
    void CommitCamera() override {
        Journal().push_back(std::string(caption) + ":CommitCamera");
        if (refreshOnCommit) HandleViewMessage(kMsgViewRedraw);
    }

    // The renderer attached and the client size given, as a view's initial
    // update and first WM_SIZE do.
    bool Open(int w = 64, int h = 48) {
        OnSize(w, h);
        const bool attached = AttachRenderer() != 0;
        SetRendererGrid();
        OnSize(w, h);
        return attached;
    }
};

class ViewTest : public testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        views.clear();
        level.reset();
        ResetAll();
    }

    static void ResetAll() {
        ResetViewTableForTests();
        ResetSettingsForTests();
        ViewDocumentHooks = ViewDocumentHookSet();
        EditorServices = EditorServiceSet();
        gLevelState.root = nullptr;
        ResetLevelModelState();
        Journal().clear();
        Messages().clear();
        ProbeRenderer::deleted.clear();
    }

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

    // Message boxes are recorded instead of shown.
    void RecordMessages() {
        EditorServices.MessageBoxText = [](const char* text) {
            Messages().push_back(text ? text : "");
            return 1;
        };
    }

    ProbeView& AddView(int32_t kind, int slot, const char* text = nullptr) {
        gSettings.viewState.pendingSlot = slot;
        views.push_back(std::make_unique<ProbeView>(kind, text));
        return *views.back();
    }

    // A document with a root holding one 64-unit box, drawing enabled.
    void MakeLevel() {
        level = std::make_unique<Level>();
        EnableViewRedraw();
    }

    struct Level {
        CLevelDocument document;
        CGroupObj* root = nullptr;
        CLevelObj* block = nullptr;
        Level() {
            root = new CGroupObj;
            root->type = OBJ_ROOT;
            block = MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64));
            root->AppendChild(block);
            root->Refresh(-1);
            SetLevelRoot(root);
        }
        ~Level() {
            gLevelState.root = nullptr;
            ResetLevelModelState();
            delete root;
        }
    };

    std::vector<std::unique_ptr<ProbeView>> views;
    std::unique_ptr<Level> level;
};

}  // namespace view_test
