#include "compiler/shell/log_list.h"

void LogList::ShowOpenLine(std::string_view segment) {
    std::string line = open_length_ > 0 ? open_text_ : std::string();
    line.append(segment);
    if (open_length_ > 0 && !items_.empty()) items_.pop_back();
    items_.push_back(line);
    open_text_ = std::move(line);
}

void LogList::Append(std::string_view text) {
    std::string chars(text);
    size_t segment_start = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        char& c = chars[i];
        if (c == '\t') c = ' ';
        const size_t segment_length = i - segment_start + 1;  // counts c
        if (c == '\n') {
            if (segment_length == 1) {
                // The open line's item keeps its text; a blank item marks the
                // empty line.
                items_.push_back(" ");
            } else {
                ShowOpenLine(std::string_view(chars).substr(segment_start, segment_length - 1));
            }
            open_length_ = 0;
            open_text_.clear();
            segment_start = i + 1;
        } else if (open_length_ + segment_length >= kWrapColumn) {
            if (segment_length > 1) {
                ShowOpenLine(std::string_view(chars).substr(segment_start, segment_length - 1));
                segment_start = i;
            }
            // The open line ends with the text it has; c starts the next one.
            open_length_ = 0;
            open_text_.clear();
        }
    }
    if (segment_start < chars.size()) {
        std::string_view rest = std::string_view(chars).substr(segment_start);
        ShowOpenLine(rest);
        open_length_ += rest.size();
        if (open_length_ >= kWrapColumn) {
            open_length_ = 0;
            open_text_.clear();
        }
    }
    // One text may add many items (a run of line ends); the list stays bounded
    // all the same.
    while (items_.size() > kMaxItems) items_.erase(items_.begin(), items_.begin() + kDropCount);
    ++version_;
}
