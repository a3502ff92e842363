#pragma once
// A collapsible panel (window class ZK_PDViewCtrl): a header button with
// the title and, below it while expanded, one client window. The user can
// drag the bottom edge of an expanded panel to change its height unless the
// panel is fixed. The panel posts to its owner (the parent it was made in),
// with its id and itself as parameters: kExpanded and kCollapsed when the
// header toggles it, kResized when its height was dragged.
#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

class CFlatButton;

class CPullDownPanel : public QWidget {
public:
    static constexpr unsigned kExpanded = 0x1500;
    static constexpr unsigned kCollapsed = 0x1501;
    static constexpr unsigned kResized = 0x1502;
    static constexpr int kHeaderId = 32901;

    explicit CPullDownPanel(QWidget* parent = nullptr);
    ~CPullDownPanel() override;

    // A visible panel in the parent dialog at rect (no control id); null
    // without a parent.
    static CPullDownPanel* CreatePanel(const QRect& rect, QWidget* parent);
    // What creation does with the first size: width, minimum and expanded
    // width w, header height h, expanded height 4 h, the header button.
    void OnCreate(int w, int h);

    void SetExpandedHeight(int height, bool fixed);
    // Shows the client (placed) when expanded, hides it when collapsed; the
    // panel does not own it.
    void SetClient(QWidget* client);
    void SetTitle(const std::string& text);
    std::string GetTitle() const;
    // Changes the state when it differs.
    void Expand(bool expand);
    // The header's click.
    void Toggle();

    // Resizes the panel and applies the size rule at once (also while the
    // panel is hidden): the width never goes below the minimum width, and
    // the height is the expanded height or the header's, by the state.
    void SetPanelSize(int w, int h);

    bool IsExpanded() const;
    // Expanded: (expanded width, expanded height); collapsed: (width, header height).
    QSize StateSize() const;

    uint32_t PanelId() const { return id_; }
    void SetPanelId(uint32_t id) { id_ = id; }
    QWidget* Owner() const { return owner_; }
    void SetOwner(QWidget* owner) { owner_ = owner; }
    CFlatButton* Header() const { return header_; }
    QWidget* Client() const { return client_; }
    QPoint Position() const { return pos(); }
    int MinimumWidth() const { return minWidth_; }
    int PanelWidth() const { return width_; }
    int HeaderHeight() const { return headerHeight_; }
    int ExpandedWidth() const { return expandedWidth_; }
    int ExpandedHeight() const { return expandedHeight_; }
    bool IsFixed() const { return fixed_; }
    QRect ClientRect() const { return clientRect_; }
    // The mouse is on the drag grip (the size cursor is shown).
    bool IsOnGrip() const { return savedCursor_.has_value(); }
    bool IsResizing() const { return resizing_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HandleSize(int cx, int cy);
    void ApplyState();
    void EndResizing();
    void PlaceClient();
    void RestoreCursor();
    void Post(unsigned message);

    uint32_t id_ = 0;
    QWidget* owner_ = nullptr;
    int minWidth_ = 0;
    int width_ = 0;
    int headerHeight_ = 0;
    int expandedWidth_ = 0;
    int expandedHeight_ = 0;
    QRect headerRect_;
    QRect clientRect_;
    bool fixed_ = false;
    CFlatButton* header_ = nullptr;
    QWidget* client_ = nullptr;
    std::optional<QCursor> savedCursor_;
    bool pressed_ = false;
    bool resizing_ = false;
};
