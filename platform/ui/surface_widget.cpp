/*
 * Keeps a zeroed byte buffer of pixels in one of two formats and paints it onto the widget.
 * Reallocate alone sizes the buffer. It derives the row pitch from the format and the row
 * alignment, and runs when the fixed size, the followed client size or the alignment changes; a
 * real change clears the pixels and calls OnSurfaceResized. Callers write into Pixels() and then
 * call Present or PresentRect. paintEvent wraps the buffer in a QImage without copying, turns it
 * over when rows run bottom-up, fills what the surface leaves uncovered and lets a subclass draw
 * its overlay last.
 */
#include "platform/ui/surface_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>

namespace plat {

SurfaceWidget::SurfaceWidget(QWidget* parent, Format format) : QWidget(parent), format_(format) {
    // The pixels cover the whole client area: Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SurfaceWidget::~SurfaceWidget() = default;

void SurfaceWidget::SetRowPixelAlignment(int pixels) {
    // A value below 1 counts as 1; the buffer is rebuilt for the current size only if the pitch
    // changes, which clears the pixels.
    rowAlignment_ = std::max(1, pixels);
    Reallocate(width_, height_);
}

void SurfaceWidget::SetBottomUp(bool bottomUp) {
    bottomUp_ = bottomUp;
    update();
}

void SurfaceWidget::SetSurfaceSize(int width, int height) {
    followClient_ = false;
    Reallocate(width, height);
}

void SurfaceWidget::FollowClientSize() {
    followClient_ = true;
    Reallocate(width(), height());
}

void SurfaceWidget::Reallocate(int width, int height) {
    // A zero or negative side empties the surface: both sides and the pitch become 0, the buffer
    // holds no bytes and Pixels() returns null.
    if (width <= 0 || height <= 0) width = height = 0;
    const int bytesPerPixel = BitsPerPixel() / 8;
    // Example: 10 pixels of Rgb555 with an alignment of 4 give 12 row pixels, 24 bytes and a pitch
    // of 24; with alignment 1, an 11-pixel row of 22 bytes rounds up to 24.
    const int rowPixels = (width + rowAlignment_ - 1) / rowAlignment_ * rowAlignment_;
    const int pitch = width > 0 ? (rowPixels * bytesPerPixel + 3) / 4 * 4 : 0;
    // Same size and pitch: the pixels are kept and no resize is reported.
    if (width == width_ && height == height_ && pitch == pitch_) return;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    buffer_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height_), 0);
    OnSurfaceResized(width_, height_);
    update();
}

void SurfaceWidget::Fill(uint32_t value) {
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = buffer_.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch_);
        for (int x = 0; x < width_; ++x) {
            if (format_ == Format::Xrgb32) {
                const uint32_t v = value & 0x00FFFFFF;
                std::memcpy(row + x * 4, &v, 4);
            } else {
                const auto v = static_cast<uint16_t>(value & 0x7FFF);
                std::memcpy(row + x * 2, &v, 2);
            }
        }
    }
}

uint32_t SurfaceWidget::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* row = buffer_.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch_);
    if (format_ == Format::Xrgb32) {
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, row + x * 2, 2);
    return v;
}

void SurfaceWidget::Present() {
    update();
}

void SurfaceWidget::PresentRect(const QRect& rect) {
    // Parts outside the surface are dropped first; with bottom-up rows the memory rectangle is
    // mirrored to screen rows, so on a surface 100 high, memory rows 10 to 14 become screen rows
    // 85 to 89.
    QRect r = rect.intersected(QRect(0, 0, width_, height_));
    if (bottomUp_) r.moveTop(height_ - r.top() - r.height());
    if (!r.isEmpty()) update(r);
}

QImage SurfaceWidget::WrapPixels() const {
    if (buffer_.empty()) return QImage();
    // The image points into buffer_ without a copy, so it must not be kept past the next
    // Reallocate.
    return QImage(buffer_.data(), width_, height_, pitch_,
                  format_ == Format::Xrgb32 ? QImage::Format_RGB32 : QImage::Format_RGB555);
}

QImage SurfaceWidget::ToImage() const {
    QImage image = WrapPixels().copy();
    if (bottomUp_ && !image.isNull()) image = image.mirrored(false, true);
    return image;
}

void SurfaceWidget::DrawInvertedFrame(QPainter& painter, const QRect& rect) {
    painter.save();
    // XOR with white flips every colour bit of the destination, so drawing the same frame again
    // restores the pixels.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    const QRect r = rect.normalized();
    if (r.width() <= 2 || r.height() <= 2) {
        painter.drawRect(r);
    } else {
        // Four edges that do not overlap, so each pixel is inverted once.
        painter.drawRect(QRect(r.left(), r.top(), r.width(), 1));
        // Example: a 10 by 5 frame inverts 10 pixels at the top, 10 at the bottom and 3 on each
        // side between them, 26 in all.
        painter.drawRect(QRect(r.left(), r.bottom(), r.width(), 1));
        painter.drawRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2));
        painter.drawRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2));
    }
    painter.restore();
}

void SurfaceWidget::OnSurfaceResized(int, int) {}
void SurfaceWidget::PaintOverlay(QPainter&) {}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage image = WrapPixels();
    if (image.isNull()) {
        painter.fillRect(event->rect(), palette().window());
    } else {
        if (bottomUp_) {
            // Turning the image over needs the whole surface, so the whole image is drawn whatever
            // region was asked for.
            painter.drawImage(QPoint(0, 0), image.mirrored(false, true));
        } else {
            // Only what needs painting: a drag step changes a small part.
            for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image, r);
        }
        // Whatever the surface does not cover.
        const QRegion rest = QRegion(rect()) - QRegion(0, 0, width_, height_);
        // WA_OpaquePaintEvent leaves these parts uncleared, so they get the window colour when the
        // client area is larger than the surface.
        for (const QRect& r : rest) painter.fillRect(r, palette().window());
    }
    PaintOverlay(painter);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (followClient_) Reallocate(event->size().width(), event->size().height());
}

}  // namespace plat
