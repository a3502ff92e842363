/*
 * Scrolls a dialog's child widgets inside it using two scroll bars that the dialog owns.
 * SetScrollSizes converts the logical total, page and line sizes to pixels. UpdateBars then
 * decides which bars are needed, clamps the scroll position, moves the children and sets the bar
 * ranges. Bar actions become SB_ codes and go through OnScroll and OnScrollBy, which clamp to the
 * bar maxima. settingBars_ and updating_ keep the bars' own valueChanged signals from scrolling
 * again while the code is setting them. Showing or hiding a bar changes the client size and calls
 * the virtual OnSize, which by default runs UpdateBars again.
 */
#include "editor/ui/controls/scroll_dialog.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Gives logical units per inch for each metric or English mode. MM_TEXT, kScaleToFit and any other
// value return 0, which ToPixels treats as sizes already in pixels.
int UnitsPerInch(int mapMode) {
    switch (mapMode) {
        case CScrollDialog::MM_LOMETRIC:
            return 254;
        case CScrollDialog::MM_HIMETRIC:
            return 2540;
        case CScrollDialog::MM_LOENGLISH:
            return 100;
        case CScrollDialog::MM_HIENGLISH:
            return 1000;
        case CScrollDialog::MM_TWIPS:
            return 1440;
        default:
            return 0;
    }
}

// Clamps a 64-bit value into an int. If high is below low, the range collapses to low, so a
// negative bar maximum yields 0 and std::clamp is never given an inverted range.
int Clamp(int64_t value, int64_t low, int64_t high) {
    return static_cast<int>(std::clamp(value, low, std::max(low, high)));
}

}  // namespace

CScrollDialog::CScrollDialog(plat::DialogTemplate dialogTemplate, QWidget* parent)
    : plat::DialogBase(std::move(dialogTemplate), parent),
      hbar_(new QScrollBar(Qt::Horizontal, this)),
      vbar_(new QScrollBar(Qt::Vertical, this)) {
    for (QScrollBar* bar : {hbar_, vbar_}) {
        bar->hide();
        bar->setRange(0, 0);
        const bool vertical = bar == vbar_;
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, vertical](int action) { BarAction(vertical, action); });
        connect(bar, &QAbstractSlider::valueChanged, this,
                [this, vertical](int value) { BarValueChanged(vertical, value); });
    }
}

CScrollDialog::~CScrollDialog() = default;

QSize CScrollDialog::ToPixels(const QSize& logical) const {
    // Example: in MM_LOENGLISH at 96 dpi, a width of 250 units becomes 250*96/100 + 0.5 = 240.5,
    // which truncates to 240 pixels.
    const int perInch = UnitsPerInch(mapMode_);
    // In MM_TEXT and unknown modes, units are pixels and only the sign is dropped.
    if (perInch == 0) return QSize(std::abs(logical.width()), std::abs(logical.height()));
    // A device that reports no DPI is treated as 96.
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // The other modes count y upwards: heights come out positive.
    return QSize(static_cast<int>(std::abs(logical.width()) * dpiX / perInch + 0.5),
                 static_cast<int>(std::abs(logical.height()) * dpiY / perInch + 0.5));
}

void CScrollDialog::SetScrollSizes(int mapMode, const QSize& total, const QSize& page, const QSize& line) {
    const int oldMode = mapMode_;
    mapMode_ = mapMode;
    totalLog_ = total;
    total_ = ToPixels(total);
    page_ = ToPixels(page);
    line_ = ToPixels(line);
    if (page_.width() == 0) page_.setWidth(total_.width() / 10);
    if (page_.height() == 0) page_.setHeight(total_.height() / 10);
    if (line_.width() == 0) line_.setWidth(page_.width() / 10);
    if (line_.height() == 0) line_.setHeight(page_.height() / 10);
    // The bars are recomputed only once IsCreated reports true, and a mode change also repaints.
    // Before that, only the sizes are stored and resizeEvent brings the bars up later.
    if (IsCreated()) {
        UpdateBars();
        if (oldMode != mapMode_) update();
    }
}

// Scrolls back to the origin and hides both bars before taking the client size as the total, so
// the total equals the whole window. UpdateBars then finds no overflow and shows no bars.
void CScrollDialog::SetScaleToFitSize(const QSize& size) {
    mapMode_ = kScaleToFit;
    totalLog_ = size;
    ScrollContentsTo(QPoint(0, 0));
    ShowBars(false, false);
    total_ = ClientSize();
    UpdateBars();
    update();
}

QSize CScrollDialog::ClientSize() const {
    const QSize bars = BarSizes();
    return QSize(std::max(0, width() - (vShown_ ? bars.width() : 0)),
                 std::max(0, height() - (hShown_ ? bars.height() : 0)));
}

