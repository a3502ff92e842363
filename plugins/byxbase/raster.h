#pragma once
// Writing pixels into a view's surface: clearing, points, lines and filled or
// textured triangles, with a depth buffer. Everything arrives in screen
// coordinates (pixel centres at whole numbers) and is cut to the surface, so
// no coordinate a caller passes can write outside it.
//
// Fill rule: a pixel belongs to a triangle when its centre lies inside, or on
// a top or left edge; two triangles sharing an edge never both draw a pixel
// of it, and a square from x0 to x1 covers the pixels x0 .. x1 - 1.
//
// Lines without depth are gathered and written when something else is drawn,
// the colour changes or the frame is finished (Finish); drawing that meets
// the depth buffer is kept in a draw list until something else is drawn or
// the frame is finished, and then drawn band by band, on several threads
// when the list is long. The surface holds the whole picture after Finish.

#include <cstdint>
#include <vector>

#include "level/objects/view_renderer.h"
#include "plugins/byxbase/draw_list.h"
#include "plugins/byxbase/draw_rules.h"
#include "plugins/byxbase/line_batch.h"
#include "plugins/byxbase/projection.h"

namespace byx {

// A rectangle of pixels, both corners included; empty while x0 > x1.
struct PixelBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Empty() const { return x0 > x1 || y0 > y1; }
    void Add(int ax0, int ay0, int ax1, int ay1) {
        x0 = ax0 < x0 ? ax0 : x0;
        y0 = ay0 < y0 ? ay0 : y0;
        x1 = ax1 > x1 ? ax1 : x1;
        y1 = ay1 > y1 ? ay1 : y1;
    }
    void Add(const PixelBox& b) {
        if (!b.Empty()) Add(b.x0, b.y0, b.x1, b.y1);
    }
};

// A copy of a frame: its pixels, row by row, and its depth buffer (none when
// the frame had not used it yet).
struct RasterCopy {
    std::vector<uint8_t> pixels;
    std::vector<float> depth;
    bool depthUsed = false;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bits = 0;
};

class Raster {
public:
    // Takes the surface for a frame; false (and nothing can be drawn) when it
    // has no pixels, a size of 0, a depth other than 16 or 32 bits or a pitch
    // too small for its rows. The depth buffer is kept between frames; lines
    // gathered and not finished are dropped.
    bool Begin(const RenderSurface* surface);
    // Writes what was gathered so far.
    void Finish() {
        if (!batch_.Empty()) WriteBatch();
        if (!list_.Empty()) WriteList();
    }
    // Drops what was gathered (the surface's memory is going away).
    void Forget() {
        batch_.Drop();
        list_.Clear();
    }
    bool Ready() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Every pixel to the colour and the depth buffer to "nothing drawn".
    void Clear(uint32_t rgb);
    void Plot(int x, int y, float depth, uint32_t rgb, const DepthRule& rule);
    // A size x size square around (x, y); sizes below 1 draw one pixel.
    void Square(int x, int y, int size, float depth, uint32_t rgb, const DepthRule& rule);
    // Both end pixels included.
    void Line(const ScreenVertex& a, const ScreenVertex& b, uint32_t rgb, const DepthRule& rule);
    // The end pixels of a line that lies inside the surface and needs no
    // depth: Line draws it as PlainLine between them. False for any other.
    bool PlainEnds(const ScreenVertex& a, const ScreenVertex& b, const DepthRule& rule,
                   int (&ends)[4]) const {
        // (Comparisons with a NaN fail, so such ends are refused.)
        const float right = float(width_) - 0.51f, bottom = float(height_) - 0.51f;
        if (rule.test || rule.write ||
            !(a.x >= -0.49f && a.x <= right && b.x >= -0.49f && b.x <= right && a.y >= -0.49f &&
              a.y <= bottom && b.y >= -0.49f && b.y <= bottom && a.depth >= rule.nearLimit &&
              a.depth <= rule.farLimit && b.depth >= rule.nearLimit && b.depth <= rule.farLimit))
            return false;
        ends[0] = int(a.x + 0.5f);
        ends[1] = int(a.y + 0.5f);
        ends[2] = int(b.x + 0.5f);
        ends[3] = int(b.y + 0.5f);
        return true;
    }
    // Bresenham between two pixels of the surface, no depth; nothing when
    // an end lies outside. Gathered until Finish or another drawing.
    void PlainLine(int x0, int y0, int x1, int y1, uint32_t rgb);
    // The pixels x0..x1 of row y, cut to the surface, and the pixels of row
    // y in the given columns that lie on it; no depth.
    void HorizontalRun(int y, int x0, int x1, uint32_t rgb);
    void PlotRow(int y, const std::vector<int>& columns, uint32_t rgb);
    // The triangles (0, i, i + 1) of the corners, one after another.
    void Fan(const ScreenVertex* corners, int count, const FillStyle& style, const DepthRule& rule);

    // The pixel as 0x00RRGGBB (16-bit pixels expanded), what was gathered
    // written first.
    uint32_t Pixel(int x, int y);

    // The frame drawn so far into the copy, and back (raster_copy.cpp). Restore
    // is false, and changes nothing, for a copy of another size or format.
    // With a box only that part comes back: the caller knows the rest holds
    // the copy already.
    void Keep(RasterCopy& copy);
    bool Restore(const RasterCopy& copy, const PixelBox* only = nullptr);

    // The pixels written since ForgetTouched (Clear writes them all).
    const PixelBox& Touched() const { return touched_; }
    void ForgetTouched() { touched_ = PixelBox(); }

private:
    // The rows a drawing may write, first..last.
    struct Rows {
        int first;
        int last;
    };

    void Put(int x, int y, uint32_t rgb);
    void WriteBatch();
    void WriteList();
    void DrawStep(const DrawList::Step& step, Rows rows);
    void DrawPlainLine(int x0, int y0, int x1, int y1, uint32_t rgb, Rows rows);
    void DrawSquare(const DrawList::Square& square, Rows rows);
    void DrawLine(const DrawList::Line& line, Rows rows);
    // The rows of the frame's clearing in rows that are not cleared yet.
    void ClearRows(Rows rows);
    // Everything gathered written, except that of a pending clearing only
    // the rows down to y are cleared.
    void ClearUpTo(int y);
    void DrawFan(const DrawList::Fan& fan, Rows rows);
    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                      const FillStyle& style, const DepthRule& rule, Rows rows);
    // Before a drawing with the rule is kept: the depth buffer of a cleared
    // frame is emptied, and lines gathered are written.
    uint32_t KeepRule(const DepthRule& rule);
    void EmptyStaleDepth();
    // The depth buffer must be current (see KeepRule).
    bool DepthPasses(int x, int y, float depth, const DepthRule& rule);

    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int bits_ = 32;
    std::vector<float> depth_;
    bool depthStale_ = false;  // cleared frame whose depth buffer is still the old one
    LineBatch batch_;
    DrawList list_;
    std::vector<uint8_t> clearRow_;                 // a row of the frame's clearing colour
    std::vector<std::vector<uint32_t>> bandSteps_;  // per band, the steps that reach it
    PixelBox touched_;
};

// 0x00RRGGBB to RGB 5:5:5.
inline uint16_t Pack555(uint32_t rgb) {
    return uint16_t(((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
}
// A colour table word 0x00BBGGRR to 0x00RRGGBB.
inline uint32_t FromColorRef(uint32_t bgr) {
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace byx
