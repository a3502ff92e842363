#pragma once
// A scrolling dialog that stacks collapsible panels one under another: a
// panel that expands, collapses or is resized pushes the ones below it, the
// dialog scrolls vertically once the stack is taller than it, and the panels
// are as wide as the dialog (never narrower than 80 pixels). The stack owns
// its panels.
#include <QSize>
#include <vector>

#include "editor/ui/controls/scroll_dialog.h"

class CPullDownPanel;

class CPanelStackDlg : public CScrollDialog {
public:
    static constexpr int kLeftMargin = 6;
    static constexpr int kTopMargin = 6;
    static constexpr int kGap = 4;
    static constexpr int kMinPanelWidth = 80;
    static constexpr int kNewPanelHeight = 14;

    explicit CPanelStackDlg(plat::DialogTemplate dialogTemplate, QWidget* parent = nullptr);
    // Deletes every panel still in the stack.
    ~CPanelStackDlg() override;

    // Places the panel under the last one, collapsed to the new-panel
    // height, with its index as panel id.
    void AddPanel(CPullDownPanel* panel);
    // Takes the panel out (it stays alive and is the caller's) and lays the
    // stack out again.
    void RemovePanel(CPullDownPanel* panel);
    // Null outside the range.
    CPullDownPanel* GetPanel(int index) const;
    int PanelCount() const { return static_cast<int>(panels_.size()); }

    int PanelWidth() const { return panelWidth_; }
    int ContentHeight() const { return contentHeight_; }
    int TotalWidth() const { return totalWidth_; }
    int TotalHeight() const { return totalHeight_; }
    QSize DialogSize() const { return dialogSize_; }

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    // Takes the panels' notifications: the stack is laid out again from the
    // panel that sent one.
    void OnMessage(const plat::Message& message) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relayout(int from);
    void UpdateHeights();
    int IndexOf(const CPullDownPanel* panel) const;

    std::vector<CPullDownPanel*> panels_;
    int panelWidth_ = 0;
    int contentHeight_ = 0;
    int totalWidth_ = 0;
    int totalHeight_ = 0;
    QSize dialogSize_{0, 0};
    int redrawFrom_ = -1;
};
