#pragma once
// The main frame's three tool-bar resources (File 134, Edit 135, View 136):
// the buttons in bar order with separators between the groups, and the
// bitmap strip of their images, one 16-pixel image per button in the same
// order (separators have none), drawn here.
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <vector>

inline constexpr int kFileToolBar = 134;
inline constexpr int kEditToolBar = 135;
inline constexpr int kViewToolBar = 136;

// Image width of the strips and the colour that marks transparent pixels.
inline constexpr int kToolBarImageWidth = 16;
inline constexpr int kToolBarImageHeight = 15;
inline constexpr QRgb kToolBarMaskColor = 0xFFFF00FF;

struct ToolBarResourceButton {
    int32_t commandId = 0;        // 0: a separator
    const char* label = nullptr;  // the tooltip when the string table has none
};

struct ToolBarResource {
    int id = 0;
    std::vector<ToolBarResourceButton> buttons;
};

// Null for an id that is not a tool-bar resource.
const ToolBarResource* FindToolBarResource(int id);

// The resource's image strip; a null image for an unknown id.
QImage MakeToolBarBitmap(int id);
