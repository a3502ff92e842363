#pragma once
// A dialog whose contents scroll inside it: it keeps a total size, shows a
// scroll bar in a direction only while the contents do not fit, and scrolls
// by line, page and thumb. Scrolling moves the dialog's child widgets; the
// client area is the dialog less the bars shown.
#include <QPoint>
#include <QSize>

#include "platform/ui/dialog_base.h"

class QScrollBar;

class CScrollDialog : public plat::DialogBase {
public:
    // Mapping modes of the total size; kScaleToFit hides the bars.
    enum {
        kScaleToFit = -1,
        MM_TEXT = 1,
        MM_LOMETRIC = 2,
        MM_HIMETRIC = 3,
        MM_LOENGLISH = 4,
        MM_HIENGLISH = 5,
        MM_TWIPS = 6
    };

    explicit CScrollDialog(plat::DialogTemplate dialogTemplate, QWidget* parent = nullptr);
    ~CScrollDialog() override;

    // Keeps the mode and the logical total and works out the sizes in
    // pixels; a page of 0 is a tenth of the total, a line of 0 a tenth of
    // the page. Then the bars follow.
    void SetScrollSizes(int mapMode, const QSize& total, const QSize& page = QSize(0, 0),
                        const QSize& line = QSize(0, 0));
    // No scrolling: the contents are meant to fit the window.
    void SetScaleToFitSize(const QSize& size);

    int MapMode() const { return mapMode_; }
    QSize TotalLogical() const { return totalLog_; }
    QSize TotalPixels() const { return total_; }
    QSize PageSize() const { return page_; }
    QSize LineSize() const { return line_; }
    QPoint ScrollPosition() const { return position_; }
    // The window less the bars shown.
    QSize ClientSize() const;
    bool IsHorizontalBarShown() const { return hShown_; }
    bool IsVerticalBarShown() const { return vShown_; }
    QScrollBar* HorizontalBar() const { return hbar_; }
    QScrollBar* VerticalBar() const { return vbar_; }

    // A scroll request: the low byte the horizontal code, the high byte the
    // vertical one (0xFF: no change), with the thumb position for
    // SB_THUMBTRACK. True when the contents moved.
    bool OnScroll(unsigned codes, int position, bool doScroll = true);
    // Moves by the pixels given, within the range of the bars shown.
    bool OnScrollBy(QSize delta, bool doScroll = true);

    // The window size that shows a client rectangle, with room for the bars
    // that the total needs.
    QRect CalcWindowRect(const QRect& client) const;

protected:
    // The client size changed (also when a bar came or went). The base
    // brings the bars up to date.
    virtual void OnSize(int cx, int cy);
    void UpdateBars();

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize BarSizes() const;
    void ShowBars(bool horizontal, bool vertical);
    void PlaceBars();
    void ClientSizeMayHaveChanged();
    void ScrollContentsTo(const QPoint& position);
    void SetBarValues();
    void BarAction(bool vertical, int action);
    void BarValueChanged(bool vertical, int value);
    QSize ToPixels(const QSize& logical) const;

    int mapMode_ = 0;
    QSize totalLog_{0, 0};
    QSize total_{0, 0};
    QSize page_{0, 0};
    QSize line_{0, 0};
    bool updating_ = false;
    bool settingBars_ = false;
    bool hShown_ = false;
    bool vShown_ = false;
    QPoint position_;
    QSize lastClient_{-1, -1};
    QScrollBar* hbar_;
    QScrollBar* vbar_;
};
