/*
 * Finds, adds and removes whole-word switches and key/value pairs in blank-separated option
 * strings, where only the space counts as a blank. The find functions accept a match only at word
 * boundaries. Tokens and values are compared without case, while the pair's key is located with
 * case by std::string::find. The edit functions build on the finds: adding appends through
 * AppendWord, and removing erases and finds again until nothing matches, then tidies the blanks
 * with TrimAndCollapse.
 */
#include "editor/document/option_strings.h"

#include <strings.h>

namespace {

bool IsBlank(char c) {
    return c == ' ';
}

bool EndsWord(const std::string& text, size_t at) {
    return at >= text.size() || IsBlank(text[at]);
}

bool StartsWord(const std::string& text, size_t at) {
    return at == 0 || IsBlank(text[at - 1]);
}

// Drops leading blanks and repeated blanks, then trailing ones: "  a   b " becomes "a b".
void TrimAndCollapse(std::string& text) {
    std::string out;
    for (char c : text) {
        if (IsBlank(c) && (out.empty() || IsBlank(out.back()))) continue;
        out += c;
    }
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
    text = out;
}

// Strips trailing blanks, then always adds one blank before the word, so "" plus "-close" gives "
// -close".
void AppendWord(std::string& text, const std::string& word) {
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    text += ' ';
    text += word;
}

}  // namespace

int FindOptionToken(const std::string& text, const std::string& token) {
    if (text.empty() || token.empty()) return -1;
    for (size_t p = 0; p + token.size() <= text.size();) {
        if (strncasecmp(text.c_str() + p, token.c_str(), token.size()) != 0) {
            ++p;
            continue;
        }
        // "-notables" holds "tables", but not as the option "tables".
        if (StartsWord(text, p) && EndsWord(text, p + token.size())) return int(p);
        // A match inside a longer word is skipped whole: in "-notables" the token "tables" matches
        // at 3, fails StartsWord, and p jumps to 9.
        p += token.size();
    }
    return -1;
}

int FindOptionPair(const std::string& text, const std::string& key, const std::string& value, int* position,
                   int* length) {
    if (text.empty() || key.empty()) return 0;
    size_t from = 0;
    while (from < text.size()) {
        const size_t at = text.find(key, from);
        if (at == std::string::npos) return 0;
        size_t after = at + key.size();
        // The key must start a word and be followed by at least one blank, so a key at the very
        // end of the text never pairs.
        if (!StartsWord(text, at) || after >= text.size() || !IsBlank(text[after])) {
            from = after;
            continue;
        }
        while (after < text.size() && IsBlank(text[after])) ++after;
        if (after + value.size() <= text.size() &&
            strncasecmp(text.c_str() + after, value.c_str(), value.size()) == 0 &&
            EndsWord(text, after + value.size())) {
            if (position) *position = int(at);
            if (length) *length = int(after + value.size() - at);
            return 1;
        }
        // Resumes just past the blanks, so the word that failed as a value is tried next as a key.
        from = after;
    }
    return 0;
}

int EditOptionToken(std::string& text, int add, const std::string& token) {
    if (token.empty()) return 0;
    if (add) {
        if (FindOptionToken(text, token) >= 0) return 0;
        AppendWord(text, token);
        return 1;
    }
    int at = FindOptionToken(text, token);
    if (at < 0) return 0;
    // Each erase can leave two blanks side by side; TrimAndCollapse folds them once every
    // occurrence is gone.
    for (; at >= 0; at = FindOptionToken(text, token)) text.erase(size_t(at), token.size());
    TrimAndCollapse(text);
    return 1;
}

int EditOptionPair(std::string& text, int add, const std::string& key, const std::string& value) {
    int at = 0, length = 0;
    if (add) {
        if (FindOptionPair(text, key, value, &at, &length)) return 0;
        AppendWord(text, key + ' ' + value);
        return 1;
    }
    if (!FindOptionPair(text, key, value, &at, &length)) return 0;
    do text.erase(size_t(at), size_t(length));
    while (FindOptionPair(text, key, value, &at, &length));
    TrimAndCollapse(text);
    return 1;
}
