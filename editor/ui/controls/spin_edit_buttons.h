#pragma once
// The arrows of a spin edit, an up-down control: a press on the upper or
// lower arrow steps at once, and while the button stays down over the arrow
// it repeats after a pause, faster and in bigger steps the longer it is held
// (1 step a time, 5 after 2 seconds, 20 after 5). The upper arrow reports a
// change of -n, the lower one +n, as the control's default range (100 down
// to 0) has it. The arrows never take the focus.
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QWidget>

class CSpinEditBase;

class CSpinEditButtons : public QWidget {
public:
    static constexpr int kInitialDelayMs = 500;
    static constexpr int kRepeatMs = 50;

    explicit CSpinEditButtons(CSpinEditBase* owner);

    // Set by the first step after a press of the mouse button.
    bool IsRunning() const { return running_; }
    // -1 upper arrow held, +1 lower, 0 none.
    int HeldArrow() const { return held_; }

private:
    friend class CSpinEditBase;

    int ArrowAt(const QPoint& at) const;
    void Change(int arrow);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    CSpinEditBase* owner_;
    bool running_ = false;
    int held_ = 0;
    bool over_ = false;
    QBasicTimer repeat_;
    QElapsedTimer heldFor_;
};
