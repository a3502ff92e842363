#pragma once
// The main frame's bar layout (its tool bars and the project bar): for every
// bar its id, whether it shows, the side it is docked at (or floating) and
// its rectangle. Kept in the settings as a record of decoded values, never a
// toolkit's own state blob, so the file means the same to every build.
#include <QMainWindow>
#include <cstdint>
#include <vector>

#include "editor/document/settings/settings_sections.h"

enum BarDockSide : int32_t {
    kBarFloating = -1,
    kBarDockTop = 0,
    kBarDockBottom = 1,
    kBarDockLeft = 2,
    kBarDockRight = 3,
};

struct BarPlacement {
    int32_t barId = 0;
    int32_t visible = 1;
    int32_t side = kBarDockTop;
    // Frame client coordinates while docked; screen coordinates floating.
    RectRecord rect;
};

struct BarLayout {
    static constexpr int kMaxBars = 16;
    std::vector<BarPlacement> bars;
};

// count (int32), then per bar id, visible, side, left, top, right, bottom
// (int32 each, little-endian).
std::vector<uint8_t> EncodeBarLayout(const BarLayout& layout);
// False (layout untouched) when the bytes are not such a record: a length
// that disagrees with the count, more than kMaxBars bars, a side out of
// range.
bool DecodeBarLayout(const uint8_t* data, int32_t length, BarLayout& layout);

// The bar of the frame with the control id, or null: a tool bar or a dock
// widget.
QWidget* FindFrameBar(const QMainWindow& frame, int barId);

// The placement of each bar (tool bars and dock widgets with ids, in the
// order given).
BarLayout CaptureBarLayout(const QMainWindow& frame, const std::vector<int>& barIds);
// Re-docks the bars of the layout, side by side, in rows by their
// rectangles, and shows or hides them. Bars the frame does not have are
// passed over. A tool bar recorded floating is docked at the top (the
// toolkit floats tool bars only by the user's drag).
void ApplyBarLayout(QMainWindow& frame, const BarLayout& layout);
