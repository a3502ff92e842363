#pragma once
// The bitmap viewer's thin vertical scroll bar: a groove with a raised
// thumb at least 10 pixels high. Only the thumb can be dragged (no paging);
// while it moves the bar posts WM_VSCROLL to its parent with the thumb-track
// code (5) in the low word and the position in the high word of wParam, and
// itself as lParam.
#include <QWidget>
#include <cstdint>

// Width of the bars in pixels: 6 unless the start-up options set it.
extern int thinScrollBarWidth;

class CThinScrollBar : public QWidget {
public:
    static constexpr int kMinThumb = 10;

    explicit CThinScrollBar(QWidget* parent = nullptr);

    // A child of parent at rect, with the control id -1.
    bool Create(QWidget* parent, const QRect& rect, uint32_t style);

    // A negative page becomes 0; the total is at least the page; the
    // position lies from 0 to total - page - 1, as far as a drag goes. The
    // thumb follows unless total or page is 0.
    void SetRange(int32_t total, int32_t page, int32_t position);

    int32_t Total() const { return total_; }
    int32_t Page() const { return page_; }
    int32_t Position() const { return position_; }
    int ThumbTop() const { return thumbTop_; }
    int ThumbSize() const { return thumbSize_; }
    int ShownThumbSize() const { return shownThumb_; }
    bool IsDragging() const { return dragging_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Drag(int y);

    int32_t total_ = 0;
    int32_t page_ = 0;
    int32_t position_ = 0;
    int barWidth_ = 0;
    int barHeight_ = 0;
    int thumbSize_ = 0;
    int shownThumb_ = 0;
    int thumbTop_ = 0;
    float pixelsPerUnit_ = 0;
    bool dragging_ = false;
    int dragY_ = 0;
    int dragTop_ = 0;
};
