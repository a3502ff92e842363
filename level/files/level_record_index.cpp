/*
 * Indexes the record openings of a level text once, so that records can be found by their opening
 * without searching the text. Build reads every line, reduces it with OpeningOf to its lower-case
 * opening, and files the line's number under that opening. Find lower-cases the opening it is
 * asked for, looks it up, and picks the next line from a given line on, wrapping to the top. Find
 * depends on Build having run; Clear empties the index.
 */
#include "level/files/level_record_index.h"

#include <algorithm>

#include "library/lex.h"

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string LevelRecordIndex::OpeningOf(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const size_t word = at;
    // The word runs to the first blank: a search text "word n {" can only
    // match a line where that blank follows the word.
    while (at < line.size() && line[at] != ' ') ++at;
    if (at == word || at == line.size()) return {};
    ++at;
    if (at < line.size() && line[at] == '-') ++at;
    const size_t digits = at;
    while (at < line.size() && IsDigit(line[at])) ++at;
    if (at == digits || at + 2 > line.size() || line[at] != ' ' || line[at + 1] != '{') return {};
    // "  Block 3 {  // x" gives "block 3 {", and "object -12 {" gives "object -12 {"; "object 12{"
    // and "object x {" give nothing.
    std::string opening(line.substr(word, at + 2 - word));
    for (char& c : opening) c = LowerAscii(c);
    return opening;
}

bool LevelRecordIndex::IsOpening(std::string_view text) {
    const std::string opening = OpeningOf(text);
    // The text must be an opening and nothing else, with no blanks before it and nothing after the
    // brace.
    return !opening.empty() && opening.size() == text.size() && text.front() != ' ' && text.front() != '\t';
}

void LevelRecordIndex::Build(CLex& lex) {
    Clear();
    const int count = lex.getLinesNumber();
    if (count > 0 && lex.setPosAtLine(0)) {
        for (int i = 0; i < count; ++i) {
            const char* line = lex.getNextUnformLine();
            if (!line) break;
            const std::string opening =
                OpeningOf(std::string_view(line, size_t(std::max(lex.getLineLen(), 0))));
            // Numbers are added in file order, so every list is ascending and holds at least one
            // line, which Find's lower_bound and front rely on.
            if (!opening.empty()) lines_[opening].push_back(i);
        }
        lex.setPosAtLine(0);
    }
    built_ = true;
}

void LevelRecordIndex::Clear() {
    lines_.clear();
    built_ = false;
}

int LevelRecordIndex::Find(std::string_view opening, int from) const {
    if (!IsOpening(opening)) return -1;
    std::string key(opening);
    for (char& c : key) c = LowerAscii(c);
    const auto found = lines_.find(key);
    if (found == lines_.end()) return -1;
    const std::vector<int>& lines = found->second;
    const auto next = std::lower_bound(lines.begin(), lines.end(), from);
    // With lines {4, 20}, a search from 10 gives 20, and a search from 25 wraps to 4.
    return next != lines.end() ? *next : lines.front();
}
