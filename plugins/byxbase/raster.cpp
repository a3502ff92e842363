#include "plugins/byxbase/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "plugins/byxbase/byx_textures.h"

namespace byx {

namespace {

constexpr float kEmptyDepth = std::numeric_limits<float>::infinity();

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

bool Finite(const ScreenVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.depth) && std::isfinite(v.w) &&
           std::isfinite(v.u) && std::isfinite(v.v);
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
    return true;
}

void Raster::Clear(uint32_t rgb) {
    if (!Ready()) return;
    // The first row pixel by pixel, the others copied from it.
    for (int x = 0; x < width_; ++x) Put(x, 0, rgb);
    const size_t rowBytes = size_t(width_) * size_t(bits_ / 8);
    for (int y = 1; y < height_; ++y) std::memcpy(pixels_ + size_t(y) * size_t(pitch_), pixels_, rowBytes);
    touched_.Add(0, 0, width_ - 1, height_ - 1);
    // The depth buffer is emptied when the frame first uses it: wireframe
    // views never do, and it is as large as the pixels.
    depthStale_ = true;
}

void Raster::EmptyStaleDepth() {
    std::fill(depth_.begin(), depth_.end(), kEmptyDepth);
    depthStale_ = false;
}

void Raster::HorizontalRun(int y, int x0, int x1, uint32_t rgb) {
    if (!Ready() || y < 0 || y >= height_) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (x0 <= x1) touched_.Add(x0, y, x1, y);
    for (int x = x0; x <= x1; ++x) Put(x, y, rgb);
}

void Raster::PlotRow(int y, const std::vector<int>& columns, uint32_t rgb) {
    if (!Ready() || y < 0 || y >= height_) return;
    for (int x : columns)
        if (x >= 0 && x < width_) {
            touched_.Add(x, y, x, y);
            Put(x, y, rgb);
        }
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

uint32_t Raster::Pixel(int x, int y) const {
    if (!Ready() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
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

bool Raster::DepthPasses(int x, int y, float depth, const DepthRule& rule) {
    if (!(depth >= rule.nearLimit && depth <= rule.farLimit)) return false;
    if (!rule.test && !rule.write) return true;
    if (depthStale_) EmptyStaleDepth();
    float& stored = depth_[size_t(y) * size_t(width_) + size_t(x)];
    if (rule.test && depth - rule.bias > stored) return false;
    if (rule.write) stored = depth;
    return true;
}

void Raster::Plot(int x, int y, float depth, uint32_t rgb, const DepthRule& rule) {
    if (!Ready() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    touched_.Add(x, y, x, y);
    PlotInside(x, y, depth, rgb, rule);
}

void Raster::PlotInside(int x, int y, float depth, uint32_t rgb, const DepthRule& rule) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (DepthPasses(x, y, depth, rule)) Put(x, y, rgb);
}

void Raster::Square(int x, int y, int size, float depth, uint32_t rgb, const DepthRule& rule) {
    if (!Ready()) return;
    size = std::clamp(size, 1, 64);
    const int x0 = x - (size - 1) / 2;
    const int y0 = y - (size - 1) / 2;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) Plot(x0 + i, y0 + j, depth, rgb, rule);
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

    // Bresenham between the end pixels, depth through 1 / w along the way.
    const int dx = std::abs(ix1 - ix0), dy = -std::abs(iy1 - iy0);
    const int sx = ix0 < ix1 ? 1 : -1, sy = iy0 < iy1 ? 1 : -1;
    const int steps = std::max(dx, -dy);
    int err = dx + dy;
    int x = ix0, y = iy0;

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

    for (int i = 0;; ++i) {
        const double t = steps ? double(i) / steps : 0.0;
        const double w = w0 + t * (w1 - w0);
        const double depth = w != 0.0 ? (dw0 + t * (dw1 - dw0)) / w : 0.0;
        PlotInside(x, y, float(depth), rgb, rule);
        if (x == ix1 && y == iy1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Raster::PlainLine(int x0, int y0, int x1, int y1, uint32_t rgb) {
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x0 >= width_ || x1 >= width_ || y0 >= height_ ||
        y1 >= height_)
        return;
    touched_.Add(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int bytes = bits_ / 8;
    const ptrdiff_t stepX = sx * bytes, stepY = sy * ptrdiff_t(pitch_);
    const uint32_t word32 = rgb & 0xFFFFFFu;
    const uint16_t word16 = Pack555(rgb);
    uint8_t* p = pixels_ + size_t(y0) * size_t(pitch_) + size_t(x0) * size_t(bytes);
    int err = dx + dy, x = x0, y = y0;
    for (;;) {
        if (bytes == 4)
            std::memcpy(p, &word32, 4);
        else
            std::memcpy(p, &word16, 2);
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
            p += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
            p += stepY;
        }
    }
}

void Raster::Triangle(const ScreenVertex& a, const ScreenVertex& b0, const ScreenVertex& c0,
                      const FillStyle& style, const DepthRule& rule) {
    if (!Ready() || !Finite(a) || !Finite(b0) || !Finite(c0)) return;
    const ScreenVertex* b = &b0;
    const ScreenVertex* c = &c0;
    double area = EdgeFunction(a, *b, c->x, c->y);
    if (area == 0.0) return;
    if (area < 0.0) {
        std::swap(b, c);
        area = -area;
    }

    int x0, x1, y0, y1;
    if (!Span(std::min({double(a.x), double(b->x), double(c->x)}),
              std::max({double(a.x), double(b->x), double(c->x)}), width_, x0, x1))
        return;
    if (!Span(std::min({double(a.y), double(b->y), double(c->y)}),
              std::max({double(a.y), double(b->y), double(c->y)}), height_, y0, y1))
        return;
    touched_.Add(x0, y0, x1, y1);

    const bool tlA = IsTopLeft(*b, *c);  // edge opposite a
    const bool tlB = IsTopLeft(*c, a);
    const bool tlC = IsTopLeft(a, *b);
    const Texture* texture = style.texture;
    const bool perspective = a.w != 1.0f || b->w != 1.0f || c->w != 1.0f;
    const uint32_t flat = ScaleRgb(style.rgb, style.light);

    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double wa = EdgeFunction(*b, *c, x, y);
            const double wb = EdgeFunction(*c, a, x, y);
            const double wc = EdgeFunction(a, *b, x, y);
            if (!Inside(wa, tlA) || !Inside(wb, tlB) || !Inside(wc, tlC)) continue;
            const double la = wa / area, lb = wb / area, lc = wc / area;
            double depth, u = 0.0, v = 0.0;
            if (perspective) {
                const double iw = la * a.w + lb * b->w + lc * c->w;
                if (!(iw > 0.0)) continue;
                depth = (la * a.depth * a.w + lb * b->depth * b->w + lc * c->depth * c->w) / iw;
                if (texture) {
                    u = (la * a.u * a.w + lb * b->u * b->w + lc * c->u * c->w) / iw;
                    v = (la * a.v * a.w + lb * b->v * b->w + lc * c->v * c->w) / iw;
                }
            } else {
                depth = la * a.depth + lb * b->depth + lc * c->depth;
                if (texture) {
                    u = la * a.u + lb * b->u + lc * c->u;
                    v = la * a.v + lb * b->v + lc * c->v;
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

}  // namespace byx