QSize CScrollDialog::BarSizes() const {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Each bar is as thick as the style's scroll bar extent, one pixel less when the template has
    // WS_BORDER.
    const int border = (Template().style & plat::WS_BORDER) ? 1 : 0;
    return QSize(extent - border, extent - border);
}

void CScrollDialog::PlaceBars() {
    const QSize bars = BarSizes();
    // The vertical bar stops above a shown horizontal bar, and the horizontal bar stops short of a
    // shown vertical one, so the two never overlap in the corner.
    vbar_->setGeometry(width() - bars.width(), 0, bars.width(), height() - (hShown_ ? bars.height() : 0));
    hbar_->setGeometry(0, height() - bars.height(), width() - (vShown_ ? bars.width() : 0), bars.height());
    vbar_->setVisible(vShown_);
    hbar_->setVisible(hShown_);
    // Raised so that children moved by scrolling never cover the bars.
    vbar_->raise();
    hbar_->raise();
}

void CScrollDialog::ShowBars(bool horizontal, bool vertical) {
    // When visibility is unchanged, there is no relayout and no OnSize call.
    if (horizontal == hShown_ && vertical == vShown_) return;
    hShown_ = horizontal;
    vShown_ = vertical;
    PlaceBars();
    ClientSizeMayHaveChanged();
}

void CScrollDialog::ClientSizeMayHaveChanged() {
    const QSize client = ClientSize();
    // lastClient_ starts at -1 by -1, which never equals a real size, so the first check always
    // reaches OnSize.
    if (client == lastClient_) return;
    lastClient_ = client;
    OnSize(client.width(), client.height());
}

void CScrollDialog::UpdateBars() {
    // Guards against re-entry: ShowBars can call OnSize, which by default calls UpdateBars again.
    if (updating_) return;
    updating_ = true;
    const QSize bars = BarSizes();
    // The bars count inside the window.
    const QSize client = size();
    // A window no bigger than a bar in either direction shows no bars. A zero-sized window is left
    // as it is.
    if (client.width() <= bars.width() && client.height() <= bars.height()) {
        if (width() > 0 && height() > 0) ShowBars(false, false);
        updating_ = false;
        return;
    }
    if (mapMode_ == kScaleToFit) total_ = ClientSize();
    // range is how far the total overflows the whole window, bars included. The bars then shrink
    // the view and add to the range.
    QSize range = total_ - client;
    QPoint move = position_;
    bool needH = range.width() > 0;
    if (!needH)
        move.setX(0);
    else
        range.rheight() += bars.height();
    bool needV = range.height() > 0;
    if (!needV)
        move.setY(0);
    else
        range.rwidth() += bars.width();
    // A vertical bar can cause a width overflow that was not there before. Window 400x300, bar 17,
    // total 390x500 gives a range of -10,200; the vertical bar adds 17, so the width range becomes
    // 7, and the horizontal bar is needed as well.
    if (needV && !needH && range.width() > 0) {
        needH = true;
        range.rheight() += bars.height();
    }
    // A position past the end of its range is pulled back to the end.
    if (range.width() > 0 && move.x() >= range.width()) move.setX(range.width());
    if (range.height() > 0 && move.y() >= range.height()) move.setY(range.height());

    // The children move first, and the bar values are set last from the final client size.
    ScrollContentsTo(move);
    ShowBars(needH, needV);
    SetBarValues();
    updating_ = false;
}

void CScrollDialog::SetBarValues() {
    const QSize client = ClientSize();
    // settingBars_ makes BarValueChanged ignore the valueChanged signals these calls emit.
    settingBars_ = true;
    // A hidden bar gets range 0. The page step is the client extent and the single step is the
    // line size, each at least 1.
    hbar_->setRange(0, hShown_ ? std::max(0, total_.width() - client.width()) : 0);
    hbar_->setPageStep(std::max(1, client.width()));
    hbar_->setSingleStep(std::max(1, line_.width()));
    hbar_->setValue(position_.x());
    vbar_->setRange(0, vShown_ ? std::max(0, total_.height() - client.height()) : 0);
    vbar_->setPageStep(std::max(1, client.height()));
    vbar_->setSingleStep(std::max(1, line_.height()));
    vbar_->setValue(position_.y());
    settingBars_ = false;
}

void CScrollDialog::ScrollContentsTo(const QPoint& position) {
    const QPoint delta = position - position_;
    if (delta.isNull()) return;
    position_ = position;
    // Each child moves opposite to the delta, so scrolling right by 20 moves every child 20 pixels
    // left. The bars and separate top-level windows stay where they are.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == hbar_ || widget == vbar_ || widget->isWindow()) continue;
        widget->move(widget->pos() - delta);
    }
    update();
}

