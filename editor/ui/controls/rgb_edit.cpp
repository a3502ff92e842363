/*
 * Builds a colour field from three 0-255 spin edits and a swatch, with color_ holding the current
 * colour. Channel messages and swatch clicks rebuild color_ from the controls, refresh the swatch
 * and post to the parent through Notify, but only when the value really changed. SetColor and
 * ApplyText update the same state and post nothing. ChannelByte and MakeColorRef convert between
 * the packed word and the three channel values, and channel 0 is the low byte.
 */
#include "editor/ui/controls/rgb_edit.h"

#include "editor/ui/controls/color_swatch.h"
#include "editor/ui/controls/spin_edit.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/control_id.h"
#include "platform/ui/window_messages.h"

namespace {

int32_t ChannelByte(uint32_t color, int channel) {
    // Channel 0 takes the low byte and channel 2 the third byte. For 0x00112233, channel 0 gives
    // 0x33 and channel 2 gives 0x11; the start colour 0x808080 gives 128 in each channel.
    return static_cast<int32_t>((color >> (8 * channel)) & 0xFF);
}

}  // namespace

CRgbEdit::CRgbEdit(QWidget* parent) : QWidget(parent), swatch_(new CColorSwatch(this)) {
    plat::SetMessageHandler(this, [this](const plat::Message& message) { HandleMessage(message); });
    for (int i = 0; i < 3; ++i) {
        auto* channel = new CSpinEdit(this);
        channel->SetClientEdge(true);
        // The edits are 54 wide at x 0, 63 and 126, leaving gaps of 9 pixels between them.
        channel->setGeometry(63 * i, 0, 54, 20);
        plat::SetControlId(channel, 0);
        // The parameter carries the channel number, but HandleMessage ignores it and re-reads all
        // three channels.
        channel->SetNotify(kChannelMessage, static_cast<uintptr_t>(i));
        channel->Setup(ChannelByte(color_, i), 0, 255, 128);
        channels_[i] = channel;
    }
    // The swatch starts at x 192 and is 54 wide, so it ends at 246.
    swatch_->setGeometry(192, 0, 246 - 192, 20);
    plat::SetControlId(swatch_, kSwatchId);
    swatch_->SetColor(color_);
    connect(swatch_, &QAbstractButton::clicked, this, [this] { SwatchClicked(); });
    // Focus given to the colour edit goes to the red channel.
    setFocusProxy(channels_[0]);
}

CSpinEdit* CRgbEdit::Channel(int index) const {
    return index >= 0 && index < 3 ? channels_[index] : nullptr;
}

void CRgbEdit::ShowInChannels() {
    for (int i = 0; i < 3; ++i) channels_[i]->SetValue(ChannelByte(color_, i));
}

void CRgbEdit::SetColor(uint32_t color) {
    color_ = color;
    ShowInChannels();
    swatch_->SetColor(color_);
}

void CRgbEdit::SetChannelParam(int32_t reference) {
    for (int i = 0; i < 3; ++i) channels_[i]->Setup(ChannelByte(color_, i), 0, 255, reference);
}

void CRgbEdit::SetNotify(unsigned message, uintptr_t parameter) {
    message_ = message;
    parameter_ = parameter;
}

uint32_t CRgbEdit::ColorFromChannels() const {
    return plat::MakeColorRef(static_cast<unsigned>(channels_[0]->Value()),
                              static_cast<unsigned>(channels_[1]->Value()),
                              static_cast<unsigned>(channels_[2]->Value()));
}

void CRgbEdit::ApplyText() {
    for (CSpinEdit* channel : channels_) channel->ApplyText();
    const uint32_t color = ColorFromChannels();
    if (color != color_) {
        color_ = color;
        swatch_->SetColor(color_);
    }
}

void CRgbEdit::Notify() {
    // With message_ at 0, the default until SetNotify is called, nothing is posted. The colour is
    // sent as the last argument.
    if (message_ != 0)
        plat::PostToWindow(parentWidget(), message_, parameter_, static_cast<intptr_t>(color_));
}

void CRgbEdit::HandleMessage(const plat::Message& message) {
    if (message.id != kChannelMessage) return;
    // Every code a channel sends (begin, change, end) is a chance to see the
    // colour change; only a real change is passed on.
    const uint32_t color = ColorFromChannels();
    if (color == color_) return;
    color_ = color;
    swatch_->SetColor(color_);
    Notify();
}

void CRgbEdit::SwatchClicked() {
    uint32_t chosen = color_;
    // A false return from the dialog, or the same colour chosen again, changes nothing and posts
    // nothing.
    if (!plat::ChooseColor(this, color_, &chosen) || chosen == color_) return;
    // color_ is stored before the channels are refreshed. Any channel message raised by that
    // refresh then finds no change in HandleMessage.
    color_ = chosen;
    ShowInChannels();
    swatch_->SetColor(color_);
    Notify();
}
