#pragma once
// LevelRecordIndex: where the records of a level text open. A record opens
// with a line that starts, after blanks and tabs, with a word, one blank, a
// whole number and " {" ("block 3 {", "object 12 {", "light 2 {"); the
// readers find records by these lines, in any order. Indexing them once per
// file makes finding a record cost the same wherever it stands, instead of
// a walk through the file for each record asked for out of file order or
// missing altogether.
//
// Find answers exactly what CLex::searchToLine would find for such an
// opening from a line on, wrapping once to the top; openings are compared
// without regard to ASCII case.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CLex;

class LevelRecordIndex {
public:
    // Indexes every line of the lexer's text; the lexer is left at its top.
    void Build(CLex& lex);
    void Clear();
    bool IsBuilt() const { return built_; }

    // True when text has the form of an opening ("word number {"); only
    // such openings are indexed.
    static bool IsOpening(std::string_view text);
    // The first line at or after from (0-based) that starts with the
    // opening, else the first such line before it; -1 when there is none or
    // the opening is not of the indexed form.
    int Find(std::string_view opening, int from) const;

private:
    // The lower-case opening a line starts with; empty when it has none.
    static std::string OpeningOf(std::string_view line);

    std::unordered_map<std::string, std::vector<int>> lines_;  // line numbers ascending
    bool built_ = false;
};
