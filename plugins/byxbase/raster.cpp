#include "plugins/byxbase/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "plugins/byxbase/band_workers.h"
#include "plugins/byxbase/byx_textures.h"
#include "plugins/byxbase/line_steps.h"

namespace byx {

namespace {

constexpr float kEmptyDepth = std::numeric_limits<float>::infinity();

// Rows a band of the draw list takes, and the least number of steps worth
// sharing out between threads.
constexpr int kBandRows = 32;
constexpr size_t kStepsToShare = 512;

// Twice the signed area of (p, q, (x, y)); positive when (x, y) lies on the
// inner side of the edge p -> q of a triangle with positive area.
double EdgeFunction(const ScreenVertex& p, const ScreenVertex& q, double x, double y) {
    return (double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x);
}

// Top and left edges own the pixels whose centres lie exactly on them (for
// triangles with positive EdgeFunction area, screen y down).
bool IsTopLeft(const ScreenVertex& p, const ScreenVertex& q) {
    const float dy = q.y - p.y;
    const float dx = q.x - p.x;
    return (dy == 0.0f && dx > 0.0f) || dy < 0.0f;
}

bool Inside(double w, bool topLeft) {
    return w > 0.0 || (w == 0.0 && topLeft);
}

// An edge p -> q of a triangle along the pixel rows: EdgeFunction(p, q, x, y)
// computed in the same steps, as the row's term less a term in x. Along a
// row the value is monotonic in x (every step rounds monotonically), so the
// pixels on the inner side of the edge are one run of the row, found from
// an estimate of where the value crosses 0 and the exact test next to it.
struct RowEdge {
    double dx, dy, px, py;
    double slope;  // 1 / dy, for the estimate only
    bool topLeft;

    RowEdge(const ScreenVertex& p, const ScreenVertex& q)
        : dx(double(q.x) - p.x),
          dy(double(q.y) - p.y),
          px(p.x),
          py(p.y),
          slope(dy != 0.0 ? 1.0 / dy : 0.0),
          topLeft(IsTopLeft(p, q)) {}

    double RowTerm(double y) const { return dx * (y - py); }
    double At(double rowTerm, int x) const { return rowTerm - dy * (double(x) - px); }
    bool In(double rowTerm, int x) const { return Inside(At(rowTerm, x), topLeft); }

