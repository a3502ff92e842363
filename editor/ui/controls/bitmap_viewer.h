#pragma once
// A child window that shows a 16-bit picture (RGB 5:5:5, rows bottom-up,
// each row padded to a multiple of 4 pixels) which a derived class fills in
// RenderImage. Mouse input goes to virtual handlers; with the vertical
// scroll style the viewer carries a thin scroll bar at its right edge for
// content taller than the window, and the picture is narrower by the bar.
#include <cstdint>

#include "editor/document/textures/viewer_image.h"
#include "platform/ui/posted_message.h"
#include "platform/ui/surface_widget.h"

class CThinScrollBar;
class QPainter;

class CBitmapViewerCtrl : public plat::SurfaceWidget {
public:
    explicit CBitmapViewerCtrl(QWidget* parent = nullptr);
    ~CBitmapViewerCtrl() override;

    // Makes the viewer a child of parent at rect with the control id. With
    // WS_VSCROLL in style it gets its thin scroll bar (the bit is kept in
    // Style()); the scroll bits themselves are not window styles here.
    bool Create(QWidget* parent, const QRect& rect, int id, uint32_t style);

    // Makes the picture again when forced or when its size changed, then
    // renders it and sets the bar's range. False (nothing done) while the
    // picture would be empty.
    bool UpdateDib(bool force);

    bool HasDib() const { return Pixels() != nullptr; }
    uint32_t Style() const { return style_; }
    const ViewerImage& Image() const { return image_; }
    ViewerImage& Image() { return image_; }
    CThinScrollBar* ScrollBar() const { return bar_; }
    QSize ClientSize() const { return client_; }
    QSize PictureSize() const { return picture_; }

    // Fills the picture's pixels.
    virtual void RenderImage(ViewerImage& image) = 0;
    // Copies the picture to (0, 0).
    virtual void DrawImage(QPainter& painter);
    // Draws at once.
    virtual void RedrawImage();
    virtual void HandleMouseMove(int x, int y);
    virtual void HandleLButtonDblClk(int x, int y);
    virtual void HandleLButtonDown(int x, int y);
    virtual void HandleLButtonUp(int x, int y);
    virtual void HandleRButtonDown(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Resized(int cx, int cy);
    void HandleMessage(const plat::Message& message);

    uint32_t style_ = 0;
    QSize client_;
    QSize picture_;
    ViewerImage image_;
    CThinScrollBar* bar_ = nullptr;
    bool painting_ = false;
};
