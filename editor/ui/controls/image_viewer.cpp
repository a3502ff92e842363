/*
 * A bitmap viewer whose picture is filled from caller-owned pixels. SetImage records the source
 * pointer and size, then copies the source into the base's picture through BlitToDisplay, or
 * clears the picture. RenderImage only keeps a copy of the record.
 */
#include "editor/ui/controls/image_viewer.h"

#include <cstring>
#include <limits>

#include "editor/document/textures/tex_image.h"

CImageViewerCtrl::CImageViewerCtrl(QWidget* parent) : CBitmapViewerCtrl(parent) {}

void CImageViewerCtrl::RenderImage(ViewerImage& image) {
    record_ = image;
}

void CImageViewerCtrl::SetImage(const uint8_t* pixels, int width, int height, int bitsPerPixel) {
    source_ = pixels;
    sourceRect_ = QRect(0, 0, width, height);
    const ViewerImage& picture = Image();
    // Without a picture to write into, only the source pointer and rectangle are recorded.
    if (!HasDib() || !picture.pixels || picture.height <= 0 || picture.rowBytes <= 0) return;
    const size_t size = size_t(picture.rowBytes) * size_t(picture.height);
    // 0 means the picture's depth; e.g. 24 bits gives 3 bytes, while depths under 8 give 0 and
    // clear the picture.
    const int bytesPerPixel = (bitsPerPixel ? bitsPerPixel : picture.bitsPerPixel) / 8;
    // A source without pixels, or one whose rows cannot be stepped through,
    // leaves a cleared picture.
    if (!pixels || width <= 0 || height <= 0 || bytesPerPixel <= 0 ||
        width > std::numeric_limits<int>::max() / bytesPerPixel) {
        std::memset(picture.pixels, 0, size);
        return;
    }
    // The source stride is width x bytes per pixel, which the check above keeps within int.
    BlitToDisplay(true, picture.pixels, picture.rowBytes, picture.width, picture.height, pixels,
                  width * bytesPerPixel, width, height, bytesPerPixel);
}
