#pragma once
// The small icons of the editor's buttons, by resource id, drawn here.
#include <QPixmap>

inline constexpr int kIconChooseFile = 158;  // "..."
inline constexpr int kIconNew = 159;         // a blank sheet
inline constexpr int kIconRemove = 160;      // a cross
inline constexpr int kIconNext = 164;        // an arrow to the right
inline constexpr int kIconPrevious = 165;    // an arrow to the left
inline constexpr int kIconLocalSnap = 173;   // axes in a box
inline constexpr int kIconDeltaSnap = 174;   // a triangle
inline constexpr int kIconWorldSnap = 175;   // a globe

// 16 x 16 pixels with transparent corners; a null pixmap for ids without an
// icon. Needs the application object.
QPixmap LoadIconResource(int id);
