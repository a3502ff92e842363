#pragma once
// The ready-made bitmap viewer that shows a given block of pixels (the
// model and texture previews of the entity pages). The pixels stay the
// caller's; the viewer copies them into its picture when given.
#include <QRect>
#include <cstdint>

#include "editor/ui/controls/bitmap_viewer.h"

class CImageViewerCtrl : public CBitmapViewerCtrl {
public:
    explicit CImageViewerCtrl(QWidget* parent = nullptr);

    // Keeps the record; draws nothing.
    void RenderImage(ViewerImage& image) override;

    // Copies the source (already in the picture's format, rows top-down,
    // width x bytes per pixel apart) into the picture bottom-up; where the
    // sizes differ the picture is first filled with 0xFF bytes and only the
    // common part is copied. Without pixels the picture is cleared to 0.
    // bitsPerPixel 0 means the picture's. Does not repaint.
    void SetImage(const uint8_t* pixels, int width, int height, int bitsPerPixel = 0);

    const uint8_t* SourcePixels() const { return source_; }
    QRect SourceRect() const { return sourceRect_; }
    const ViewerImage& Record() const { return record_; }

private:
    ViewerImage record_;
    const uint8_t* source_ = nullptr;
    QRect sourceRect_;
};
