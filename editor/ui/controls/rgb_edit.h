#pragma once
// The colour field (window class ZK_RgbEdit): three integer spin edits for
// red, green and blue side by side and a colour swatch to their right that
// opens the colour dialog. Colours are 0x00BBGGRR words. Whenever the user
// changes the colour the edit posts (message, parameter, colour) to its
// parent, as SetNotify chose.
#include <QWidget>
#include <cstdint>

#include "platform/ui/posted_message.h"

class CColorSwatch;
class CSpinEdit;

class CRgbEdit : public QWidget {
public:
    // What the channels post to the colour edit, with their number 0-2.
    static constexpr unsigned kChannelMessage = 1212;
    static constexpr int kSwatchId = 32866;
    static constexpr uint32_t kStartColor = 0x808080;

    explicit CRgbEdit(QWidget* parent = nullptr);

    // Stores the colour and shows it in the channels and the swatch. Posts
    // nothing.
    void SetColor(uint32_t color);
    uint32_t Color() const { return color_; }
    // Sets the channels up again with their bytes, range 0-255 and the
    // reference value.
    void SetChannelParam(int32_t reference);
    void SetNotify(unsigned message, uintptr_t parameter);
    // Takes over what was typed into the channels; posts nothing.
    void ApplyText();

    // 0 red, 1 green, 2 blue.
    CSpinEdit* Channel(int index) const;
    CColorSwatch* Swatch() const { return swatch_; }

private:
    void HandleMessage(const plat::Message& message);
    void SwatchClicked();
    void ShowInChannels();
    uint32_t ColorFromChannels() const;
    void Notify();

    CSpinEdit* channels_[3];
    CColorSwatch* swatch_;
    uint32_t color_ = kStartColor;
    unsigned message_ = 0;
    uintptr_t parameter_ = 0;
};
