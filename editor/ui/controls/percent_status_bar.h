#pragma once
// The main frame's status bar. Its panes are known by command id and sized
// in percent of the bar's width, anew at every resize; code all over the
// editor writes its short texts into a pane by id through SetPaneText, which
// does nothing until the bar exists (callers need not know whether it does).
// A pane whose text outgrows its share takes room from the bar's unused
// width and from panes whose texts leave theirs free, so that every text is
// read whole, and gives it back once its text is much shorter again; a text
// a few digits longer or shorter than the last (a drag's next step) lays
// nothing out again.
#include <QStatusBar>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;

class CPercentStatusBar : public QStatusBar {
public:
    // The standard status-bar window id.
    static constexpr int kWindowId = 59393;

    explicit CPercentStatusBar(QWidget* parent = nullptr);
    ~CPercentStatusBar() override;

    // Replaces the pane table: count panes from the two arrays. A percent of
    // 0 leaves the pane the width the bar gives it by itself (the message
    // pane, id 0, takes what is left; other panes their indicator text).
    void SetPanes(const int32_t* ids, const int32_t* percents, int count);

    // Makes the bar a visible child of parent at its bottom edge (the
    // status bar of a QMainWindow), with id 59393 and one pane per table row
    // in table order. False when the table is empty.
    bool CreateBar(QWidget* parent);
    bool IsCreated() const { return created_; }

    // Writes the text (bytes in the ANSI code page) into the pane with the id
    // and repaints it at once; nothing before CreateBar or for an id that is
    // not a pane.
    void SetPaneText(int id, const char* text);

    // What the panes hold and how wide they are (0 before CreateBar).
    int PaneCount() const { return static_cast<int>(panes_.size()); }
    int PaneId(int index) const;
    // -1 for an id that is not a pane.
    int PaneIndex(int id) const;
    int PaneWidth(int index) const;
    QRect PaneRect(int index) const;
    std::string PaneText(int id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Pane {
        int32_t id = 0;
        int32_t percent = 0;
        int width = 0;  // set by the last resize or a text that outgrew it
        QLabel* label = nullptr;
        QString text;  // as written, tabs and all
    };

    // The pane's text as drawn: tabs, which only set texts apart, as a gap.
    static QString ShownText(const QString& text);
    // After the pane's text changed: whether the widths want working out
    // again.
    bool NeedsLayout(const Pane& pane) const;
    void LayOut(int barWidth);
    // The pane's width from its percent (or its indicator text).
    int Share(const Pane& pane, int barWidth) const;
    void ApplyPercents(int barWidth);
    // Widens the panes whose texts need more than their percent width.
    void FitTexts(int barWidth);
    void PlacePanes();
    int NaturalWidth(const Pane& pane) const;
    // Room a widened pane keeps beyond its text.
    int Headroom() const;
    // The width the pane needs to show its text whole.
    int TextWidth(const Pane& pane) const;
    bool TakesTheRest(const Pane& pane) const { return pane.percent == 0 && pane.id == 0; }

    std::vector<Pane> panes_;
    bool created_ = false;
    // The last layout could not give every text its whole width.
    bool short_ = false;
};
