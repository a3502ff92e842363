#pragma once
// mListView: a report-style list whose rows carry a check box (the state
// image) and a text cell per column. Rows are added with typed values that
// the list turns into text; a click on a row's check box toggles it, in
// single-check mode (checking one row unchecks the others) or multi-check
// mode, and the owner is told by a posted message 0x8079 (row, new checked
// flag). The renderer chooser lists its plug-ins in two of them.
#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

// One value of a row, by type code: 1 a 32-bit integer ("%d"), 2 a real
// ("%f" less trailing zeros, keeping one after the point), 3 a text. Any
// other code makes AddRow discard the row.
struct ListCellValue {
    int type = 0;
    int32_t integer = 0;
    double real = 0;
    std::string text;

    static ListCellValue Int(int32_t value) { return {1, value, 0, {}}; }
    static ListCellValue Real(double value) { return {2, 0, value, {}}; }
    static ListCellValue Text(std::string value) { return {3, 0, 0, std::move(value)}; }
};

// "%f", then trailing zeros dropped while the character before the zero is
// not the decimal point: 2.5 gives "2.5", 3 gives "3.0".
std::string FormatListReal(double value);

class mListView : public QTreeWidget {
public:
    // Posted to the owner when a click changed a row's check state:
    // wParam the row, lParam the new checked flag.
    static constexpr unsigned kCheckChanged = 0x8079;
    // The name a dialog template may give the class (RegisterListViewClass).
    static constexpr const char* kClassName = "mListView";

    enum StyleFlag : uint32_t {
        kMultiCheck = 1,      // when clear, checking a row unchecks all others
        kUncheckAllowed = 2,  // a click on a checked row unchecks it
        kOwnImages = 4,       // the shared item images are not installed
        kNoCheckBoxes = 8,    // the shared check images are not installed
    };

    explicit mListView(QWidget* parent = nullptr);
    ~mListView() override;

    // Replaces the style flags (3 at start); call before Init.
    void SetStyleFlags(uint32_t flags) { styleFlags_ = flags; }
    uint32_t StyleFlags() const { return styleFlags_; }

    // Sets the owner that hears of check changes; the first call also
    // installs the shared images (item images as the row images unless
    // kOwnImages, check images as the state images unless kNoCheckBoxes).
    void Init(QWidget* owner);

    // Appends a column; alignment 0 centres, a positive value aligns right,
    // a negative one left.
    void InsertColumn(const char* title, int width, int alignment);

    // Builds a row with as many cells as there are columns, the first ones
    // filled from the values; false (nothing added) when a value used has
    // an unknown type code. The row shows its first cell and an unchecked
    // box until RefreshRows; a row added checked becomes the last checked row.
    bool AddRow(bool checked, const std::vector<ListCellValue>& values);

    // Writes every cell text into the list and every row's box from its
    // checked flag (a checked row becomes the last checked row).
    void RefreshRows();

    // A click on the row's check box, as the mouse gives it: toggles by the
    // style rules and tells the owner when the state changed.
    void ToggleRow(int row);

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int LastCheckedRow() const { return lastChecked_; }
    QWidget* Owner() const { return owner_; }
    // The row record's checked flag.
    bool IsRowChecked(int row) const;
    // The cell texts of the row record.
    std::vector<std::string> RowCells(int row) const;
    // What the list shows: a cell's text, the row's state image (0 none,
    // 1 unchecked box, 2 checked box) and its row image (-1 none).
    std::string ShownText(int row, int column) const;
    int ShownStateImage(int row) const;
    int ShownImage(int row) const;
    bool HasCheckImages() const { return checkImages_; }
    // Where the row's check box lies, in viewport coordinates (empty when
    // the list has no check boxes or the row does not exist).
    QRect CheckBoxRect(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Row {
        bool checked = false;
        std::vector<std::string> cells;
    };
    struct Column {
        Qt::Alignment alignment;
    };

    void SetStateImage(int row, bool checked);
    int StateIconHit(const QPoint& at) const;

    int lastChecked_ = -1;
    uint32_t styleFlags_ = kMultiCheck | kUncheckAllowed;
    QWidget* owner_ = nullptr;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    bool initialised_ = false;
    bool itemImages_ = false;
    bool checkImages_ = false;
};

// Lets dialog templates name the class "mListView".
void RegisterListViewClass();
