#pragma once
// The two image lists the tree and list controls share. The item images
// (bitmap 132) are 26 images 16 pixels wide: 12 object and file images, their
// 12 highlighted variants in the same order, and two more (24: a saved view,
// 25: a folder of views); the check images (bitmap 1296) are an unchecked and
// a checked box.
#include <QImage>

#include "editor/ui/controls/image_list.h"

extern ImageList g_itemImages;
extern ImageList g_checkImages;
// An image index plus this offset is that image's highlighted variant.
extern int g_highlightImageOffset;

inline constexpr int kItemImagesBitmap = 132;
inline constexpr int kCheckImagesBitmap = 1296;
inline constexpr int kItemImageCount = 26;
inline constexpr int kItemImageWidth = 16;

// Item images (masked with magenta, 0xFF00FF).
enum ItemImage {
    kImageGroup = 0,
    kImageRoot = 1,
    kImageBlock = 2,
    kImageEntity = 3,
    kImageStart = 4,
    kImageLight = 5,
    kImageModel = 6,
    kImageSound = 7,
    kImageFile = 8,
    kImagePath = 9,
    kImageMesh = 10,
    kImageAction = 11,
    kImageSavedView = 24,
    kImageViewFolder = 25,
};

// The two bitmaps, drawn here; the mask colour marks transparent pixels.
QImage MakeItemImagesBitmap();   // magenta 0xFF00FF
QImage MakeCheckImagesBitmap();  // red 0x0000FF as a colour word

// Fills both lists from their bitmaps and sets the highlight offset.
void CreateSharedImageLists();
// At exit: both lists emptied.
void ClearSharedImageLists();
