/*
 * PrepareScriptLine strips the comments from one raw line, with a flag from the caller carrying an
 * open block comment into the next line. CScriptLines pulls raw lines from CLex, prepares them,
 * skips those left empty and records where each returned line lies in the text. Unread lets a
 * caller give back the last line once.
 */
#include "editor/document/resources/script_lines.h"

#include <algorithm>

namespace {

void Blank(std::string& line, size_t from, size_t to) {
    std::fill(line.begin() + static_cast<long>(from), line.begin() + static_cast<long>(to), ' ');
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool PrepareScriptLine(std::string& line, bool& inBlockComment) {
    if (inBlockComment) {
        const size_t close = line.find("*/");
        // No close on this line: the whole line stays inside the comment and the flag stays set.
        if (close == std::string::npos) return false;
        Blank(line, 0, close + 2);
        inBlockComment = false;
    }
    for (;;) {
        const size_t slashes = line.find("//");
        const size_t hash = line.find('#');
        const size_t open = line.find("/*");
        const size_t cut = std::min(slashes, hash);
        if (cut != std::string::npos && (open == std::string::npos || cut < open)) {
            line.resize(cut);
            break;
        }
        if (open == std::string::npos) break;
        const size_t close = line.find("*/", open + 2);
        if (close == std::string::npos) {
            line.resize(open);
            inBlockComment = true;
            break;
        }
        Blank(line, open, close + 2);
    }
    std::replace(line.begin(), line.end(), '\t', ' ');
    size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    size_t last = line.size();
    while (last > first && IsSpace(line[last - 1])) --last;
    line = line.substr(first, last - first);
    return !line.empty();
}

CScriptLines::CScriptLines(const char* text, long length) : lex_(text, length) {}

bool CScriptLines::Next(std::string& line, bool* fresh) {
    if (unread_) {
        // The lexer is not advanced, so the positions still describe the line being given back.
        unread_ = false;
        line = last_;
        if (fresh) *fresh = false;
        return true;
    }
    for (;;) {
        const char* raw = lex_.getNextUnformLine();
        if (!raw) return false;
        // Lines are cut at the lexer's limit; a negative length gives an empty text.
        const int length = std::min(lex_.getLineLen(), CLex::kMaxLineSize);
        std::string text(raw, static_cast<size_t>(std::max(length, 0)));
        // Outside a block comment, blank and "//" lines are passed over as
        // the lexer does; inside one, such a line may still close it.
        if (!inBlockComment_) {
            const size_t start = text.find_first_not_of(" \t");
            if (start == std::string::npos || text.compare(start, 2, "//") == 0) continue;
        }
        if (!PrepareScriptLine(text, inBlockComment_)) continue;
        // getCurrLine counts from 0, so 1 is added; positions change only when a line is returned.
        lineNumber_ = lex_.getCurrLine() + 1;
        lineStart_ = static_cast<long>(lex_.getCurrLinePos() - lex_.getBuf());
        nextLineStart_ = lex_.getPos();
        last_ = text;
        line = std::move(text);
        if (fresh) *fresh = true;
        return true;
    }
}

void CScriptLines::Unread() {
    // Only one line can be given back; a second call before Next changes nothing.
    unread_ = true;
}