    // Narrows [left, right] to the pixels of the row on the inner side;
    // false when none is left.
    bool Clip(double rowTerm, int& left, int& right) const {
        if (dy == 0.0) return In(rowTerm, left);
        const double cross = std::clamp(px + rowTerm * slope, double(left) - 1.0, double(right) + 1.0);
        const int near = int(cross);
        if (dy > 0.0) {
            // Inside up to a last pixel.
            int last = std::clamp(near, left - 1, right);
            while (last < right && In(rowTerm, last + 1)) ++last;
            while (last >= left && !In(rowTerm, last)) --last;
            right = last;
        } else {
            // Inside from a first pixel on (the estimate rounded up).
            int first = std::clamp(near + (cross > double(near) ? 1 : 0), left, right + 1);
            while (first > left && In(rowTerm, first - 1)) --first;
            while (first <= right && !In(rowTerm, first)) ++first;
            left = first;
        }
        return left <= right;
    }
};

// x - x is 0 for every finite x and not a number for the others.
bool Finite(const ScreenVertex& v) {
    return (v.x - v.x) + (v.y - v.y) + (v.depth - v.depth) + (v.w - v.w) + (v.u - v.u) + (v.v - v.v) == 0.0f;
}

// Wraps a texture coordinate into 0 .. size - 1.
int WrapTexel(float coordinate, int size) {
    const double c = std::floor(double(coordinate));
    double m = std::fmod(c, double(size));
    if (m < 0.0) m += size;
    const int i = int(m);
    return i >= size ? size - 1 : i;
}

uint32_t ScaleRgb(uint32_t rgb, float light) {
    if (light >= 1.0f) return rgb;
    const auto channel = [light](uint32_t c) { return uint32_t(float(c) * light) & 0xFFu; };
    return channel(rgb >> 16 & 0xFF) << 16 | channel(rgb >> 8 & 0xFF) << 8 | channel(rgb & 0xFF);
}

// Pixel-index bounds of the centres within [lo, hi], clamped to [0, size - 1].
bool Span(double lo, double hi, int size, int& first, int& last) {
    if (!(hi >= 0.0) || !(lo <= size - 1.0)) return false;
    first = int(std::ceil(std::max(lo, 0.0)));
    last = int(std::floor(std::min(hi, size - 1.0)));
    return first <= last;
}

}  // namespace

bool Raster::Begin(const RenderSurface* surface) {
    batch_.Drop();
    list_.Clear();
    pixels_ = nullptr;
    if (!surface || !surface->pixels || surface->width <= 0 || surface->height <= 0) return false;
    if (surface->bitsPerPixel != 16 && surface->bitsPerPixel != 32) return false;
    const int64_t rowBytes = int64_t(surface->width) * (surface->bitsPerPixel / 8);
    if (surface->pitch < rowBytes) return false;
    pixels_ = surface->pixels;
    width_ = surface->width;
    height_ = surface->height;
    pitch_ = surface->pitch;
    bits_ = surface->bitsPerPixel;
    const size_t count = size_t(width_) * size_t(height_);
    if (depth_.size() != count) depth_.assign(count, kEmptyDepth);
    batch_.Resize(width_, height_);
    return true;
}

void Raster::Clear(uint32_t rgb) {
    if (!Ready()) return;
    // Every pixel is written over: what was gathered goes. The pixels are
    // cleared with the draw list, band by band.
    batch_.Drop();
    list_.Clear();
    list_.clear = true;
    clearRow_.resize(size_t(width_) * size_t(bits_ / 8));
    for (int x = 0; x < width_; ++x) {
        if (bits_ == 32) {
            const uint32_t word = rgb & 0xFFFFFFu;
            std::memcpy(clearRow_.data() + size_t(x) * 4, &word, 4);
        } else {
            const uint16_t word = Pack555(rgb);
            std::memcpy(clearRow_.data() + size_t(x) * 2, &word, 2);
        }
    }
    touched_.Add(0, 0, width_ - 1, height_ - 1);
    // The depth buffer is emptied when the frame first uses it: wireframe
    // views never do, and it is as large as the pixels.
    depthStale_ = true;
}

void Raster::ClearRows(Rows rows) {
    rows.first = std::max(rows.first, list_.clearFrom);
    // Every row copied from a row of the colour made once a clearing.
    const uint8_t* cleared = clearRow_.data();
    const size_t rowBytes = clearRow_.size();
    for (int y = rows.first; y <= rows.last; ++y)
        std::memcpy(pixels_ + size_t(y) * size_t(pitch_), cleared, rowBytes);
}

void Raster::EmptyStaleDepth() {
    std::fill(depth_.begin(), depth_.end(), kEmptyDepth);
    depthStale_ = false;
}

void Raster::ClearUpTo(int y) {
    if (!batch_.Empty()) WriteBatch();
    if (!list_.steps.empty()) {
        WriteList();
        return;
    }
    if (!list_.clear) return;
    // The grid of a 2-D view goes down the rows right after the clearing:
    // each row is cleared just before it is drawn on.
    ClearRows(Rows{list_.clearFrom, y});
    list_.clearFrom = std::max(list_.clearFrom, y + 1);
    if (list_.clearFrom >= height_) list_.Clear();
}

void Raster::HorizontalRun(int y, int x0, int x1, uint32_t rgb) {
    if (!Ready() || y < 0 || y >= height_) return;
    ClearUpTo(y);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (x0 <= x1) touched_.Add(x0, y, x1, y);
    for (int x = x0; x <= x1; ++x) Put(x, y, rgb);
}

void Raster::PlotRow(int y, const std::vector<int>& columns, uint32_t rgb) {
    if (!Ready() || y < 0 || y >= height_) return;
    ClearUpTo(y);
    // The row's written span goes to the touched box once.
    int left = width_, right = -1;
    for (int x : columns)
        if (x >= 0 && x < width_) {
            left = std::min(left, x);
            right = std::max(right, x);
            Put(x, y, rgb);
        }
    if (left <= right) touched_.Add(left, y, right, y);
}

void Raster::Put(int x, int y, uint32_t rgb) {
    uint8_t* p = pixels_ + size_t(y) * size_t(pitch_);
    if (bits_ == 32) {
        const uint32_t word = rgb & 0xFFFFFFu;
        std::memcpy(p + size_t(x) * 4, &word, 4);
    } else {
        const uint16_t word = Pack555(rgb);
        std::memcpy(p + size_t(x) * 2, &word, 2);
    }
}

uint32_t Raster::Pixel(int x, int y) {
    if (!Ready() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    Finish();
    const uint8_t* p = pixels_ + size_t(y) * size_t(pitch_);
    if (bits_ == 32) {
        uint32_t word = 0;
        std::memcpy(&word, p + size_t(x) * 4, 4);
        return word & 0xFFFFFFu;
    }
    uint16_t word = 0;
    std::memcpy(&word, p + size_t(x) * 2, 2);
    const uint32_t r = (word >> 10 & 0x1F) << 3, g = (word >> 5 & 0x1F) << 3, b = (word & 0x1F) << 3;
    return r << 16 | g << 8 | b;
}

uint32_t Raster::KeepRule(const DepthRule& rule) {
    if (!batch_.Empty()) WriteBatch();
    if ((rule.test || rule.write) && depthStale_) EmptyStaleDepth();
    std::vector<DepthRule>& rules = list_.rules;
    const DepthRule* last = rules.empty() ? nullptr : &rules.back();
    if (!last || last->test != rule.test || last->write != rule.write || last->bias != rule.bias ||
        last->nearLimit != rule.nearLimit || last->farLimit != rule.farLimit)
        rules.push_back(rule);
    return uint32_t(rules.size() - 1);
}

bool Raster::DepthPasses(int x, int y, float depth, const DepthRule& rule) {
    if (!(depth >= rule.nearLimit && depth <= rule.farLimit)) return false;
    if (!rule.test && !rule.write) return true;
    float& stored = depth_[size_t(y) * size_t(width_) + size_t(x)];
    if (rule.test && depth - rule.bias > stored) return false;
    if (rule.write) stored = depth;
    return true;
}

void Raster::Plot(int x, int y, float depth, uint32_t rgb, const DepthRule& rule) {
    // One pixel is the square of size 1.
    Square(x, y, 1, depth, rgb, rule);
}

void Raster::Square(int x, int y, int size, float depth, uint32_t rgb, const DepthRule& rule) {
    if (!Ready()) return;
    size = std::clamp(size, 1, 64);
    const int x0 = x - (size - 1) / 2;
    const int y0 = y - (size - 1) / 2;
    if (x0 + size <= 0 || y0 + size <= 0 || x0 >= width_ || y0 >= height_) return;
    touched_.Add(std::max(x0, 0), std::max(y0, 0), std::min(x0 + size - 1, width_ - 1),
                 std::min(y0 + size - 1, height_ - 1));
    const uint32_t ruleIndex = KeepRule(rule);
    list_.steps.push_back({DrawList::kSquare, uint32_t(list_.squares.size()), std::max(y0, 0),
                           std::min(y0 + size - 1, height_ - 1)});
    list_.squares.push_back({x0, y0, size, depth, rgb, ruleIndex});
}

void Raster::DrawSquare(const DrawList::Square& square, Rows rows) {
    const DepthRule& rule = list_.rules[square.rule];
    const int top = std::max(square.y, rows.first), bottom = std::min(square.y + square.size - 1, rows.last);
    for (int y = top; y <= bottom; ++y)
        for (int i = 0; i < square.size; ++i) {
            const int x = square.x + i;
            if (x >= 0 && x < width_ && DepthPasses(x, y, square.depth, rule)) Put(x, y, square.rgb);
        }
}

void Raster::Line(const ScreenVertex& a, const ScreenVertex& b, uint32_t rgb, const DepthRule& rule) {
    if (!Ready()) return;
    // Most lines of a level lie wholly inside the surface and are drawn
    // without depth: no cut, no depth per pixel. (Comparisons with a NaN
    // fail, so such ends take the general way, which refuses them.)
    int ends[4];
    if (PlainEnds(a, b, rule, ends)) {
        PlainLine(ends[0], ends[1], ends[2], ends[3], rgb);
        return;
    }
    if (!Finite(a) || !Finite(b)) return;
    // Cut the line to the pixel centres' rectangle (Liang-Barsky), so a line
    // far outside the surface costs nothing.
    const double lo[2] = {-0.49, -0.49};
    const double hi[2] = {width_ - 0.51, height_ - 0.51};
    const double start[2] = {a.x, a.y};
    const double delta[2] = {double(b.x) - a.x, double(b.y) - a.y};
    double t0 = 0.0, t1 = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        const double p[2] = {-delta[axis], delta[axis]};
        const double q[2] = {start[axis] - lo[axis], hi[axis] - start[axis]};
        for (int side = 0; side < 2; ++side) {
            if (p[side] == 0.0) {
                if (q[side] < 0.0) return;
                continue;
            }
            const double r = q[side] / p[side];
            if (p[side] < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
    }
    if (t0 > t1) return;

    const auto at = [&](double t, double& x, double& y, double& dw, double& w) {
        x = a.x + t * delta[0];
        y = a.y + t * delta[1];
        w = a.w + t * (double(b.w) - a.w);
        dw = double(a.depth) * a.w + t * (double(b.depth) * b.w - double(a.depth) * a.w);
    };
    double x0, y0, dw0, w0, x1, y1, dw1, w1;
    at(t0, x0, y0, dw0, w0);
    at(t1, x1, y1, dw1, w1);
    const int ix0 = int(std::floor(x0 + 0.5)), iy0 = int(std::floor(y0 + 0.5));
    const int ix1 = int(std::floor(x1 + 0.5)), iy1 = int(std::floor(y1 + 0.5));

    // Without a depth test or write, and with both ends within the shown
    // depth, every pixel between them is too (depth runs monotonically along
    // the line).
    const auto endDepth = [](double dw, double w) { return float(w != 0.0 ? dw / w : 0.0); };
    const float depthA = endDepth(dw0, w0), depthB = endDepth(dw1, w1);
    touched_.Add(std::max(std::min(ix0, ix1), 0), std::max(std::min(iy0, iy1), 0),
                 std::min(std::max(ix0, ix1), width_ - 1), std::min(std::max(iy0, iy1), height_ - 1));
    if (!rule.test && !rule.write && depthA >= rule.nearLimit && depthA <= rule.farLimit &&
        depthB >= rule.nearLimit && depthB <= rule.farLimit) {
        PlainLine(ix0, iy0, ix1, iy1, rgb);
        return;
    }
    const uint32_t ruleIndex = KeepRule(rule);
    list_.steps.push_back({DrawList::kLine, uint32_t(list_.lines.size()), std::max(std::min(iy0, iy1), 0),
                           std::min(std::max(iy0, iy1), height_ - 1)});
    list_.lines.push_back({ix0, iy0, ix1, iy1, dw0, w0, dw1, w1, rgb, ruleIndex});
}

// The plain line's pixels, depth through 1 / w along the way.
void Raster::DrawLine(const DrawList::Line& line, Rows rows) {
    const DepthRule& rule = list_.rules[line.rule];
    const int steps = std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0));
    int i = 0;
    ForEachLinePixel(line.x0, line.y0, line.x1, line.y1, [&](int x, int y) {
        if (y >= rows.first && y <= rows.last && x >= 0 && y >= 0 && x < width_ && y < height_) {
            const double t = steps ? double(i) / steps : 0.0;
            const double w = line.w0 + t * (line.w1 - line.w0);
            const double depth = w != 0.0 ? (line.dw0 + t * (line.dw1 - line.dw0)) / w : 0.0;
            if (DepthPasses(x, y, float(depth), rule)) Put(x, y, line.rgb);
        }
        ++i;
    });
}

void Raster::PlainLine(int x0, int y0, int x1, int y1, uint32_t rgb) {
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x0 >= width_ || x1 >= width_ || y0 >= height_ ||
        y1 >= height_)
        return;
    touched_.Add(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    if (!list_.Empty()) WriteList();
    if (!batch_.Usable()) {
        DrawPlainLine(x0, y0, x1, y1, rgb, Rows{0, height_ - 1});
        return;
    }
    rgb &= 0xFFFFFFu;
    if (!batch_.Empty() && batch_.Rgb() != rgb) WriteBatch();
    if (batch_.Empty()) batch_.Start(rgb);
    batch_.Add(x0, y0, x1, y1);
}

void Raster::WriteBatch() {
    batch_.Write(pixels_, pitch_, bits_, bits_ == 32 ? batch_.Rgb() : Pack555(batch_.Rgb()));
}

void Raster::DrawPlainLine(int x0, int y0, int x1, int y1, uint32_t rgb, Rows rows) {
    ForEachLinePixel(x0, y0, x1, y1, [&](int x, int y) {
        if (y >= rows.first && y <= rows.last) Put(x, y, rgb);
    });
}

void Raster::Fan(const ScreenVertex* corners, int count, const FillStyle& style, const DepthRule& rule) {
    if (!Ready() || count < 3) return;
    // The pixels the corners span (a triangle with a corner that is not a
    // number draws nothing).
    double low = std::numeric_limits<double>::infinity(), high = -low, leftmost = low, rightmost = high;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(corners[i].x) && std::isfinite(corners[i].y)) {
            low = std::min(low, double(corners[i].y));
            high = std::max(high, double(corners[i].y));
            leftmost = std::min(leftmost, double(corners[i].x));
            rightmost = std::max(rightmost, double(corners[i].x));
        }
    int top, bottom, left, right;
    if (!Span(low, high, height_, top, bottom) || !Span(leftmost, rightmost, width_, left, right)) return;
    touched_.Add(left, top, right, bottom);
    const uint32_t ruleIndex = KeepRule(rule);
    std::vector<FillStyle>& styles = list_.styles;
    const FillStyle* last = styles.empty() ? nullptr : &styles.back();
    if (!last || last->rgb != style.rgb || last->texture != style.texture ||
        last->indexRgb != style.indexRgb || last->light != style.light)
        styles.push_back(style);
    list_.steps.push_back({DrawList::kFan, uint32_t(list_.fans.size()), top, bottom});
    list_.fans.push_back(
        {uint32_t(list_.corners.size()), uint32_t(count), uint32_t(styles.size() - 1), ruleIndex});
    list_.corners.insert(list_.corners.end(), corners, corners + count);
}