bool CScrollDialog::OnScroll(unsigned codes, int position, bool doScroll) {
    // Returns a 64-bit target so that current plus or minus a page cannot overflow. SB_BOTTOM's
    // INT_MAX is later cut down to the bar maximum by OnScrollBy.
    const auto next = [position](int code, int current, int line, int page) -> int64_t {
        switch (code) {
            case plat::SB_TOP:
                return 0;
            case plat::SB_BOTTOM:
                return INT_MAX;
            case plat::SB_LINEUP:
                return int64_t(current) - line;
            case plat::SB_LINEDOWN:
                return int64_t(current) + line;
            case plat::SB_PAGEUP:
                return int64_t(current) - page;
            case plat::SB_PAGEDOWN:
                return int64_t(current) + page;
            case plat::SB_THUMBTRACK:
                return position;
            default:
                return current;  // the thumb's release and the rest
        }
    };
    // BarAction sends 0xFF for the direction it does not use. next maps that to the current
    // position, and any vertical code from SB_ENDSCROLL upward also keeps y.
    const int hCode = codes & 0xFF;
    const int vCode = (codes >> 8) & 0xFF;
    const int64_t x = next(hCode, position_.x(), line_.width(), page_.width());
    const int64_t y = vCode >= plat::SB_ENDSCROLL
                          ? position_.y()
                          : next(vCode, position_.y(), line_.height(), page_.height());
    // The differences are clamped into int range before they reach QSize.
    const int dx = Clamp(x - position_.x(), INT_MIN, INT_MAX);
    const int dy = Clamp(y - position_.y(), INT_MIN, INT_MAX);
    return OnScrollBy(QSize(dx, dy), doScroll);
}

bool CScrollDialog::OnScrollBy(QSize delta, bool doScroll) {
    // A hidden or disabled bar cannot scroll its direction.
    if (!hShown_ || !hbar_->isEnabled()) delta.setWidth(0);
    if (!vShown_ || !vbar_->isEnabled()) delta.setHeight(0);
    // The bar maxima, set by SetBarValues, bound the target. Clamp keeps the position at 0 or
    // above.
    const QPoint limit(hbar_->maximum(), vbar_->maximum());
    const QPoint target(Clamp(int64_t(position_.x()) + delta.width(), 0, limit.x()),
                        Clamp(int64_t(position_.y()) + delta.height(), 0, limit.y()));
    // Clamping can leave the position unchanged, for example a line up at the top. The result is
    // then false.
    if (target == position_) return false;
    // With doScroll false, the call only reports whether a move would happen.
    if (doScroll) {
        ScrollContentsTo(target);
        settingBars_ = true;
        hbar_->setSliderPosition(target.x());
        vbar_->setSliderPosition(target.y());
        hbar_->setValue(target.x());
        vbar_->setValue(target.y());
        settingBars_ = false;
        // repaint paints at once rather than queuing an update.
        repaint();
    }
    return true;
}

void CScrollDialog::BarAction(bool vertical, int action) {
    int code = -1;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = plat::SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = plat::SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = plat::SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = plat::SB_PAGEUP;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = plat::SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = plat::SB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            code = plat::SB_THUMBTRACK;
            break;
        default:
            return;
    }
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    // The thumb's slider position is what SB_THUMBTRACK scrolls to while dragging.
    const int thumb = bar->sliderPosition();
    const unsigned codes = vertical ? (0xFFu | unsigned(code) << 8) : (0xFF00u | unsigned(code));
    OnScroll(codes, thumb);
    // The bar ends where the scroll went, not where its own step would take it.
    bar->setSliderPosition(vertical ? position_.y() : position_.x());
}

void CScrollDialog::BarValueChanged(bool vertical, int value) {
    // Only value changes not made by this class scroll. ScrollContentsTo ignores a value that
    // equals the current position.
    if (settingBars_ || updating_) return;
    QPoint target = position_;
    (vertical ? target.ry() : target.rx()) = value;
    ScrollContentsTo(target);
}

QRect CScrollDialog::CalcWindowRect(const QRect& client) const {
    QRect r = client;
    if (mapMode_ != kScaleToFit) {
        const QSize bars = BarSizes();
        // A total taller than the client needs a vertical bar, so the bar width is added. A total
        // wider than the client needs a horizontal bar. Example: client 300x200, total 400x150,
        // bar 17 gives 300x217.
        if (total_.height() > r.height()) r.setWidth(r.width() + bars.width());
        if (total_.width() > client.width()) r.setHeight(r.height() + bars.height());
    }
    return r;
}

void CScrollDialog::OnSize(int, int) {
    UpdateBars();
}

void CScrollDialog::resizeEvent(QResizeEvent* event) {
    plat::DialogBase::resizeEvent(event);
    // Places the bars on every resize. It also records the client size so that
    // ClientSizeMayHaveChanged treats this size as already handled.
    PlaceBars();
    lastClient_ = ClientSize();
    OnSize(lastClient_.width(), lastClient_.height());
}

void CScrollDialog::paintEvent(QPaintEvent*) {
    // The contents are child windows; the dialog itself draws nothing.
}
