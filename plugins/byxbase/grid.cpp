#include "plugins/byxbase/grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace byx {

namespace {

// Lines more than this many per axis are not drawn (a grid finer than the
// pixels is no help and would take long).
constexpr double kMaxLines = 4096.0;

// 0 minor line, 1 major line (every hi-th), 2 an axis.
int LineClass(long long index, const GridSettings& grid) {
    if (index == 0) return 2;
    if (grid.hi > 0 && index % grid.hi == 0) return 1;
    return 0;
}

uint32_t ClassColor(int lineClass, const GridColors& colors) {
    return lineClass == 2 ? colors.axes : lineClass == 1 ? colors.major : colors.minor;
}

// The world coordinate of a 2-D view's screen axis: the camera axis is a
// world axis or its opposite, so multiples of the spacing along it are the
// same lines either way.
double AxisCoordinate(V3 p, V3 axis) {
    return double(p.x) * axis.x + double(p.y) * axis.y + double(p.z) * axis.z;
}

}  // namespace

float GridSpacing2D(const GridSettings& grid, float zoom) {
    if (grid.mode == 0 || !(grid.size > 0.0f) || !std::isfinite(grid.size) || !(zoom > 0.0f)) return 0.0f;
    double spacing = grid.size;
    if (grid.autoSize) {
        const double least = grid.minPixels > 0 ? grid.minPixels : 1;
        while (spacing * zoom < least && spacing < 1e9) spacing *= 2.0;
    } else if (spacing * zoom < 2.0) {
        return 0.0f;
    }
    return float(spacing);
}

float DrawGrid2D(Raster& raster, const Camera& camera, const GridSettings& grid, const GridColors& colors) {
    const float spacing = GridSpacing2D(grid, camera.Zoom());
    if (spacing == 0.0f || !raster.Ready()) return 0.0f;
    const double zoom = camera.Zoom();
    const int width = raster.Width(), height = raster.Height();
    const double cu = AxisCoordinate(camera.Target(), camera.Right());
    const double cv = AxisCoordinate(camera.Target(), camera.Down());
    // World range shown along each screen axis.
    const double u0 = cu + (-0.5 - camera.CentreX()) / zoom,
                 u1 = cu + (width - 0.5 - camera.CentreX()) / zoom;
    const double v0 = cv + (-0.5 - camera.CentreY()) / zoom,
                 v1 = cv + (height - 0.5 - camera.CentreY()) / zoom;
    const long long iu0 = (long long)std::ceil(u0 / spacing), iu1 = (long long)std::floor(u1 / spacing);
    const long long iv0 = (long long)std::ceil(v0 / spacing), iv1 = (long long)std::floor(v1 / spacing);
    if (double(iu1 - iu0) > kMaxLines || double(iv1 - iv0) > kMaxLines) return spacing;

    const DepthRule none;  // the grid lies under everything
    const auto column = [&](long long i) {
        return int(std::floor(camera.CentreX() + (i * double(spacing) - cu) * zoom + 0.5));
    };
    const auto row = [&](long long j) {
        return int(std::floor(camera.CentreY() + (j * double(spacing) - cv) * zoom + 0.5));
    };
    if (grid.mode == 2) {
        for (long long j = iv0; j <= iv1; ++j)
            for (long long i = iu0; i <= iu1; ++i) {
                const int lineClass = std::min(LineClass(i, grid), LineClass(j, grid));
                const int dotClass = (i == 0 || j == 0) ? 2 : lineClass;
                raster.Plot(column(i), row(j), 0.0f, ClassColor(dotClass, colors), none);
            }
        return spacing;
    }
    // Minor lines first, so major lines and the axes stay whole where they cross.
    // The lines of one pass share their colour, so the pass is drawn row by
    // row, which writes the pixels in memory order.
    std::vector<int> columns;
    for (int pass = 0; pass < 3; ++pass) {
        columns.clear();
        for (long long i = iu0; i <= iu1; ++i)
            if (LineClass(i, grid) == pass) columns.push_back(column(i));
        const uint32_t rgb = ClassColor(pass, colors);
        if (!columns.empty())
            for (int y = 0; y < height; ++y) raster.PlotRow(y, columns, rgb);
        for (long long j = iv0; j <= iv1; ++j)
            if (LineClass(j, grid) == pass) raster.HorizontalRun(row(j), 0, width - 1, rgb);
    }
    return spacing;
}

float DrawGrid3D(Raster& raster, const Camera& camera, const GridSettings& grid, const GridColors& colors,
                 const DepthRule& rule) {
    if (grid.mode == 0 || !(grid.size > 0.0f) || !std::isfinite(grid.size) || !raster.Ready()) return 0.0f;
    constexpr long long kReach = 64;
    const double spacing = grid.size;
    const V3 target = camera.Target();
    const long long ci = (long long)std::floor(target.x / spacing + 0.5);
    const long long cj = (long long)std::floor(target.y / spacing + 0.5);
    const auto line = [&](V3 a, V3 b, uint32_t color) {
        ViewPoint va = camera.ToView(a), vb = camera.ToView(b);
        if (!camera.ClipSegment(va, vb)) return;
        raster.Line(camera.ToScreenVertex(va), camera.ToScreenVertex(vb), color, rule);
    };
    const float lo = 0.0f;
    for (long long k = -kReach; k <= kReach; ++k) {
        const float x = float((ci + k) * spacing), y = float((cj + k) * spacing);
        const float xa = float((ci - kReach) * spacing), xb = float((ci + kReach) * spacing);
        const float ya = float((cj - kReach) * spacing), yb = float((cj + kReach) * spacing);
        line(V3{x, ya, lo}, V3{x, yb, lo}, ClassColor(LineClass(ci + k, grid), colors));
        line(V3{xa, y, lo}, V3{xb, y, lo}, ClassColor(LineClass(cj + k, grid), colors));
    }
    return float(spacing);
}

}  // namespace byx
