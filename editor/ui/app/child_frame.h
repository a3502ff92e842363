#pragma once
// CChildFrame: the frame of one view inside the main frame's client area.
// It takes its layout slot (the pending slot while it is made) and the
// slot's rectangle, records itself in the slot's view-table entry and gives
// its rectangle back to the slot when it goes, so a view reopens where it was
// (an all-zero rectangle when it was minimised or maximised: the next frame
// of the slot opens at the default place). A rectangle is kept inside the
// main frame's client area.
#include <QMdiSubWindow>
#include <cstdint>

#include "editor/document/settings/settings_sections.h"

class CZIVViewWidget;

class CChildFrame : public QMdiSubWindow {
public:
    // Takes the slot CViewStatePrefs::pendingSlot (none when it is out of
    // range) and its rectangle.
    explicit CChildFrame(QWidget* parent = nullptr);
    // The slot's entry forgets the frame; the rectangle goes back into the
    // slot.
    ~CChildFrame() override;

    // Makes the view of the kind in the frame (the view takes the frame's
    // slot) and, when the stored rectangle is not empty, moves there. Null
    // for an unknown kind.
    CZIVViewWidget* CreateView(int32_t kind);

    int Slot() const { return slot_; }
    const RectRecord& LayoutRect() const { return rect_; }
    // Stores and moves to the rectangle (kept inside the client area) when it
    // differs from the stored one.
    void SetLayoutRect(const RectRecord& rect, bool repaint);
    CZIVViewWidget* View() const { return view_; }

    // The frame's rectangle in its parent's client coordinates and its
    // style; the rectangle is all zero while minimised or maximised.
    static void GetFrameRectAndStyle(const QWidget& window, uint32_t* style, RectRecord* rect);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepRect();

    int slot_ = -1;
    RectRecord rect_;
    CZIVViewWidget* view_ = nullptr;
    bool placing_ = false;
};

// Window style bits the frame reports.
inline constexpr uint32_t kFrameStyleVisible = 0x10000000;  // WS_VISIBLE
inline constexpr uint32_t kFrameStyleMinimized = 0x20000000;
inline constexpr uint32_t kFrameStyleMaximized = 0x01000000;
