#include "editor/ui/controls/percent_status_bar.h"

#include <QLabel>
#include <QMainWindow>
#include <QResizeEvent>
#include <algorithm>

#include "editor/document/string_table.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"

namespace {

// Room between panes and around them, as the system's status bar left it.
constexpr int kBorder = 2;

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
    created_ = true;
    show();
    ApplyPercents(width());
    PlacePanes();
    return true;
}

void CPercentStatusBar::SetPaneText(int id, const char* text) {
    if (!created_) return;
    const int index = PaneIndex(id);
    if (index < 0) return;
    QLabel* label = panes_[static_cast<size_t>(index)].label;
    const QString next = plat::FromNameText(text ? text : "");
    // A drag writes its position at every step: the same text needs no
    // painting, and painting at once paints everything else that waits.
    if (label->text() == next) return;
    label->setText(next);
    label->repaint();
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
    return plat::ToAnsi(panes_[static_cast<size_t>(index)].label->text());
}

void CPercentStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    if (!created_) return;
    ApplyPercents(event->size().width());
    PlacePanes();
}

void CPercentStatusBar::ApplyPercents(int barWidth) {
    // The factor in single precision, each width truncated toward zero.
    const float f = static_cast<float>(barWidth) * 0.01f;
    for (Pane& pane : panes_)
        if (pane.percent != 0) pane.width = static_cast<int>(static_cast<float>(pane.percent) * f);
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
