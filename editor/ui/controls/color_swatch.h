#pragma once
// A button filled with a colour (0x00BBGGRR), framed like a push button;
// the colour edit opens the colour dialog when it is clicked.
#include <QAbstractButton>
#include <QRect>
#include <cstdint>

class CColorSwatch : public QAbstractButton {
public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    // When different: stores the colour and draws at once.
    void SetColor(uint32_t color);
    uint32_t Color() const { return color_; }

    // The state of the last draw.
    bool DrewPressed() const { return pressed_; }
    bool DrewFocus() const { return focus_; }
    QRect DrewRect() const { return itemRect_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter);

    uint32_t color_ = 0xFFFFFF;
    bool pressed_ = false;
    bool focus_ = false;
    QRect itemRect_;
};
