#pragma once
// The clearing of a frame and its drawing that meets the depth buffer
// (filled triangles, lines with depth, points), kept in the order it was
// asked for until the frame's pixels are needed. Every pixel takes the
// steps that touch it in that order however the rows are shared out, so the
// raster can draw the list band by band on several threads and leave the
// pixels of a drawing done one step at a time. A step is ready to draw: it passed every test
// that does not depend on the rows it is drawn in.

#include <cstdint>
#include <vector>

#include "plugins/byxbase/draw_rules.h"
#include "plugins/byxbase/projection.h"

namespace byx {

struct DrawList {
    enum Kind : uint8_t { kFan, kLine, kSquare };

    struct Step {
        Kind kind;
        uint32_t index;  // into the list of its kind
        int top;         // the rows it may draw in
        int bottom;
    };
    // The triangles (0, i, i + 1) of count corners from first on.
    struct Fan {
        uint32_t first, count;
        uint32_t style, rule;
    };
    // The end pixels of a line cut to the surface, with depth times w and
    // w at both ends.
    struct Line {
        int x0, y0, x1, y1;
        double dw0, w0, dw1, w1;
        uint32_t rgb, rule;
    };
    struct Square {
        int x, y, size;
        float depth;
        uint32_t rgb, rule;
    };

    // A frame's clearing comes before its steps; rows above clearFrom are
    // cleared already.
    bool clear = false;
    int clearFrom = 0;
    std::vector<Step> steps;
    std::vector<Fan> fans;
    std::vector<ScreenVertex> corners;
    std::vector<Line> lines;
    std::vector<Square> squares;
    // Styles and rules, one entry for a run of steps that share them.
    std::vector<FillStyle> styles;
    std::vector<DepthRule> rules;

    bool Empty() const { return steps.empty() && !clear; }
    void Clear() {
        clear = false;
        clearFrom = 0;
        steps.clear();
        fans.clear();
        corners.clear();
        lines.clear();
        squares.clear();
        styles.clear();
        rules.clear();
    }
};

}  // namespace byx
