#pragma once
// The view's renderer. A renderer plug-in library (BYX*.so) supplies the
// object; views and level objects draw only through it and never touch the
// toolkit. Operations are listed in the renderer's slot order (slot numbers
// in the comments; slots not listed are never called).
//
// The level model calls only the operations without a default body; the
// views call the rest. Every operation the level model does not need has a
// neutral default, so a renderer for tests only has to cover the drawing.
//
// Inputs: vertices are RenderVertex arrays; triangle and edge index lists are
// 16-bit; a polygon list is, per polygon, a 32-bit vertex count followed by
// that many 32-bit vertex indices; planes are CPlane, one per polygon; boxes
// are given minimum first; matrices are row-vector CMat4. Colours given as
// rgb words are 0x00BBGGRR.
// Calls come only from the user-interface thread, inside a view's drawing
// unless said otherwise.

#include <cstdint>

#include "level/math/line.h"
#include "level/math/matrix.h"
#include "level/math/mesh_elements.h"
#include "level/math/plane.h"
#include "level/math/vec.h"

struct EditorColor;  // level/settings_records.h

// SetRenderMode bits.
inline constexpr uint32_t kRenderWireframe = 0x1;
inline constexpr uint32_t kRenderFlat = 0x2;
inline constexpr uint32_t kRenderTextured = 0x4;
inline constexpr uint32_t kRenderSmooth = 0x8;
inline constexpr uint32_t kRenderFastTextures = 0x10;
inline constexpr uint32_t kRender3D = 0x40;

// CreateViewInstance modes.
inline constexpr int kRendererMode3D = 1;
inline constexpr int kRendererMode2D = 2;

// Codes of the notify callback: redraw the active view, redraw all views,
// and (data = spacing x, y) the grid spacing of the frame being drawn.
inline constexpr int kRendererNotifyRedrawActive = 1;
inline constexpr int kRendererNotifyRedrawAll = 2;
inline constexpr int kRendererNotifyGrid = 3;
using RendererNotifyFn = int (*)(int code, const int32_t* data);

// The pixels a view hands to its renderer. The view keeps the record at one
// address for its whole life and updates it before it calls Resize; the
// renderer reads pixels, sizes and pitch again at every BeginScene. Rows run
// top-down, pitch bytes apart. bitsPerPixel is 32 (0x00RRGGBB words) or 16
// (RGB 5:5:5). Present() asks the view to show the pixels: present(host),
// or, when the renderer knows that only a rectangle of them changed since
// the last Present and the view gives one, presentRect(host, rectangle).
// (presentRect comes last: renderers made before it never read it.)
struct RenderSurface {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t bitsPerPixel = 32;
    void (*present)(void* host) = nullptr;
    void* host = nullptr;
    void (*presentRect)(void* host, int32_t x, int32_t y, int32_t width, int32_t height) = nullptr;
};

// The view palette as the renderers receive it: the fields of the editor's
// palette manager, in this order and with these widths (that class derives
// from this record and adds only operations).
struct RenderPalette {
    static constexpr int kReservedFirst = 200;  // entries 200..249 hold the editor's colours
    static constexpr int kReservedEnd = 250;
    static constexpr int kPairCount = 64;

    uint8_t levelPalette[768];     // 256 RGB triplets as installed
    uint8_t workingPalette[768];   // 256 RGB triplets used for drawing
    uint8_t colorCube[4096];       // [r][g][b], 4 bits each, r most significant: nearest working index
    uint8_t cubeColors[768];       // per working index, the cube colour last assigned to it
    uint8_t indexMap[256];         // level palette index -> working palette index
    int32_t nextReserved;          // 200..250
    uint8_t excluded[256];         // 1 = no part in nearest-colour searches
    int32_t mergesUsed;            // stored pairs consumed (0..63)
    uint8_t entryFlags[256];       // 1 for the entries reserved by the manager
    uint8_t pairs[kPairCount][2];  // merge pairs (kept entry, freed entry)
};
static_assert(sizeof(RenderPalette) == 7304, "the palette record has no padding");

class IViewRenderer;

// The plug-in library's exports, looked up by name. A library is accepted
// when its version word has 0x2 in bits 16..19; its capability word tells
// which views it can draw.
inline constexpr int32_t kByxVersion = 0x20000;
inline constexpr int32_t kByxVersionMask = 0xF0000;
inline constexpr bool IsByxVersionAccepted(int32_t version) {
    return (version & kByxVersionMask) == kByxVersion;
}
inline constexpr int32_t kByxCaps2D = 0x1;            // draws the top, side and front views
inline constexpr int32_t kByxCaps3D = 0x1000;         // draws the 3-D view
inline constexpr int32_t kByxCaps3DEditing = 0x2000;  // objects can be edited in the 3-D view
inline constexpr int32_t kByxCapsMipmapping = 0x20000;
inline constexpr int32_t kByxCapsGrid = 0x1000000;  // draws grids (SetGrid)
// Keeps the picture of a frame for the next ones (KeepScene, BeginKeptScene,
// DropKeptScene). The editor calls those operations only on objects of a
// library that reports this bit: libraries made before them lack the slots.
inline constexpr int32_t kByxCapsKeptScene = 0x40000000;

