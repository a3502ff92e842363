#pragma once
// A widget that owns a pixel surface the size of its client area (or of a
// size its owner sets) and shows it: views hand the pixels to a renderer,
// which draws into them, and the widget paints them. 32-bit XRGB for the
// views, 16-bit RGB 5:5:5 for the bitmap viewers, whose rows may run bottom-up
// (the first row in memory is the bottom row on screen).
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

class QPainter;

namespace plat {

class SurfaceWidget : public QWidget {
public:
    enum class Format {
        Xrgb32,  // 0x00RRGGBB words
        Rgb555,  // 16-bit words, blue in bits 0-4, green 5-9, red 10-14
    };

    explicit SurfaceWidget(QWidget* parent = nullptr, Format format = Format::Xrgb32);
    ~SurfaceWidget() override;

    Format format() const { return format_; }
    int BitsPerPixel() const { return format_ == Format::Xrgb32 ? 32 : 16; }

    // Null (and width/height 0) while the surface is empty.
    uint8_t* Pixels() { return buffer_.empty() ? nullptr : buffer_.data(); }
    const uint8_t* Pixels() const { return buffer_.empty() ? nullptr : buffer_.data(); }
    int SurfaceWidth() const { return width_; }
    int SurfaceHeight() const { return height_; }
    // Bytes from one row to the next.
    int Pitch() const { return pitch_; }

    // Rows are padded to a whole number of this many pixels (1: only to
    // 4 bytes). Bitmap viewers pad to 4 pixels.
    void SetRowPixelAlignment(int pixels);
    // Rows bottom-up in memory; painting turns them over.
    void SetBottomUp(bool bottomUp);
    bool BottomUp() const { return bottomUp_; }

    // By default the surface follows the client size. A fixed size stops
    // that; FollowClientSize goes back to it.
    void SetSurfaceSize(int width, int height);
    void FollowClientSize();
    bool FollowsClientSize() const { return followClient_; }

    // Every pixel to one value (0x00RRGGBB, or a 5:5:5 word in 16 bits).
    void Fill(uint32_t value);
    // One pixel as stored (0 outside the surface); y counts rows in memory.
    uint32_t PixelAt(int x, int y) const;

    // The renderer finished a frame: repaint.
    void Present();
    // Only this rectangle of the pixels (rows as in memory) changed.
    void PresentRect(const QRect& rect);

    // A copy of the pixels as an image the way they appear on screen.
    QImage ToImage() const;

    // Paints an inverted frame one pixel wide (the rubber band), so that
    // painting it twice gives the picture back.
    static void DrawInvertedFrame(QPainter& painter, const QRect& rect);

protected:
    // The surface was created again with a new size (pixels cleared to 0).
    virtual void OnSurfaceResized(int width, int height);
    // Drawn over the pixels after each paint (rubber band, markers).
    virtual void PaintOverlay(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Reallocate(int width, int height);
    QImage WrapPixels() const;

    Format format_;
    std::vector<uint8_t> buffer_;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int rowAlignment_ = 1;
    bool bottomUp_ = false;
    bool followClient_ = true;
};

}  // namespace plat