void Raster::DrawFan(const DrawList::Fan& fan, Rows rows) {
    const ScreenVertex* corners = list_.corners.data() + fan.first;
    const FillStyle& style = list_.styles[fan.style];
    const DepthRule& rule = list_.rules[fan.rule];
    for (uint32_t i = 1; i + 1 < fan.count; ++i)
        DrawTriangle(corners[0], corners[i], corners[i + 1], style, rule, rows);
}

void Raster::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b0, const ScreenVertex& c0,
                          const FillStyle& style, const DepthRule& rule, Rows rows) {
    if (!Finite(a) || !Finite(b0) || !Finite(c0)) return;
    const ScreenVertex* bp = &b0;
    const ScreenVertex* cp = &c0;
    double area = EdgeFunction(a, *bp, cp->x, cp->y);
    if (area == 0.0) return;
    if (area < 0.0) {
        std::swap(bp, cp);
        area = -area;
    }
    const ScreenVertex &b = *bp, &c = *cp;
    int x0, x1, y0, y1;
    if (!Span(std::min({double(a.x), double(b.x), double(c.x)}),
              std::max({double(a.x), double(b.x), double(c.x)}), width_, x0, x1))
        return;
    if (!Span(std::min({double(a.y), double(b.y), double(c.y)}),
              std::max({double(a.y), double(b.y), double(c.y)}), height_, y0, y1))
        return;
    y0 = std::max(y0, rows.first);
    y1 = std::min(y1, rows.last);
    // The three edges, each opposite its vertex.
    const RowEdge ea(b, c), eb(c, a), ec(a, b);
    const Texture* texture = style.texture;
    const bool perspective = a.w != 1.0f || b.w != 1.0f || c.w != 1.0f;
    const uint32_t flat = ScaleRgb(style.rgb, style.light);
    // Most pixels of a level lie behind others: a pixel whose depth clearly
    // fails the test is passed over before the exact depth, with its four
    // divisions, is worked out. In perspective the depth is a weighted mean
    // of the corners' depths with weights of one sign, and the estimate
    // comes within a few units of the last place of the exact value; the
    // margin is far wider than that and than the rounding to float.
    const bool estimate = perspective && rule.test && rule.bias == 0.0f && a.w > 0.0f && b.w > 0.0f &&
                          c.w > 0.0f && a.depth > 0.0f && b.depth > 0.0f && c.depth > 0.0f;
    const double aw = a.w, bw = b.w, cw = c.w;
    const double adw = double(a.depth) * a.w, bdw = double(b.depth) * b.w, cdw = double(c.depth) * c.w;

    for (int y = y0; y <= y1; ++y) {
        const double ya = double(y);
        const double ra = ea.RowTerm(ya), rb = eb.RowTerm(ya), rc = ec.RowTerm(ya);
        int left = x0, right = x1;
        if (!ea.Clip(ra, left, right) || !eb.Clip(rb, left, right) || !ec.Clip(rc, left, right)) continue;
        const float* depthRow = depth_.data() + size_t(y) * size_t(width_);
        for (int x = left; x <= right; ++x) {
            const double wa = ea.At(ra, x), wb = eb.At(rb, x), wc = ec.At(rc, x);
            if (estimate) {
                const double weights = wa * aw + wb * bw + wc * cw;
                const double weighted = wa * adw + wb * bdw + wc * cdw;
                if (weighted > (double(depthRow[x]) * (1.0 + 2e-6) + 1e-29) * weights) continue;
            }
            const double la = wa / area, lb = wb / area, lc = wc / area;
            double depth, u = 0.0, v = 0.0;
            if (perspective) {
                const double iw = la * a.w + lb * b.w + lc * c.w;
                if (!(iw > 0.0)) continue;
                depth = (la * a.depth * a.w + lb * b.depth * b.w + lc * c.depth * c.w) / iw;
                if (texture) {
                    u = (la * a.u * a.w + lb * b.u * b.w + lc * c.u * c.w) / iw;
                    v = (la * a.v * a.w + lb * b.v * b.w + lc * c.v * c.w) / iw;
                }
            } else {
                depth = la * a.depth + lb * b.depth + lc * c.depth;
                if (texture) {
                    u = la * a.u + lb * b.u + lc * c.u;
                    v = la * a.v + lb * b.v + lc * c.v;
                }
            }
            if (!DepthPasses(x, y, float(depth), rule)) continue;
            uint32_t rgb = flat;
            if (texture) {
                const int tx = WrapTexel(float(u), texture->width);
                const int ty = WrapTexel(float(v), texture->height);
                uint32_t texel = texture->texels[size_t(ty) * size_t(texture->width) + size_t(tx)];
                if (texture->indexed)
                    texel = style.indexRgb ? style.indexRgb[texel & 0xFF] : texel * 0x010101u;
                rgb = ScaleRgb(texel, style.light);
            }
            Put(x, y, rgb);
        }
    }
}