inline constexpr const char* kByxGetInfoName = "BYX_GetInfo";
inline constexpr const char* kByxGetObjectName = "BYX_GetObject";
inline constexpr const char* kByxSetConfigName = "BYX_SetConfig";
inline constexpr const char* kByxGetConfigName = "BYX_GetConfig";

// int BYX_GetInfo(int32_t* info, int32_t* version, int32_t* caps): non-zero
// when it answered.
using ByxGetInfoFn = int (*)(int32_t* info, int32_t* version, int32_t* caps);
// IViewRenderer* BYX_GetObject(): a new renderer object or null.
using ByxGetObjectFn = IViewRenderer* (*)();
// Optional. int BYX_SetConfig(const void* data, int32_t length): the stored
// configuration blob; non-zero when it was taken.
using ByxSetConfigFn = int (*)(const void* data, int32_t length);
// Optional. int BYX_GetConfig(const void** data, int32_t* length): non-zero
// when it gave a blob, which stays the library's (callers copy it).
using ByxGetConfigFn = int (*)(const void** data, int32_t* length);

class IViewRenderer {
public:
    // 0
    virtual ~IViewRenderer() = default;

    // 1: prepares the object for one view; mode kRendererMode3D or
    // kRendererMode2D. A renderer may store a new object of the view's own in
    // *viewSlot (the view then owns it). 0 fails.
    virtual int CreateViewInstance(IViewRenderer** viewSlot, int mode) {
        (void)viewSlot;
        (void)mode;
        return 1;
    }
    // 2: the program instance; 0 fails.
    virtual int SetInstance(void* programInstance) {
        (void)programInstance;
        return 1;
    }
    // 3: the view's pixels (see RenderSurface).
    virtual int Attach(RenderSurface* surface) {
        (void)surface;
        return 1;
    }
    // 8: shows the last frame.
    virtual void Present() {}
    // 9
    virtual void Activate(int active) { (void)active; }
    // 10, 11: client size and window position.
    virtual void Resize(int width, int height) {
        (void)width;
        (void)height;
    }
    virtual void Move(int x, int y) {
        (void)x;
        (void)y;
    }
    // 12
    virtual void Start() {}

    // 13: returns the previous mode word.
    virtual uint32_t SetRenderMode(uint32_t mode) = 0;

    // 14: the box of the whole level; 0 skips the frame's drawing.
    virtual int BeginScene(const CVec3& boxMin, const CVec3& boxMax) {
        (void)boxMin;
        (void)boxMax;
        return 1;
    }
    // 15
    virtual void EndScene() {}

