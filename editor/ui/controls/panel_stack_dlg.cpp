/*
 * Keeps the panels in a vector in stacking order and lays them out top to bottom, each kGap pixels
 * under the one before it. AddPanel appends a panel under the last one, and RemovePanel drops one
 * and closes the gap. The panels post kExpanded, kCollapsed or kResized notifications with a
 * pointer to themselves, and OnMessage re-lays the stack out from that panel. After every layout
 * change, UpdateHeights recomputes the content and total heights and SetScrollSizes passes them to
 * the scroll base. OnSize sets every panel to the dialog's width.
 */
#include "editor/ui/controls/panel_stack_dlg.h"

#include <algorithm>

#include "editor/ui/controls/pull_down_panel.h"

CPanelStackDlg::CPanelStackDlg(plat::DialogTemplate dialogTemplate, QWidget* parent)
    : CScrollDialog(std::move(dialogTemplate), parent) {}

CPanelStackDlg::~CPanelStackDlg() {
    std::vector<CPullDownPanel*> panels;
    // panels_ is already empty while the panels are being deleted.
    panels.swap(panels_);
    for (CPullDownPanel* panel : panels) delete panel;
}

CPullDownPanel* CPanelStackDlg::GetPanel(int index) const {
    // Null for a negative index or one at or past the end, such as GetPanel(PanelCount()).
    return index >= 0 && index < PanelCount() ? panels_[size_t(index)] : nullptr;
}

int CPanelStackDlg::IndexOf(const CPullDownPanel* panel) const {
    const auto it = std::find(panels_.begin(), panels_.end(), panel);
    return it == panels_.end() ? -1 : static_cast<int>(it - panels_.begin());
}

void CPanelStackDlg::UpdateHeights() {
    // Only the height follows the panels; the scroll width stays 4 in every case.
    totalWidth_ = 4;
    if (panels_.empty()) {
        // Nothing to scroll: the stack is as high as the dialog.
        contentHeight_ = 0;
        totalHeight_ = dialogSize_.height();
        return;
    }
    const CPullDownPanel* first = panels_.front();
    const CPullDownPanel* last = panels_.back();
    // Panel positions already include the scroll offset, so the difference does not depend on it:
    // first at y=6 and last at y=60 with height 14 gives 68, and 80 with both margins.
    contentHeight_ = last->y() + last->height() - first->y();
    totalHeight_ = contentHeight_ + 2 * kTopMargin;
}

void CPanelStackDlg::AddPanel(CPullDownPanel* panel) {
    // A null panel or one already in the stack is ignored.
    if (!panel || IndexOf(panel) >= 0) return;
    if (panel->parentWidget() != this) {
        panel->setParent(this);
        // The owner receives the panel's notifications, so they reach OnMessage here.
        panel->SetOwner(this);
        panel->show();
    }
    // OnSize sets the width to 0 while the stack is empty, so the first panel starts at the
    // minimum width until the next OnSize.
    if (panelWidth_ == 0) panelWidth_ = kMinPanelWidth;
    // Measured from the content's top, not the viewport's: scrolled down by 30, the first panel
    // goes to y = -24.
    int y = kTopMargin - ScrollPosition().y();
    if (!panels_.empty()) {
        const CPullDownPanel* last = panels_.back();
        y = last->y() + last->height() + kGap;
    }
    panel->move(kLeftMargin, y);
    panel->SetPanelSize(panelWidth_, kNewPanelHeight);
    // The id is the panel's index at the time it is added; later removals do not renumber it.
    panel->SetPanelId(static_cast<uint32_t>(panels_.size()));
    panels_.push_back(panel);
    UpdateHeights();
    SetScrollSizes(MM_TEXT, QSize(totalWidth_, totalHeight_));
}

void CPanelStackDlg::RemovePanel(CPullDownPanel* panel) {
    const int index = IndexOf(panel);
    if (index < 0) return;
    // Only unlinked: the panel is neither deleted nor reparented.
    panels_.erase(panels_.begin() + index);
    Relayout(0);
}

void CPanelStackDlg::Relayout(int from) {
    // After a removal the first panel closes up to the top margin too, so
    // that the stack's height covers every panel.
    if (!panels_.empty()) {
        CPullDownPanel* first = panels_.front();
        const int top = kTopMargin - ScrollPosition().y();
        if (first->y() != top) first->move(first->x(), top);
    }
    // Panel 0 is placed above, so the chain starts at 1 or later: with from=2, panels 0 and 1 stay
    // where they are and panel 2 onward follow panel 1.
    for (size_t i = size_t(std::max(1, from)); i < panels_.size(); ++i) {
        const CPullDownPanel* before = panels_[i - 1];
        CPullDownPanel* panel = panels_[i];
        const int y = before->y() + before->height() + kGap;
        if (panel->y() != y) panel->move(panel->x(), y);
    }
    UpdateHeights();
    SetScrollSizes(MM_TEXT, QSize(totalWidth_, totalHeight_));
    redrawFrom_ = std::max(0, from);
    for (size_t i = size_t(redrawFrom_); i < panels_.size(); ++i) panels_[i]->repaint();
    redrawFrom_ = -1;
}

void CPanelStackDlg::OnMessage(const plat::Message& message) {
    // Only the three consecutive panel notification ids are handled here; every other message goes
    // to the base class.
    if (message.id < CPullDownPanel::kExpanded || message.id > CPullDownPanel::kResized)
        return CScrollDialog::OnMessage(message);
    // The panel is found by itself, not by its id: ids are the indexes at
    // the time of adding and go stale when panels before it are removed.
    const int index = IndexOf(reinterpret_cast<const CPullDownPanel*>(message.lParam));
    // A notification from a panel that is not in the stack changes nothing.
    if (index >= 0) Relayout(index);
}

void CPanelStackDlg::OnSize(int cx, int cy) {
    dialogSize_ = QSize(cx, cy);
    // Dialog width less both margins, but at least 80: cx=200 gives 188 and cx=50 gives 80.
    panelWidth_ = panels_.empty() ? 0 : std::max(cx - 2 * kLeftMargin, kMinPanelWidth);
    for (CPullDownPanel* panel : panels_)
        if (panel->width() != panelWidth_) panel->SetPanelSize(panelWidth_, panel->height());
    UpdateHeights();
    SetScrollSizes(MM_TEXT, QSize(totalWidth_, totalHeight_));
    CScrollDialog::OnSize(cx, cy);
}

bool CPanelStackDlg::OnInitDialog() {
    const bool focus = CScrollDialog::OnInitDialog();
    // The list is emptied without deleting anything, then the last known size is applied again
    // (0×0 if OnSize has not yet run).
    panels_.clear();
    SetScrollSizes(MM_TEXT, dialogSize_);
    OnSize(dialogSize_.width(), dialogSize_.height());
    return focus;
}

void CPanelStackDlg::paintEvent(QPaintEvent* event) {
    // The panels paint themselves; what was marked for repainting is done.
    CScrollDialog::paintEvent(event);
    // Clears the partial-repaint mark that Relayout left.
    redrawFrom_ = -1;
}