void Raster::DrawStep(const DrawList::Step& step, Rows rows) {
    rows.first = std::max(rows.first, step.top);
    rows.last = std::min(rows.last, step.bottom);
    if (rows.first > rows.last) return;
    switch (step.kind) {
        case DrawList::kFan:
            DrawFan(list_.fans[step.index], rows);
            break;
        case DrawList::kLine:
            DrawLine(list_.lines[step.index], rows);
            break;
        case DrawList::kSquare:
            DrawSquare(list_.squares[step.index], rows);
            break;
    }
}

void Raster::WriteList() {
    const std::vector<DrawList::Step>& steps = list_.steps;
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    BandWorkers& workers = BandWorkers::Shared();
    // Clearing alone is not worth waking the workers for; with a long list
    // each band clears its own rows.
    if (steps.size() < kStepsToShare || bands < 2 || workers.Threads() < 2) {
        if (list_.clear) ClearRows(Rows{0, height_ - 1});
        for (const DrawList::Step& step : steps) DrawStep(step, Rows{0, height_ - 1});
        list_.Clear();
        return;
    }
    // Each band draws the steps that reach it, in the list's order; the
    // bands share no pixel.
    if (bandSteps_.size() < size_t(bands)) bandSteps_.resize(size_t(bands));
    for (int band = 0; band < bands; ++band) bandSteps_[size_t(band)].clear();
    for (uint32_t i = 0; i < uint32_t(steps.size()); ++i)
        for (int band = steps[i].top / kBandRows; band <= steps[i].bottom / kBandRows; ++band)
            bandSteps_[size_t(band)].push_back(i);
    workers.Run(bands, [&](int band) {
        const Rows rows{band * kBandRows, std::min((band + 1) * kBandRows, height_) - 1};
        if (list_.clear) ClearRows(rows);
        for (uint32_t i : bandSteps_[size_t(band)]) DrawStep(steps[i], rows);
    });
    list_.Clear();
}

}  // namespace byx
