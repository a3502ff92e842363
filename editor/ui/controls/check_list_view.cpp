/*
 * Implements a one-level QTreeWidget used as a checkable report list. It keeps its own Row records
 * (checked flag and cell texts) beside the Qt items, and StateImageDelegate draws each row's state
 * image in a 16-pixel slot before the icon and text of column 0. AddRow converts typed values to
 * text but shows only the first cell and an unchecked box. RefreshRows later copies every record
 * into the items. Left clicks on the box are caught in mousePressEvent and go through ToggleRow,
 * which applies the style flags and posts kCheckChanged to the owner set by Init.
 */
#include "editor/ui/controls/check_list_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdio>

#include "editor/ui/controls/shared_image_lists.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/window_messages.h"

namespace {

// The row's state image (0 none, 1 unchecked, 2 checked), kept on column 0.
constexpr int kStateImageRole = Qt::UserRole + 1;
// The row image index (-1 none).
constexpr int kImageRole = Qt::UserRole + 2;
// The width of the state image slot; the delegate, sizeHint and CheckBoxRect all use it, so they
// agree on where the box is.
constexpr int kStateImageWidth = 16;

// Draws the state image in a slot of its own left of the row's image and
// label, as the list control drew its state images.
class StateImageDelegate : public QStyledItemDelegate {
public:
    StateImageDelegate(const mListView* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Other columns, and lists without check images, are drawn normally with no reserved slot.
        if (index.column() != 0 || !list_->HasCheckImages()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Role values 1 and 2 select check image 0 and 1; value 0 draws nothing but still keeps
        // the 16-pixel slot empty.
        const int state = index.data(kStateImageRole).toInt();
        const QImage image = state > 0 ? g_checkImages.Image(state - 1) : QImage();
        if (!image.isNull()) {
            // The image is centred vertically in the row and drawn at the left edge of the cell.
            const int top = option.rect.top() + (option.rect.height() - image.height()) / 2;
            painter->drawImage(QPoint(option.rect.left(), top), image);
        }
        // The icon and text are then drawn in the cell with its left edge moved right by the
        // slot's width.
        QStyleOptionViewItem rest(option);
        rest.rect.setLeft(option.rect.left() + kStateImageWidth);
        QStyledItemDelegate::paint(painter, rest, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Column 0 grows by the slot's width, and its rows are at least 16 pixels tall, so the box
        // is never clipped.
        if (index.column() == 0 && list_->HasCheckImages()) {
            size.rwidth() += kStateImageWidth;
            size.setHeight(std::max(size.height(), 16));
        }
        return size;
    }

private:
    const mListView* list_;
};

// For example, -1 gives left alignment, 0 centres, and 5 gives right alignment; the text is always
// centred vertically.
Qt::Alignment AlignmentOf(int alignment) {
    if (alignment == 0) return Qt::AlignHCenter | Qt::AlignVCenter;
    return (alignment > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

bool CellText(const ListCellValue& value, std::string* text) {
    switch (value.type) {
        case 1:
            *text = std::to_string(value.integer);
            return true;
        case 2:
            *text = FormatListReal(value.real);
            return true;
        case 3:
            *text = value.text;
            return true;
        // An unknown type code returns false, and AddRow then drops the whole row.
        default:
            return false;
    }
}

}  // namespace

std::string FormatListReal(double value) {
    char buffer[512];
    // "%f" prints six decimals, so 2.5 becomes "2.500000" and is trimmed to "2.5", while 3 becomes
    // "3.000000" and stops at "3.0".
    std::snprintf(buffer, sizeof buffer, "%f", value);
    std::string text = buffer;
    // Zeros go only while the character before them is not the point.
    while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
    return text;
}

mListView::mListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A new list has no columns; each InsertColumn adds one, and rows are sized to the column
    // count at the time they are added.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    // The delegate keeps a pointer to this list to ask HasCheckImages, and the list, as its
    // parent, owns it.
    setItemDelegate(new StateImageDelegate(this, this));
}

mListView::~mListView() = default;

void mListView::Init(QWidget* owner) {
    owner_ = owner;
    // The owner is replaced on every call, but the images are installed only once.
    if (initialised_) return;
    initialised_ = true;
    if (!(styleFlags_ & kOwnImages)) {
        itemImages_ = true;
        // The icon size comes from the shared item image list, or 16 by 16 when that list reports
        // an invalid size.
        setIconSize(g_itemImages.ImageSize().isValid() ? g_itemImages.ImageSize() : QSize(16, 16));
    }
    if (!(styleFlags_ & kNoCheckBoxes)) checkImages_ = true;
    // Rows added before the images came get them now.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // Rows whose image index is -1, as AddRow sets under kOwnImages, get no icon.
        if (itemImages_ && item->data(0, kImageRole).toInt() >= 0)
            item->setIcon(0, g_itemImages.Icon(item->data(0, kImageRole).toInt()));
    }
    viewport()->update();
}

void mListView::InsertColumn(const char* title, int width, int alignment) {
    const int column = ColumnCount();
    // The alignment is stored per column, so rows added later can copy it into every cell.
    columns_.push_back({AlignmentOf(alignment)});
    setColumnCount(column + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, plat::FromAnsi(title ? title : ""));
    head->setTextAlignment(column, columns_.back().alignment);
    setColumnWidth(column, width);
}

bool mListView::AddRow(bool checked, const std::vector<ListCellValue>& values) {
    Row row;
    row.cells.resize(columns_.size());
    // Values past the last column are ignored, and columns with no value keep an empty cell.
    const size_t filled = std::min(values.size(), columns_.size());
    // The values are checked before the Qt item exists, so a failed row leaves the list unchanged.
    for (size_t i = 0; i < filled; ++i)
        if (!CellText(values[i], &row.cells[i])) return false;

    const int index = RowCount();
    auto* item = new QTreeWidgetItem();
    // Only column 0 gets text here; the other cells appear after RefreshRows.
    if (!row.cells.empty()) item->setText(0, plat::FromAnsi(row.cells[0]));
    for (int c = 0; c < ColumnCount(); ++c)
        item->setTextAlignment(c, columns_[static_cast<size_t>(c)].alignment);
    // The box is always shown unchecked at first, even for a checked row, until RefreshRows or a
    // toggle sets it.
    item->setData(0, kStateImageRole, 1);
    const bool ownImages = (styleFlags_ & kOwnImages) != 0;
    item->setData(0, kImageRole, ownImages ? -1 : 0);
    if (itemImages_ && !ownImages) item->setIcon(0, g_itemImages.Icon(0));
    addTopLevelItem(item);

    row.checked = checked;
    // The row index is read before the row is appended, so it matches the item's index.
    if (checked) lastChecked_ = index;
    rows_.push_back(std::move(row));
    return true;
}

void mListView::RefreshRows() {
    for (int r = 0; r < RowCount(); ++r) {
        QTreeWidgetItem* item = topLevelItem(r);
        const Row& row = rows_[static_cast<size_t>(r)];
        for (size_t c = 0; c < row.cells.size(); ++c)
            item->setText(static_cast<int>(c), plat::FromAnsi(row.cells[c]));
    }
    // The state images are set in a second pass after all texts; lastChecked_ ends on the highest
    // checked row.
    for (int r = 0; r < RowCount(); ++r) {
        const bool checked = rows_[static_cast<size_t>(r)].checked;
        SetStateImage(r, checked);
        if (checked) lastChecked_ = r;
    }
}

void mListView::SetStateImage(int row, bool checked) {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setData(0, kStateImageRole, checked ? 2 : 1);
}

void mListView::ToggleRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    Row& record = rows_[static_cast<size_t>(row)];
    // Without kUncheckAllowed a click on a checked row does nothing, and no message is posted.
    if (record.checked && !(styleFlags_ & kUncheckAllowed)) return;
    const bool before = record.checked;
    record.checked = !record.checked;
    SetStateImage(row, record.checked);
    if (record.checked) lastChecked_ = row;
    if (record.checked == before) return;
    // In single-check mode, checking a row clears every other record and box. With rows 0 and 2
    // checked, a click on unchecked row 1 leaves only row 1 checked and posts one message (1, 1);
    // no message is posted for the rows that were cleared.
    if (!(styleFlags_ & kMultiCheck) && record.checked) {
        for (int r = 0; r < RowCount(); ++r) {
            if (r == row) continue;
            rows_[static_cast<size_t>(r)].checked = false;
            SetStateImage(r, false);
        }
    }
    // Without an owner the toggle still happens, but nobody is told.
    if (owner_)
        plat::PostToWindow(owner_, kCheckChanged, static_cast<uintptr_t>(row), record.checked ? 1 : 0);
}

// Out-of-range rows read as unchecked instead of failing.
bool mListView::IsRowChecked(int row) const {
    return row >= 0 && row < RowCount() && rows_[static_cast<size_t>(row)].checked;
}

std::vector<std::string> mListView::RowCells(int row) const {
    if (row < 0 || row >= RowCount()) return {};
    return rows_[static_cast<size_t>(row)].cells;
}

// These read the Qt items, not the records, so they show what RefreshRows or AddRow last wrote.
std::string mListView::ShownText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? plat::ToAnsi(item->text(column)) : std::string();
}

