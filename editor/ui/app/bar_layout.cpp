/*
 * Turns the main frame's tool bars and dock widgets into a BarLayout record and back.
 * CaptureBarLayout looks up each requested id with FindFrameBar and reads its visibility, side and
 * rectangle. EncodeBarLayout flattens the record into little-endian int32 fields, and
 * DecodeBarLayout checks those fields and rebuilds the record. ApplyBarLayout puts a record back
 * onto the frame, and the side helpers translate between the toolkit's area enums and BarDockSide.
 */
#include "editor/ui/app/bar_layout.h"

#include <QDockWidget>
#include <QToolBar>
#include <algorithm>
#include <map>

#include "platform/ui/control_id.h"

namespace {

// Each bar is stored as id, visible, side and four rectangle edges, which is 28 bytes, so two bars
// encode to 4 + 56 = 60 bytes.
constexpr int kFieldsPerBar = 7;

// Writes the low byte first from the unsigned value, so negatives keep their two's-complement
// bits: -2 becomes FE FF FF FF.
void PutI32(std::vector<uint8_t>& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

int32_t GetI32(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// Any area other than bottom, left or right, including the no-area value, counts as top.
int32_t SideOfToolBarArea(Qt::ToolBarArea area) {
    switch (area) {
        case Qt::BottomToolBarArea:
            return kBarDockBottom;
        case Qt::LeftToolBarArea:
            return kBarDockLeft;
        case Qt::RightToolBarArea:
            return kBarDockRight;
        default:
            return kBarDockTop;
    }
}

int32_t SideOfDockArea(Qt::DockWidgetArea area) {
    switch (area) {
        case Qt::TopDockWidgetArea:
            return kBarDockTop;
        case Qt::BottomDockWidgetArea:
            return kBarDockBottom;
        case Qt::RightDockWidgetArea:
            return kBarDockRight;
        default:
            return kBarDockLeft;
    }
}

// Unknown sides, kBarFloating among them, dock at the top, which is where ApplyBarLayout sends
// floating tool bars.
Qt::ToolBarArea ToolBarAreaOf(int32_t side) {
    switch (side) {
        case kBarDockBottom:
            return Qt::BottomToolBarArea;
        case kBarDockLeft:
            return Qt::LeftToolBarArea;
        case kBarDockRight:
            return Qt::RightToolBarArea;
        default:
            return Qt::TopToolBarArea;
    }
}

Qt::DockWidgetArea DockAreaOf(int32_t side) {
    switch (side) {
        case kBarDockTop:
            return Qt::TopDockWidgetArea;
        case kBarDockBottom:
            return Qt::BottomDockWidgetArea;
        case kBarDockRight:
            return Qt::RightDockWidgetArea;
        default:
            return Qt::LeftDockWidgetArea;
    }
}

// Right and bottom are one past the last pixel, unlike QRect::right(): left 10 and width 100 give
// right 110.
RectRecord RectOf(const QRect& r) {
    return RectRecord{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Top and bottom bars lie in rows across the frame, so their rows are told apart by top, and left
// and right bars by left.
bool Horizontal(int32_t side) {
    return side == kBarDockTop || side == kBarDockBottom;
}

}  // namespace

std::vector<uint8_t> EncodeBarLayout(const BarLayout& layout) {
    std::vector<uint8_t> out;
    PutI32(out, static_cast<int32_t>(layout.bars.size()));
    for (const BarPlacement& bar : layout.bars) {
        PutI32(out, bar.barId);
        PutI32(out, bar.visible);
        PutI32(out, bar.side);
        PutI32(out, bar.rect.left);
        PutI32(out, bar.rect.top);
        PutI32(out, bar.rect.right);
        PutI32(out, bar.rect.bottom);
    }
    return out;
}

bool DecodeBarLayout(const uint8_t* data, int32_t length, BarLayout& layout) {
    // The checks run in order: at least the count, then a count from 0 to kMaxBars, then the exact
    // byte length, so extra or missing bytes reject the whole record. Bars are read into a local
    // layout and moved into the caller's only when every side is valid.
    if (!data || length < 4) return false;
    const int32_t count = GetI32(data);
    if (count < 0 || count > BarLayout::kMaxBars) return false;
    if (int64_t(length) != 4 + int64_t(count) * kFieldsPerBar * 4) return false;
    BarLayout read;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* at = data + 4 + i * kFieldsPerBar * 4;
        BarPlacement bar;
        bar.barId = GetI32(at);
        bar.visible = GetI32(at + 4) != 0 ? 1 : 0;
        bar.side = GetI32(at + 8);
        if (bar.side < kBarFloating || bar.side > kBarDockRight) return false;
        bar.rect = RectRecord{GetI32(at + 12), GetI32(at + 16), GetI32(at + 20), GetI32(at + 24)};
        read.bars.push_back(bar);
    }
    layout = std::move(read);
    return true;
}

// Searches only direct children, tool bars before dock widgets, so when a tool bar and a dock
// widget share an id, the tool bar is returned.
QWidget* FindFrameBar(const QMainWindow& frame, int barId) {
    for (QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (plat::ControlId(bar) == barId) return bar;
    for (QDockWidget* bar : frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (plat::ControlId(bar) == barId) return bar;
    return nullptr;
}

BarLayout CaptureBarLayout(const QMainWindow& frame, const std::vector<int>& barIds) {
    BarLayout layout;
    for (int id : barIds) {
        QWidget* widget = FindFrameBar(frame, id);
        // Ids the frame has no bar for are left out of the record rather than stored with
        // defaults.
        if (!widget) continue;
        BarPlacement bar;
        bar.barId = id;
        // A bar counts as shown when it is visible relative to the frame, or, while the frame
        // itself is hidden, when the bar was not hidden on its own.
        bar.visible = widget->isVisibleTo(&frame) || (!frame.isVisible() && !widget->isHidden()) ? 1 : 0;
        if (auto* tool = qobject_cast<QToolBar*>(widget)) {
            bar.side = tool->isFloating() ? kBarFloating : SideOfToolBarArea(frame.toolBarArea(tool));
        } else if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
            bar.side = dock->isFloating() ? kBarFloating : SideOfDockArea(frame.dockWidgetArea(dock));
        }
        // A floating bar stores its outer frame geometry; a docked one stores its geometry within
        // the frame.
        bar.rect = RectOf(bar.side == kBarFloating ? widget->frameGeometry() : widget->geometry());
        layout.bars.push_back(bar);
    }
    return layout;
}

void ApplyBarLayout(QMainWindow& frame, const BarLayout& layout) {
    // Tool bars by side, in rows: a row is the bars at one distance from the
    // frame's edge, ordered along it.
    std::map<int32_t, std::vector<std::pair<const BarPlacement*, QToolBar*>>> bySide;
    // Dock widgets are placed at once. Tool bars are only collected here, because their order in a
    // row depends on every bar of their side.
    for (const BarPlacement& bar : layout.bars) {
        QWidget* widget = FindFrameBar(frame, bar.barId);
        if (auto* tool = qobject_cast<QToolBar*>(widget)) {
            const int32_t side = bar.side == kBarFloating ? kBarDockTop : bar.side;
            bySide[side].push_back({&bar, tool});
        } else if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
            if (bar.side == kBarFloating) {
                dock->setFloating(true);
                dock->setGeometry(bar.rect.left, bar.rect.top, bar.rect.right - bar.rect.left,
                                  bar.rect.bottom - bar.rect.top);
            } else {
                dock->setFloating(false);
                frame.addDockWidget(DockAreaOf(bar.side), dock);
            }
            dock->setVisible(bar.visible != 0);
        }
    }
    for (auto& [side, bars] : bySide) {
        const bool across = Horizontal(side);
        // Sorts by row key, then by position along the row, and stable_sort keeps record order for
        // equal rectangles. Example: top bars A (top 0, left 200), B (top 0, left 0) and C (top
        // 30, left 0) sort to B, A, C.
        std::stable_sort(bars.begin(), bars.end(), [across](const auto& a, const auto& b) {
            const RectRecord& ra = a.first->rect;
            const RectRecord& rb = b.first->rect;
            const int rowA = across ? ra.top : ra.left, rowB = across ? rb.top : rb.left;
            if (rowA != rowB) return rowA < rowB;
            return (across ? ra.left : ra.top) < (across ? rb.left : rb.top);
        });
        const Qt::ToolBarArea area = ToolBarAreaOf(side);
        // Every bar of the side is removed first because addToolBar appends at the end of the
        // area, so adding them back in sorted order rebuilds the rows.
        for (auto& [bar, tool] : bars) frame.removeToolBar(tool);
        int row = 0;
        bool first = true;
        for (auto& [bar, tool] : bars) {
            const int at = across ? bar->rect.top : bar->rect.left;
            // A break starts a new row whenever the row key changes; for B, A, C one break goes
            // before C.
            if (!first && at != row) frame.addToolBarBreak(area);
            row = at;
            first = false;
            frame.addToolBar(area, tool);
            tool->setVisible(bar->visible != 0);
        }
    }
}
