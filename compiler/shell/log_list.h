#pragma once
// The lines of the compiler's log as its list box shows them. Log text arrives
// in pieces that need not end with a line end; the list joins the pieces into
// lines, wraps lines before 80 characters and keeps only the newest items.
// Plain data: the owner serialises calls (the dialog's log sink holds a lock).
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class LogList {
public:
    // An open line is wrapped when it would reach this many characters, so no
    // item is longer than kWrapColumn - 1.
    static constexpr size_t kWrapColumn = 80;
    // Above this many items the oldest kDropCount are removed.
    static constexpr size_t kMaxItems = 128;
    static constexpr size_t kDropCount = 16;

    // Adds one piece of log text:
    // - a tab shows as a blank;
    // - a line end closes the open line with the text before it; a line end
    //   with no text before it (since the last line end or wrap) adds an item
    //   holding one blank and leaves the open line's item as it is;
    // - a line that would reach 80 characters is wrapped;
    // - text after the last line end stays open: the next piece continues it.
    void Append(std::string_view text);

    const std::deque<std::string>& Items() const { return items_; }
    // Length of the open (unfinished) last line; 0 when no line is open.
    size_t OpenLength() const { return open_length_; }
    // Grows by one with every change to the items, so a viewer can tell
    // whether it is up to date.
    unsigned long long Version() const { return version_; }

private:
    // Shows the open line with the segment appended: the open line's item (the
    // last one) is replaced, or a new item added when no line is open.
    void ShowOpenLine(std::string_view segment);

    std::deque<std::string> items_;
    std::string open_text_;
    size_t open_length_ = 0;
    unsigned long long version_ = 0;
};
