/*
 * Converts between 0x00BBGGRR words and QColor, and settles a colour choice in one of three ways:
 * through the test answerer that ScopedColorDialogAnswerer installs, by cancelling at once on the
 * offscreen platform, or with a modal QColorDialog.
 */
#include "platform/ui/color_dialog.h"

#include <QColor>
#include <QColorDialog>
#include <QGuiApplication>
#include <cstdio>
#include <utility>

#include "platform/ui/cursor_control.h"

namespace plat {

namespace {

ColorDialogAnswerer& CurrentAnswerer() {
    static ColorDialogAnswerer answerer;
    return answerer;
}

}  // namespace

QColor ColorFromColorRef(uint32_t color) {
    return QColor(static_cast<int>(ColorRefRed(color)), static_cast<int>(ColorRefGreen(color)),
                  static_cast<int>(ColorRefBlue(color)));
}

uint32_t ColorRefFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return MakeColorRef(static_cast<unsigned>(rgb.red()), static_cast<unsigned>(rgb.green()),
                        static_cast<unsigned>(rgb.blue()));
}

bool ChooseColor(QWidget* parent, uint32_t initial, uint32_t* chosen) {
    std::optional<uint32_t> answer;
    if (CurrentAnswerer()) {
        answer = CurrentAnswerer()(initial & 0x00FFFFFF);
    } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "colour dialog cancelled: nobody can choose on the offscreen platform\n");
    } else {
        QColorDialog dialog(ColorFromColorRef(initial), parent);
        // The mouse grab is dropped before the modal dialog runs, or the grab would take the
        // dialog's clicks.
        CancelMouseCapture();
        if (dialog.exec() == QDialog::Accepted) answer = ColorRefFromColor(dialog.selectedColor());
    }
    if (!answer) return false;
    // Clearing the high byte keeps the result a 0x00BBGGRR word even when an answerer returns
    // extra bits: 0xFF123456 gives 0x00123456.
    if (chosen) *chosen = *answer & 0x00FFFFFF;
    return true;
}

// Keeps the answerer it replaces, so nested scopes put each other back in reverse order.
ScopedColorDialogAnswerer::ScopedColorDialogAnswerer(ColorDialogAnswerer answerer)
    : previous_(std::exchange(CurrentAnswerer(), std::move(answerer))) {}

ScopedColorDialogAnswerer::~ScopedColorDialogAnswerer() {
    CurrentAnswerer() = std::move(previous_);
}

}  // namespace plat
