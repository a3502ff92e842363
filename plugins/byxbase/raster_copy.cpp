// A frame kept and given back: the renderer keeps the picture of what does
// not change while a drag runs and starts the next frames from it.

#include <algorithm>
#include <cstring>

#include "plugins/byxbase/raster.h"

namespace byx {

void Raster::Keep(RasterCopy& copy) {
    if (!Ready()) return;
    Finish();
    copy.width = width_;
    copy.height = height_;
    copy.pitch = pitch_;
    copy.bits = bits_;
    const size_t rowBytes = size_t(width_) * size_t(bits_ / 8);
    copy.pixels.resize(rowBytes * size_t(height_));
    for (int y = 0; y < height_; ++y)
        std::memcpy(copy.pixels.data() + size_t(y) * rowBytes, pixels_ + size_t(y) * size_t(pitch_),
                    rowBytes);
    // A buffer the frame never used is as good as empty.
    copy.depthUsed = !depthStale_;
    if (copy.depthUsed)
        copy.depth = depth_;
    else
        copy.depth.clear();
}

bool Raster::Restore(const RasterCopy& copy, const PixelBox* only) {
    if (!Ready() || copy.width != width_ || copy.height != height_ || copy.bits != bits_) return false;
    // What was drawn before comes before the copy.
    Finish();
    const size_t pixelBytes = size_t(bits_ / 8);
    const size_t rowBytes = size_t(width_) * pixelBytes;
    if (copy.pixels.size() != rowBytes * size_t(height_)) return false;
    if (copy.depthUsed && copy.depth.size() != depth_.size()) return false;
    // A part of a depth buffer can only come back into one that is in use.
    if (only && copy.depthUsed && depthStale_) only = nullptr;
    PixelBox box;
    box.Add(0, 0, width_ - 1, height_ - 1);
    if (only) {
        if (only->Empty()) box = PixelBox();
        box.x0 = std::max(box.x0, only->x0);
        box.y0 = std::max(box.y0, only->y0);
        box.x1 = std::min(box.x1, only->x1);
        box.y1 = std::min(box.y1, only->y1);
    }
    if (!box.Empty()) {
        const size_t from = size_t(box.x0) * pixelBytes, bytes = size_t(box.x1 - box.x0 + 1) * pixelBytes;
        for (int y = box.y0; y <= box.y1; ++y)
            std::memcpy(pixels_ + size_t(y) * size_t(pitch_) + from,
                        copy.pixels.data() + size_t(y) * rowBytes + from, bytes);
        if (copy.depthUsed) {
            const size_t count = size_t(box.x1 - box.x0 + 1);
            for (int y = box.y0; y <= box.y1; ++y) {
                const size_t at = size_t(y) * size_t(width_) + size_t(box.x0);
                std::memcpy(depth_.data() + at, copy.depth.data() + at, count * sizeof(float));
            }
        }
    }
    depthStale_ = !copy.depthUsed;
    return true;
}

}  // namespace byx
