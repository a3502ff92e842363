/*
 * Maintains a 16-bit offscreen picture sized to the client area, less the thin scroll bar's width
 * when there is one, and lets a derived class fill it through RenderImage. Resizing rebuilds the
 * picture through Resized and UpdateDib. A WM_VSCROLL message moves the image's scroll position
 * and renders again. Paint events copy the surface to the widget, and Qt mouse events become calls
 * to the virtual Handle* methods, which do nothing here.
 */
#include "editor/ui/controls/bitmap_viewer.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "editor/ui/controls/thin_scroll_bar.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/window_messages.h"

// The surface starts at 0 by 0, so HasDib is false and nothing is painted until the first Resized
// gives the picture a real size.
CBitmapViewerCtrl::CBitmapViewerCtrl(QWidget* parent) : plat::SurfaceWidget(parent, Format::Rgb555) {
    SetRowPixelAlignment(4);
    SetBottomUp(true);
    SetSurfaceSize(0, 0);
    // Mouse tracking makes move events arrive even with no button held, so HandleMouseMove sees
    // every move.
    setMouseTracking(true);
    plat::SetMessageHandler(this, [this](const plat::Message& message) { HandleMessage(message); });
}

CBitmapViewerCtrl::~CBitmapViewerCtrl() = default;

// Without a parent nothing is set up and false is returned; otherwise the result is true even when
// the scroll bar could not be made.
bool CBitmapViewerCtrl::Create(QWidget* parent, const QRect& rect, int id, uint32_t style) {
    if (!parent) return false;
    setParent(parent);
    plat::SetControlId(this, id);
    style_ = style;
    if (style_ & plat::WS_VSCROLL) {
        bar_ = new CThinScrollBar();
        const int w = thinScrollBarWidth;
        if (!bar_->Create(this, QRect(rect.width() - w, 0, w, rect.height()),
                          plat::WS_CHILD | plat::WS_VISIBLE)) {
            // A failed bar is deleted and WS_VSCROLL is cleared from style_, so Style() and
            // Resized both treat the viewer as having no bar.
            delete bar_;
            bar_ = nullptr;
            style_ &= ~uint32_t(plat::WS_VSCROLL);
        }
    }
    setGeometry(rect);
    // A hidden widget hears of its size only when shown: take it now.
    Resized(rect.width(), rect.height());
    setVisible((style & plat::WS_VISIBLE) != 0);
    return true;
}

void CBitmapViewerCtrl::Resized(int cx, int cy) {
    // The early return needs an existing surface as well as an unchanged size, so the first call
    // from Create still builds the picture even if Qt later reports the same size.
    if (client_ == QSize(cx, cy) && HasDib()) return;
    client_ = QSize(cx, cy);
    picture_ = client_;
    // With a bar of width w, a 200 by 100 client gives a 200-w by 100 picture, and the bar fills
    // the strip to its right.
    if (bar_) {
        const int w = thinScrollBarWidth;
        picture_ = QSize(cx - w, cy);
        bar_->setGeometry(cx - w, 0, w, cy);
        bar_->update();
    }
    UpdateDib(true);
}

bool CBitmapViewerCtrl::UpdateDib(bool force) {
    const int w = picture_.width(), h = picture_.height();
    // A zero or negative size, such as a client narrower than the bar, leaves the old image
    // untouched.
    if (w <= 0 || h <= 0) return false;
    // The image fields are rewritten only on a forced call or a size change; a plain call renders
    // into the existing pixels.
    if (force || w != image_.width || h != image_.height) {
        image_.busy = 1;
        // The same size is checked before SetSurfaceSize so that a rebuild at an unchanged size
        // still clears the pixels.
        const bool sameSize = w == SurfaceWidth() && h == SurfaceHeight();
        SetSurfaceSize(w, h);
        if (sameSize) Fill(0);  // a new picture starts cleared
        image_.width = w;
        image_.height = h;
        image_.rowBytes = Pitch();
        // The pixel pointer and pitch are read again after SetSurfaceSize, because the surface may
        // have been reallocated.
        image_.pixels = Pixels();
        image_.bitsPerPixel = 16;
        image_.viewWidth = w;
        // The content height starts equal to the picture height and the scroll position at zero;
        // RenderImage may change the content height, and the bar's range below follows it.
        image_.contentHeight = h;
        image_.scrollPosition = 0;
        image_.busy = 0;
    }
    RenderImage(image_);
    if (bar_) {
        // The bar's range is the content height, its page is the visible height h, and its thumb
        // is at the current scroll position.
        bar_->SetRange(image_.contentHeight, h, image_.scrollPosition);
        bar_->repaint();
    }
    return true;
}

void CBitmapViewerCtrl::DrawImage(QPainter& painter) {
    const QImage picture = ToImage();
    if (!picture.isNull()) painter.drawImage(QPoint(0, 0), picture);
}

void CBitmapViewerCtrl::RedrawImage() {
    repaint();
}

// The default handlers ignore input; derived viewers override the ones they need.
void CBitmapViewerCtrl::HandleMouseMove(int, int) {}
void CBitmapViewerCtrl::HandleLButtonDblClk(int, int) {}
void CBitmapViewerCtrl::HandleLButtonDown(int, int) {}
void CBitmapViewerCtrl::HandleLButtonUp(int, int) {}
void CBitmapViewerCtrl::HandleRButtonDown(int, int) {}

void CBitmapViewerCtrl::paintEvent(QPaintEvent*) {
    // No surface means no painting, not even a background.
    if (!HasDib()) return;
    QPainter painter(this);
    DrawImage(painter);
}

void CBitmapViewerCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resized(event->size().width(), event->size().height());
}

void CBitmapViewerCtrl::HandleMessage(const plat::Message& message) {
    if (message.id != plat::WM_VSCROLL || !bar_) return;
    const int32_t position = bar_->Position();
    // A position outside 0 to contentHeight-1 is ignored, so the image keeps its old scroll
    // position.
    if (position < 0 || position >= image_.contentHeight) return;
    image_.scrollPosition = position;
    // Renders before repainting, so the repaint shows the newly scrolled content at once.
    RenderImage(image_);
    RedrawImage();
}

void CBitmapViewerCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    HandleMouseMove(at.x(), at.y());
}

void CBitmapViewerCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) HandleLButtonDblClk(at.x(), at.y());
}

void CBitmapViewerCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) HandleLButtonDown(at.x(), at.y());
    // Only left and right presses are passed on; other buttons, and right releases or double
    // clicks, reach no handler.
    if (event->button() == Qt::RightButton) HandleRButtonDown(at.x(), at.y());
}

void CBitmapViewerCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) HandleLButtonUp(at.x(), at.y());
}
