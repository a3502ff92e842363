/*
 * Ties each child frame to a layout slot in gSettings.viewState. The constructor takes the pending
 * slot and its rectangle, CreateView builds the view and moves the frame there, and move, resize
 * and state events keep rect_ current until the destructor writes it back. InsideClient keeps
 * every rectangle the frame places within the main frame's client size. Closing the last live
 * frame while a document is open becomes a posted close-document command instead of a plain close.
 */
#include "editor/ui/app/child_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <algorithm>

#include "editor/document/frame_hooks.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/views/view_factory.h"
#include "editor/ui/views/view_widget.h"
#include "level/services/settings_records.h"

namespace {

constexpr unsigned kCmdCloseDocument = 57602;

QMdiArea* AreaOf(const QMdiSubWindow* frame) {
    return frame ? frame->mdiArea() : nullptr;
}

// A layout read from a level's side file may come from a larger window: the
// frame is kept inside the main frame's client area, moved in and, where it
// is larger, cut to it.
RectRecord InsideClient(const RectRecord& rect) {
    // Example: with a client of 800 by 600 and rect {700, 500, 1000, 700}, the size 300 by 200
    // fits, left clamps to 500 and top to 400, giving {500, 400, 800, 600}. An empty client or an
    // empty rectangle is returned unchanged.
    const RectRecord& client = theSettings.mainWindow.clientRect;
    const int32_t width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0 || rect.left >= rect.right || rect.top >= rect.bottom) return rect;
    const int32_t w = std::min(rect.right - rect.left, width), h = std::min(rect.bottom - rect.top, height);
    const int32_t left = std::clamp(rect.left, int32_t(0), width - w);
    const int32_t top = std::clamp(rect.top, int32_t(0), height - h);
    return RectRecord{left, top, left + w, top + h};
}

bool Same(const RectRecord& a, const RectRecord& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    CViewStatePrefs& views = gSettings.viewState;
    // A pending slot outside 0 to kSlotCount-1, such as the -1 left between openings, leaves the
    // frame without a slot, and the destructor then stores nothing.
    const int pending = views.pendingSlot;
    if (pending >= 0 && pending < CViewStatePrefs::kSlotCount) {
        slot_ = pending;
        views.viewTable[size_t(slot_)].frame = this;
        const LayoutSlot& s = views.slots[size_t(slot_)];
        rect_ = RectRecord{s.left, s.top, s.right, s.bottom};
    }
}

CChildFrame::~CChildFrame() {
    if (slot_ < 0) return;
    // The frame's last place: none while minimised or maximised.
    if (isVisible()) GetFrameRectAndStyle(*this, nullptr, &rect_);
    CViewStatePrefs& views = gSettings.viewState;
    ViewTableEntry& entry = views.viewTable[size_t(slot_)];
    // The entry is cleared only while it still names this frame, so a newer frame of the same slot
    // is not forgotten.
    if (entry.frame == this) entry.frame = nullptr;
    LayoutSlot& s = views.slots[size_t(slot_)];
    s.left = rect_.left;
    s.top = rect_.top;
    s.right = rect_.right;
    s.bottom = rect_.bottom;
}

CZIVViewWidget* CChildFrame::CreateView(int32_t kind) {
    CViewStatePrefs& views = gSettings.viewState;
    const int pending = views.pendingSlot;
    // The view takes its slot from pendingSlot, so pendingSlot is pointed at this frame's slot for
    // the call and restored afterwards.
    views.pendingSlot = slot_;
    view_ = CreateZivView(kind, this);
    views.pendingSlot = pending;
    if (!view_) return nullptr;
    setWidget(view_);
    setWindowTitle(view_->windowTitle());
    QObject::connect(view_, &QWidget::windowTitleChanged, this,
                     [this](const QString& t) { setWindowTitle(t); });
    if (rect_.left < rect_.right && rect_.top < rect_.bottom) {
        rect_ = InsideClient(rect_);
        placing_ = true;
        setGeometry(rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top);
        placing_ = false;
    }
    return view_;
}

void CChildFrame::SetLayoutRect(const RectRecord& asked, bool repaint) {
    const RectRecord rect = InsideClient(asked);
    // When the rectangle is equal after clamping, nothing moves and no repaint happens, even if
    // one was asked for.
    if (Same(rect, rect_)) return;
    rect_ = rect;
    placing_ = true;
    // showNormal raises a state change whose KeepRect would overwrite rect_ with the old normal
    // geometry; placing_ blocks that.
    if (isMaximized() || isMinimized()) showNormal();
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    placing_ = false;
    if (repaint) update();
}

void CChildFrame::GetFrameRectAndStyle(const QWidget& window, uint32_t* style, RectRecord* rect) {
    uint32_t s = 0;
    if (window.isVisible()) s |= kFrameStyleVisible;
    if (window.isMinimized()) s |= kFrameStyleMinimized;
    if (window.isMaximized()) s |= kFrameStyleMaximized;
    if (style) *style = s;
    if (!rect) return;
    if (window.isMinimized() || window.isMaximized()) {
        *rect = RectRecord{};
        return;
    }
    const QRect g = window.geometry();
    *rect = RectRecord{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CChildFrame::KeepRect() {
    // A hidden frame keeps its last recorded rectangle.
    if (placing_ || !isVisible()) return;
    GetFrameRectAndStyle(*this, nullptr, &rect_);
}

void CChildFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) KeepRect();
}

void CChildFrame::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    KeepRect();
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    KeepRect();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Closing the last view closes the document, which asks first and takes
    // every frame down itself.
    // Frames closed just before it may still wait to be deleted: they no
    // longer count.
    QMdiArea* area = AreaOf(this);
    // Frames marked WA_DeleteOnClose are already closed, and any other frame means this one is not
    // the last. A frame with no MDI area is never the last.
    bool last = area != nullptr;
    for (const QMdiSubWindow* other : area ? area->subWindowList() : QList<QMdiSubWindow*>())
        if (other != this && !other->testAttribute(Qt::WA_DeleteOnClose)) last = false;
    if (last && ZivDocument()) {
        event->ignore();
        FramePostMessage(0x0111, kCmdCloseDocument, 0);
        return;
    }
    KeepRect();
    // Marking the frame also lets the closeEvent of a sibling closed right after pass over it.
    setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow::closeEvent(event);
}
