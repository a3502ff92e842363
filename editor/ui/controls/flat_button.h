#pragma once
// The owner-drawn push button with an icon, its caption and a tooltip of
// the dialogs, property pages and panel headers. Flat, it shows a frame only
// while the mouse is over it or it is pressed (with the hover frame on); it
// shows a second icon and the hover colours while the mouse is over it,
// while it is pressed and while it is marked active.
#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <string>

class CFlatButton : public QPushButton {
public:
    explicit CFlatButton(QWidget* parent = nullptr);

    // Loads the icons by resource id: the first is the hot icon, the second
    // (the first when 0) the normal one.
    void LoadIcons(int iconId, int secondIconId = 0);
    // Takes the icons (the normal one may be null) and their size from the
    // hot icon, and draws at once.
    void SetIcons(const QPixmap& hot, const QPixmap& normal = QPixmap());

    void SetFlat(bool flat);
    void SetActive(bool active);
    // Without a repaint.
    void SetHoverFrame(bool on);
    // Repaints when repaint is 1.
    void SetHoverBackColor(const QColor& color, int repaint);

    // Nothing for an empty text; otherwise the tooltip's text, shown or not.
    void SetTooltip(const std::string& text, bool activate);
    // The text from the string table; nothing when it is empty.
    void SetTooltipById(int stringId, bool activate);

    bool IsFlat() const { return flat_; }
    bool IsActive() const { return active_; }
    bool HasHoverFrame() const { return hoverFrame_; }
    bool IsHovering() const { return hovering_; }
    QSize IconSize() const { return QSize(iconWidth_, iconHeight_); }
    bool HasHotIcon() const { return !hot_.isNull(); }
    QColor BackColor() const { return backColor_; }
    QColor HoverBackColor() const { return hoverBackColor_; }
    QString TooltipText() const { return tooltipText_; }
    bool IsTooltipActive() const { return tooltipActive_; }

    // How the button is drawn in its present state (pressed while the mouse
    // button holds it down).
    struct Look {
        enum Frame { kNoFrame, kRaised, kSunken };
        QColor fill;
        Frame frame = kNoFrame;
        bool hotIcon = false;  // the hot icon rather than the normal one
        QRect iconRect;        // empty without an icon to draw
        QRect captionRect;     // where the caption is centred
        QColor textColor;
    };
    Look CurrentLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetHovering(bool hovering);

    bool flat_ = true;
    bool hoverFrame_ = true;
    bool hovering_ = false;
    bool active_ = false;
    QIcon hot_;
    QIcon normal_;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    QColor backColor_;
    QColor textColor_;
    QColor hoverBackColor_;
    QColor hoverTextColor_;
    QString tooltipText_;
    bool tooltipActive_ = false;
};
