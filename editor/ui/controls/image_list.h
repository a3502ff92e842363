#pragma once
// A list of small images of one size, cut from a strip in which a mask
// colour stands for transparent pixels, as the controls' image lists were
// built from their bitmaps.
#include <QIcon>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <vector>

class ImageList {
public:
    // Cuts the strip into images imageWidth wide (as high as the strip);
    // pixels of the mask colour become transparent. Replaces what the list
    // held. False (the list empty) for an empty strip or a width below 1.
    bool Create(const QImage& strip, int imageWidth, QRgb maskColor);
    // Appends one image (made the list's size when it is the first); the new
    // index, or -1 when the size differs.
    int Add(const QImage& image);
    void Clear();

    int Count() const { return static_cast<int>(images_.size()); }
    QSize ImageSize() const { return size_; }
    // Null outside the list.
    QImage Image(int index) const;
    QIcon Icon(int index) const;

private:
    std::vector<QImage> images_;
    QSize size_;
};
