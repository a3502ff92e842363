#pragma once
// The system's colour dialog, with colours as the programs kept them:
// 0x00BBGGRR words (red in the low byte). Tests answer the dialog with
// ScopedColorDialogAnswerer; on the offscreen platform without an answerer
// it is cancelled at once. Qt-free but for the two conversions.
#include <cstdint>
#include <functional>
#include <optional>

class QColor;
class QWidget;

namespace plat {

constexpr uint32_t MakeColorRef(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr unsigned ColorRefRed(uint32_t color) { return color & 0xFF; }
constexpr unsigned ColorRefGreen(uint32_t color) { return (color >> 8) & 0xFF; }
constexpr unsigned ColorRefBlue(uint32_t color) { return (color >> 16) & 0xFF; }

QColor ColorFromColorRef(uint32_t color);
uint32_t ColorRefFromColor(const QColor& color);

// Shows the modal colour dialog with initial preset. True after OK, with
// the colour in *chosen; false after Cancel (*chosen unchanged).
bool ChooseColor(QWidget* parent, uint32_t initial, uint32_t* chosen);

// Returns the colour the user would pick, or nothing for Cancel.
using ColorDialogAnswerer = std::function<std::optional<uint32_t>(uint32_t initial)>;

class ScopedColorDialogAnswerer {
public:
    explicit ScopedColorDialogAnswerer(ColorDialogAnswerer answerer);
    ~ScopedColorDialogAnswerer();
    ScopedColorDialogAnswerer(const ScopedColorDialogAnswerer&) = delete;
    ScopedColorDialogAnswerer& operator=(const ScopedColorDialogAnswerer&) = delete;

private:
    ColorDialogAnswerer previous_;
};

}  // namespace plat
