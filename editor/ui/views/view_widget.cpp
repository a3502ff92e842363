/*
 * Implements the editing view's widget. The constructor points the pixel surface's present
 * callbacks back at this widget and sends key messages to the key filter before the widget handles
 * them. Create, then OnInitialUpdate, places the frame, sets the caption, joins the open level and
 * draws. Resize, move and focus events are forwarded to the view's size, move and activation
 * handlers. The destructor clears what other code may still hold of this view: tool-mode
 * references, the capture view, the mouse capture, a hidden cursor and the key handler.
 */
#include "editor/ui/views/view_widget.h"

#include <QFocusEvent>
#include <QMoveEvent>
#include <QResizeEvent>

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/view_globals.h"
#include "level/blocks/block_object.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/key_router.h"

ViewFrameHookSet ViewFrameHooks;

namespace {

// Key messages WM_KEYDOWN (0x100) to WM_SYSDEADCHAR (0x107) and 0x108.
bool IsKeyMessage(unsigned message) {
    // The range is inclusive, so message 0x108 counts as a key message too.
    return message >= 0x100 && message <= 0x108;
}

}  // namespace

CZIVViewWidget::CZIVViewWidget(int32_t viewKind, QWidget* parent)
    : plat::SurfaceWidget(parent, plat::SurfaceWidget::Format::Xrgb32), CZIVView(viewKind) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button show the cursor's world position.
    setMouseTracking(true);
    surface_.bitsPerPixel = 32;
    surface_.host = this;
    // The callbacks capture nothing, so they can be stored as plain function pointers; host
    // carries the widget, and the base Present is named explicitly.
    surface_.present = [](void* host) { static_cast<CZIVViewWidget*>(host)->plat::SurfaceWidget::Present(); };
    surface_.presentRect = [](void* host, int32_t x, int32_t y, int32_t w, int32_t h) {
        static_cast<CZIVViewWidget*>(host)->plat::SurfaceWidget::PresentRect(QRect(x, y, w, h));
    };
    plat::SetPreTranslateHandler(this, [this](const plat::KeyMessage& m) {
        if (!IsKeyMessage(m.message)) return false;
        // A key during a drag reaches a level with its texture coordinates.
        ComputeDeferredTexCoords();
        // Non-key messages always give false; for key messages a nonzero filter result becomes
        // true for the router.
        return KeyMessageFilter(this, m.message, m.wParam, m.lParam) != 0;
    });
}

CZIVViewWidget::~CZIVViewWidget() {
    // A walk-through of this view ends while the window still exists.
    ForgetViewInToolModes(this);
    if (gViewInput.captureView == this) gViewInput.captureView = nullptr;
    if (plat::GetCapture() == this) plat::ReleaseCapture();
    // A saved cursor is taken to mean the cursor is hidden, so it is shown again before the
    // pointer is dropped.
    if (savedCursor) plat::ShowCursor(true);
    savedCursor = nullptr;
    // An empty handler replaces the lambda, which captures this, so the router cannot call into a
    // destroyed widget.
    plat::SetPreTranslateHandler(this, {});
}

void CZIVViewWidget::Create() {
    SetWindowCreated(true);
    OnInitialUpdate();
}

void CZIVViewWidget::OnInitialUpdate() {
    // A negative slot skips placement, and so does an empty rectangle: left 10 and right 10 fails
    // left < right.
    if (slot >= 0 && ViewFrameHooks.placeFrame) {
        const LayoutSlot& s = gSettings.viewState.slots[size_t(slot)];
        if (s.left < s.right && s.top < s.bottom) ViewFrameHooks.placeFrame(this, s);
    }
    SetFrameCaption(caption);
    JoinOpenLevel();
    SafeRefresh();
}

void CZIVViewWidget::ActivateView() {
    // Activating the view that is already active does nothing, so a repeated focus-in does not
    // deactivate and reactivate it.
    if (gViews.activeView == this) return;
    if (CZIVView* previous = gViews.activeView) previous->OnActivateView(0);
    OnActivateView(1);
}

void CZIVViewWidget::SetFrameCaption(const char* text) {
    CZIVView::SetFrameCaption(text);
    // The title is built from FrameCaption(), the base's stored caption, not from text, and is
    // decoded as Latin-1.
    setWindowTitle(QString::fromLatin1(FrameCaption().c_str()));
}

void CZIVViewWidget::SizeRenderer() {
    WithRenderer([this](IViewRenderer& r) {
        r.Resize(clientWidth, clientHeight);
        r.Move(windowX, windowY);
    });
}

void CZIVViewWidget::OnSurfaceResized(int width, int height) {
    // Pixel pointer and pitch are read again after each resize, because the old buffer no longer
    // matches the new size.
    surface_.pixels = Pixels();
    surface_.width = width;
    surface_.height = height;
    surface_.pitch = Pitch();
}

void CZIVViewWidget::resizeEvent(QResizeEvent* event) {
    plat::SurfaceWidget::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void CZIVViewWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    OnMove(event->pos().x(), event->pos().y());
}

void CZIVViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ActivateView();
}