    // 17: indexCount is 3 per triangle.
    virtual void DrawTriangles(int vertexCount, int indexCount, const RenderVertex* vertices,
                               const uint16_t* indices) = 0;
    // 18: indexCount is 2 per edge.
    virtual void DrawEdges(int vertexCount, int indexCount, const RenderVertex* vertices,
                           const uint16_t* indices) = 0;
    // 19: textureRecords holds one packed record per polygon: texture handle
    // (0 = none), x offset, y offset, x scale, y scale, rotation, vertex count
    // (seven 32-bit words), then u, v (float) per polygon vertex.
    virtual void DrawTexturedPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                                      const int32_t* polygons, const CPlane* planes,
                                      const void* textureRecords) = 0;
    // 20
    virtual void DrawPolygons(int vertexCount, int polygonCount, const RenderVertex* vertices,
                              const int32_t* polygons, const CPlane* planes) = 0;
    // 23: box in the coordinates of the last matrix set; 0 means skip the object.
    virtual int IsBoxVisible(const CVec3& boxMin, const CVec3& boxMax) = 0;

    // 24: non-zero when the renderer wants the level's lights this frame
    // (SetAmbient, SetSun, AddLight, then EndLights follow).
    virtual int UsesLights() { return 0; }
    // 25
    virtual void EndLights() {}
    // 26, 27, 28: azimuth and elevation in degrees.
    virtual void SetAmbient(uint32_t rgb) { (void)rgb; }
    virtual void SetSun(uint32_t rgb, float azimuth, float elevation) {
        (void)rgb;
        (void)azimuth;
        (void)elevation;
    }
    virtual void AddLight(uint32_t rgb, float range, const CVec3& position) {
        (void)rgb;
        (void)range;
        (void)position;
    }

    // 30: used by the draw calls that follow.
    virtual void SetWorldMatrix(const CMat4& matrix) = 0;

    // 33: 2-D scale, screen pixels per world unit.
    virtual void SetZoom(float zoom) { (void)zoom; }
    // 34
    virtual void SetCamera(const CVec3& eye, const CVec3& target, const CVec3& up) {
        (void)eye;
        (void)target;
        (void)up;
    }
    // 35: the editor's palette object; it lives for the whole program run and
    // is handed over again whenever its colours change.
    virtual void SetPalette(const RenderPalette* palette) { (void)palette; }
    // 36: three colour table rows: grid, every hi-th grid line, grid axes.
    virtual void SetGridColors(const EditorColor* rows) { (void)rows; }
    // 37: one colour table row.
    virtual void SetBackColor(const EditorColor* row) { (void)row; }

    // 40: the low byte is a palette index; returns the previous word.
    virtual uint32_t SetColor(uint32_t color) = 0;
    // 42: eight shade indices, or null before textured polygons. The result is
    // only used as the upper bytes of the next SetColor.
    virtual uint32_t SetFill(const uint8_t* shades) = 0;

    // 43: takes a copy of a picture (bits per pixel 8: level palette indices,
    // 16: RGB 5:6:5 words, 24: R, G, B bytes, 32: a byte not used, then R, G,
    // B) and stores its handle (never 0) in *handle; 0 fails with *handle 0.
    // reserved is 0.
    virtual int CreateTexture(uint32_t* handle, const void* pixels, int reserved, int width, int height,
                              int bitsPerPixel) {
        (void)pixels;
        (void)reserved;
        (void)width;
        (void)height;
        (void)bitsPerPixel;
        if (handle) *handle = 0;
        return 0;
    }
    // 45: frees the texture and sets *handle to 0.
    virtual void ReleaseTexture(uint32_t* handle) {
        if (handle) *handle = 0;
    }

    // 47: a point drawn at a screen position the caller projected before.
    virtual void DrawPointAt(const CVec3& point, int size, const int32_t* screenXY) {
        (void)point;
        (void)size;
        (void)screenXY;
    }
    // 48
    virtual void DrawPoint(const CVec3& point, int size) = 0;
    // 49
    virtual void DrawLine(const CVec3& a, const CVec3& b) = 0;

    // 51: the ray through client point (x, y): origin and unit direction in
    // world coordinates; the part of the ray the view shows runs from
    // *nearDistance to *farDistance along it. 0 when there is none.
    virtual int Unproject(int x, int y, CLine3* ray, float* farDistance, float* nearDistance) {
        (void)x;
        (void)y;
        (void)ray;
        (void)farDistance;
        (void)nearDistance;
        return 0;
    }
    // 52: the client point of a world point; 0 when it is off screen.
    virtual int Project(const CVec3& point, int* x, int* y) {
        (void)point;
        (void)x;
        (void)y;
        return 0;
    }
    // 54: query 1 asks whether the renderer has a settings dialog, 0 shows it.
    virtual int Properties(int query) {
        (void)query;
        return 0;
    }

    // 55: change 0 only reads; returns the view depth.
    virtual float ChangeViewDepth(float change) = 0;
    // 56: returns the depth now in force.
    virtual float SetViewDepth(float depth) { return depth; }
    // 57: grid mode (0 none), grid spacing, every hi-th line stronger, auto
    // spacing flag, the smallest spacing in pixels that auto spacing allows.
    // Non-zero when the grid changed (the view should be drawn again).
    virtual int SetGrid(int mode, float* size, int* hi, int* autoSize, int minPixels) {
        (void)mode;
        (void)size;
        (void)hi;
        (void)autoSize;
        (void)minPixels;
        return 0;
    }
    // 60: the callback the renderer calls with the notify codes above, from
    // inside any of its operations.
    virtual void SetNotify(RendererNotifyFn notify) { (void)notify; }

    // The operations below follow the others so that the slots above keep
    // their places; only objects of kByxCapsKeptScene libraries have them.
    //
    // 61: keeps a copy of the frame drawn since BeginScene (its pixels and
    // whatever the drawing compares against), for BeginKeptScene; non-zero
    // when it did. Called inside a frame; drawing goes on after it.
    virtual int KeepScene() { return 0; }
    // 62: in place of BeginScene, begins a frame that holds the kept copy;
    // 0 (and no frame begun) when there is none or the copy no longer fits:
    // the surface, camera, depth, grid, palette, colours, settings or
    // textures it was drawn with have changed, or the box would change it.
    // The caller then begins an ordinary frame.
    virtual int BeginKeptScene(const CVec3& boxMin, const CVec3& boxMax) {
        (void)boxMin;
        (void)boxMax;
        return 0;
    }
    // 63: the kept copy is of no further use.
    virtual void DropKeptScene() {}
};