int mListView::ShownStateImage(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // When Init did not install check images, 0 is reported even though the role still holds 1 or
    // 2.
    return item && checkImages_ ? item->data(0, kStateImageRole).toInt() : 0;
}

int mListView::ShownImage(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && itemImages_ ? item->data(0, kImageRole).toInt() : -1;
}

QRect mListView::CheckBoxRect(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item || !checkImages_) return QRect();
    const QRect cell = visualRect(indexFromItem(const_cast<QTreeWidgetItem*>(item), 0));
    // The box is the leftmost 16 pixels of the row's column 0 cell, the same slot the delegate
    // draws in.
    return QRect(cell.left(), cell.top(), kStateImageWidth, cell.height());
}

int mListView::StateIconHit(const QPoint& at) const {
    QTreeWidgetItem* item = itemAt(at);
    if (!item) return -1;
    // A click elsewhere on a row, even in column 0, gives -1 and is left to normal selection.
    const int row = indexOfTopLevelItem(item);
    return CheckBoxRect(row).contains(at) ? row : -1;
}

void mListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int row = StateIconHit(event->position().toPoint());
        if (row >= 0) {
            // A click on the box toggles it; the list itself does not see it.
            ToggleRow(row);
            // Accepting the event and returning before the base class keeps the click from
            // changing the selection or current item.
            event->accept();
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void RegisterListViewClass() {
    plat::RegisterControlClass(mListView::kClassName, [](QWidget* parent, const plat::ControlTemplate& c) {
        auto* list = new mListView(parent);
        // The only template style read here is LVS_NOCOLUMNHEADER, which hides the header; other
        // style bits are ignored.
        list->setHeaderHidden((c.style & plat::LVS_NOCOLUMNHEADER) != 0);
        return list;
    });
}
