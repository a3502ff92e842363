/*
 * Scanner text helpers that work on string views and never copy, so each result points into the
 * caller's text and stays valid only as long as that text does. Blanks here are space, tab,
 * carriage return and line feed.
 */
#include "editor/document/resources/script_text.h"

#include "platform/os/case_lookup.h"

namespace script_text {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Tokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> tokens;
    // Extra separators count in addition to blanks, so an empty separator set splits on blanks
    // alone; e.g. Tokens("a, b", ",") gives "a" and "b".
    auto separates = [separators](char c) {
        return IsSpace(c) || separators.find(c) != std::string_view::npos;
    };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separates(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !separates(text[i])) ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

std::string_view FirstToken(std::string_view text, std::string_view* rest) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    // On empty or all-blank text both the token and the rest come out empty.
    const std::string_view token = text.substr(start, i - start);
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (rest) *rest = text.substr(i);
    return token;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && plat::NamesEqualIgnoringCase(text.substr(0, word.size()), word);
}

bool IsAbbreviationOf(std::string_view token, std::string_view word) {
    // An empty token never counts; e.g. "tex" abbreviates "TEXTURE", but "textures" does not,
    // since the word is shorter.
    return !token.empty() && StartsWithIgnoringCase(word, token);
}

}  // namespace script_text
