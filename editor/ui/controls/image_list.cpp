/*
 * Keeps images of one size in ARGB32. Create cuts a strip into frames imageWidth wide and turns
 * pixels of the mask colour fully transparent. Add appends single images of the same size, and the
 * first image added to an empty list sets that size.
 */
#include "editor/ui/controls/image_list.h"

#include <QPixmap>

bool ImageList::Create(const QImage& strip, int imageWidth, QRgb maskColor) {
    Clear();
    if (strip.isNull() || imageWidth < 1 || strip.width() < imageWidth) return false;
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    // The mask's alpha is forced to full, and each pixel's alpha is forced to full before
    // comparing, so only the colour channels decide a match.
    const QRgb mask = qRgb(qRed(maskColor), qGreen(maskColor), qBlue(maskColor));
    size_ = QSize(imageWidth, argb.height());
    // Leftover columns narrower than a frame are dropped; e.g. a 100-wide strip cut at 16 gives 6
    // images and ignores the last 4 columns.
    for (int left = 0; left + imageWidth <= argb.width(); left += imageWidth) {
        QImage image = argb.copy(left, 0, imageWidth, argb.height());
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] | 0xFF000000u) == mask) row[x] = 0;
        }
        images_.push_back(image);
    }
    return true;
}

int ImageList::Add(const QImage& image) {
    if (image.isNull()) return -1;
    // After Clear the size is empty, so the first image defines it.
    if (images_.empty()) size_ = image.size();
    if (image.size() != size_) return -1;
    // Conversion keeps every stored image in the same format as those Create makes.
    images_.push_back(image.convertToFormat(QImage::Format_ARGB32));
    return Count() - 1;
}

void ImageList::Clear() {
    images_.clear();
    size_ = QSize();
}

QImage ImageList::Image(int index) const {
    if (index < 0 || index >= Count()) return QImage();
    return images_[static_cast<size_t>(index)];
}

QIcon ImageList::Icon(int index) const {
    const QImage image = Image(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
