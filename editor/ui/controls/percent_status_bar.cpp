#include "editor/ui/controls/percent_status_bar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QResizeEvent>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "editor/document/string_table.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"

namespace {

// Room between panes and around them, as the system's status bar left it.
constexpr int kBorder = 2;
// What a tab shows: the texts it sets apart stay apart.
constexpr char kTabGap[] = "   ";
// Room a pane widened for its text keeps beyond it, so that the next text of
// a drag, a digit longer, fits without laying the bar out again.
constexpr char kHeadroom[] = "0000";

}  // namespace

CPercentStatusBar::CPercentStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    hide();
}

CPercentStatusBar::~CPercentStatusBar() = default;

void CPercentStatusBar::SetPanes(const int32_t* ids, const int32_t* percents, int count) {
    for (Pane& pane : panes_) delete pane.label;
    panes_.clear();
    if (!ids || !percents) count = 0;
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        pane.percent = percents[i];
        panes_.push_back(pane);
    }
    // A bar that exists shows the new panes at once.
    if (created_) {
        created_ = false;
        CreateBar(parentWidget());
    }
}

bool CPercentStatusBar::CreateBar(QWidget* parent) {
    if (panes_.empty()) return false;
    if (auto* frame = qobject_cast<QMainWindow*>(parent)) {
        if (frame->statusBar() != this) frame->setStatusBar(this);
    } else if (parent != parentWidget()) {
        setParent(parent);
    }
    plat::SetControlId(this, kWindowId);
    for (Pane& pane : panes_) {
        if (!pane.label) {
            pane.label = new QLabel(this);
            pane.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pane.label->setTextFormat(Qt::PlainText);
            pane.label->setObjectName(QStringLiteral("pane%1").arg(pane.id));
        }
        pane.width = NaturalWidth(pane);
        pane.label->show();
    }
    // A pane holds a whole line of its font: the descent too, where an
    // underscore is drawn.
    const QLabel* label = panes_.front().label;
    setMinimumHeight(label->fontMetrics().height() + 2 * (label->frameWidth() + label->margin() + kBorder));
    created_ = true;
    show();
    LayOut(width());
    return true;
}

void CPercentStatusBar::SetPaneText(int id, const char* text) {
    if (!created_) return;
    const int index = PaneIndex(id);
    if (index < 0) return;
    Pane& pane = panes_[static_cast<size_t>(index)];
    const QString next = plat::FromNameText(text ? text : "");
    // A drag writes its position at every step: the same text needs no
    // painting, and painting at once paints everything else that waits.
    if (pane.text == next) return;
    pane.text = next;
    pane.label->setText(ShownText(next));
    if (!TakesTheRest(pane) && NeedsLayout(pane)) LayOut(width());
    pane.label->repaint();
}

bool CPercentStatusBar::NeedsLayout(const Pane& pane) const {
    const int need = TextWidth(pane);
    if (need > pane.width) return true;
    // A pane short of room takes what a shorter text leaves.
    if (short_ && need < pane.width) return true;
    // Room taken from the others goes back once the text is done with it
    // (a drag's long coordinates at its end), not when it is a digit or two
    // shorter, which the next step may take again.
    return pane.width > Share(pane, width()) && pane.width - need > 2 * Headroom();
}

void CPercentStatusBar::LayOut(int barWidth) {
    ApplyPercents(barWidth);
    FitTexts(barWidth);
    PlacePanes();
}

QString CPercentStatusBar::ShownText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\t')) {
            shown += text[i];
        } else if (i == 0 || text[i - 1] != QLatin1Char('\t')) {
            shown += QLatin1String(kTabGap);
        }
    }
    return shown;
}

int CPercentStatusBar::PaneId(int index) const {
    return index >= 0 && index < PaneCount() ? panes_[static_cast<size_t>(index)].id : 0;
}

int CPercentStatusBar::PaneIndex(int id) const {
    for (size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].id == id) return static_cast<int>(i);
    return -1;
}

int CPercentStatusBar::PaneWidth(int index) const {
    if (!created_ || index < 0 || index >= PaneCount()) return 0;
    return panes_[static_cast<size_t>(index)].width;
}

QRect CPercentStatusBar::PaneRect(int index) const {
    if (!created_ || index < 0 || index >= PaneCount()) return QRect();
    return panes_[static_cast<size_t>(index)].label->geometry();
}

std::string CPercentStatusBar::PaneText(int id) const {
    const int index = PaneIndex(id);
    if (!created_ || index < 0) return std::string();
    return plat::ToAnsi(panes_[static_cast<size_t>(index)].text);
}

void CPercentStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    if (created_) LayOut(event->size().width());
}

int CPercentStatusBar::Share(const Pane& pane, int barWidth) const {
    if (pane.percent == 0) return NaturalWidth(pane);
    // The factor in single precision, the width truncated toward zero.
    const float f = static_cast<float>(barWidth) * 0.01f;
    return static_cast<int>(static_cast<float>(pane.percent) * f);
}

void CPercentStatusBar::ApplyPercents(int barWidth) {
    for (Pane& pane : panes_)
        if (!TakesTheRest(pane)) pane.width = Share(pane, barWidth);
}

int CPercentStatusBar::Headroom() const {
    return fontMetrics().horizontalAdvance(QLatin1String(kHeadroom));
}

int CPercentStatusBar::TextWidth(const Pane& pane) const {
    if (!pane.label || pane.text.isEmpty()) return 0;
    const QLabel* label = pane.label;
    const QFontMetrics metrics = label->fontMetrics();
    // QLabel's own indent in a framed label is half an x.
    const int indent = label->indent() >= 0
                           ? label->indent()
                           : (label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    return metrics.horizontalAdvance(label->text()) + 2 * (indent + label->frameWidth() + label->margin());
}

void CPercentStatusBar::FitTexts(int barWidth) {
    const size_t n = panes_.size();
    std::vector<int> need(n, 0);
    std::vector<bool> grows(n, false);
    int used = kBorder, rest = 0;
    for (size_t i = 0; i < n; ++i) {
        need[i] = TextWidth(panes_[i]);
        if (TakesTheRest(panes_[i]))
            rest += need[i];
        else
            used += std::max(panes_[i].width, 0) + kBorder;
    }
    // Room nobody uses: the bar's width past the panes (less what a pane
    // that takes the rest needs itself), and what short texts leave free.
    const int free = std::max(barWidth - used - kBorder - rest, 0);
    int wanted = 0, spare = 0, growing = 0;
    for (size_t i = 0; i < n; ++i) {
        if (TakesTheRest(panes_[i])) continue;
        grows[i] = need[i] > panes_[i].width;
        if (grows[i]) {
            wanted += need[i] - panes_[i].width;
            ++growing;
        } else {
            spare += panes_[i].width - need[i];
        }
    }
    const int available = free + spare;
    short_ = wanted > available;
    if (wanted == 0) return;
    const int granted = std::min(wanted, available);
    const int headroom = std::min(Headroom(), (available - granted) / growing);
    int given = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!grows[i]) continue;
        Pane& pane = panes_[i];
        // Short of room, the growing panes share what there is.
        const int more = granted == wanted ? need[i] - pane.width + headroom
                                           : int(int64_t(need[i] - pane.width) * granted / wanted);
        pane.width += more;
        given += more;
    }
    // The unused width goes first; the rest comes from the panes with room
    // to spare, each in proportion to what it has.
    const int fromPanes = std::min(std::max(given - free, 0), spare);
    if (fromPanes == 0) return;
    int seen = 0, taken = 0;
    for (size_t i = 0; i < n; ++i) {
        Pane& pane = panes_[i];
        if (grows[i] || TakesTheRest(pane)) continue;
        seen += pane.width - need[i];
        const int upTo = int(int64_t(seen) * fromPanes / spare);
        pane.width -= upTo - taken;
        taken = upTo;
    }
}

int CPercentStatusBar::NaturalWidth(const Pane& pane) const {
    if (pane.id == 0) return 0;  // the message pane takes the room left over
    const char* text = FindStringText(pane.id);
    return fontMetrics().horizontalAdvance(plat::FromNameText(text ? text : "")) + 2 * kBorder + 4;
}

void CPercentStatusBar::PlacePanes() {
    int used = kBorder;
    for (const Pane& pane : panes_)
        if (!(pane.percent == 0 && pane.id == 0)) used += std::max(pane.width, 0) + kBorder;
    const int top = kBorder;
    const int h = std::max(height() - 2 * kBorder, 0);
    int x = kBorder;
    for (Pane& pane : panes_) {
        if (pane.percent == 0 && pane.id == 0) pane.width = std::max(width() - used - kBorder, 0);
        const int w = std::max(pane.width, 0);
        // A fixed size: a new text then lays nothing out again.
        pane.label->setFixedSize(w, h);
        pane.label->move(x, top);
        x += w + kBorder;
    }
}
