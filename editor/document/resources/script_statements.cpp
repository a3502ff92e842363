// The statements of the script scanner: INCLUDE, ACTION, PATH, BIND, LEVEL,
// DEFINE (RESOURCE and STRING are passed over), and the file names in angle
// brackets that any line may hold.
#include <string>

#include "editor/document/resources/project_scripts.h"
#include "editor/document/resources/script_lines.h"
#include "editor/document/resources/script_text.h"
#include "library/lex.h"
#include "platform/os/case_lookup.h"

using script_text::FirstToken;
using script_text::IsAbbreviationOf;
using script_text::StartsWithIgnoringCase;
using script_text::Tokens;
using script_text::Trim;

namespace {

// Names in angle brackets of 256 characters or more are ignored by AddLineReferences and INCLUDE.
constexpr size_t kMaxName = 256;  // names in angle brackets are shorter
// A PATH folder longer than 255 characters, measured before trimming, is ignored.
constexpr size_t kMaxPath = 255;
// Skill and flag numbers outside 0..127 are not recorded.
constexpr int kMaxNameIndex = 127;

// A line starting with one of these (or an abbreviation of one) ends an
// action's body.
constexpr std::string_view kBodyEnders[] = {"INCLUDE",  "ACTION",   "PATH",  "BIND",
                                            "RESOURCE", "FUNCTION", "LEVEL", "STRING"};

// DEFINE is not in the list, so a DEFINE line does not end an action's body.
bool EndsBody(std::string_view token) {
    for (std::string_view word : kBodyEnders) {
        if (IsAbbreviationOf(token, word)) return true;
    }
    return false;
}

bool Is(std::string_view token, std::string_view word) {
    // The lengths must match, so "ACTIONS" is not ACTION; case is ignored.
    return token.size() == word.size() && StartsWithIgnoringCase(token, word);
}

// Braces of an action's body: the body closes at a '}' when at most one is
// open.
struct BraceCount {
    int open = 0;
    bool closed = false;

    // Example "{ { } }": open goes 1, 2, then 1, and the last '}' closes; a '}' while none is open
    // closes too, and after closing the rest is ignored.
    void Count(std::string_view text) {
        for (char c : text) {
            if (closed) return;
            if (c == '{') {
                ++open;
            } else if (c == '}') {
                if (open <= 1)
                    closed = true;
                else
                    --open;
            }
        }
    }
};

size_t SkipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

// A file name: a '.' followed by at most three characters, and no blank,
// parenthesis or '='.
bool LooksLikeFileName(std::string_view name) {
    const size_t dot = name.find('.');
    // The first dot is used: "map.lvc" passes, "a.long" and "a.b.txt" (five characters after the
    // first dot) do not.
    if (name.empty() || dot == std::string_view::npos || name.size() - dot - 1 > 3) return false;
    return name.find_first_of(" \t()=") == std::string_view::npos;
}

}  // namespace

void CProjectScripts::RunStatement(const std::string& line) {
    std::string_view restView;
    const std::string_view word = FirstToken(line, &restView);
    const std::string rest(restView);
    // Every statement is gated by the innermost frame's mask bit; frames_ must not be empty.
    const int mask = frames_.back().mask;
    if (Is(word, "INCLUDE")) {
        if (mask & kScanInclude) Include(rest);
    } else if (Is(word, "ACTION")) {
        if (mask & kScanAction) Action(rest);
    } else if (Is(word, "PATH")) {
        if (mask & kScanPath) Path(rest);
    } else if (Is(word, "BIND")) {
        if (mask & kScanBind) Bind(rest);
    } else if (Is(word, "LEVEL")) {
        if (mask & kScanLevel) Level(rest);
    } else if (Is(word, "DEFINE")) {
        if (mask & kScanDefine) Define(rest);
    }
    // RESOURCE does nothing; STRING and any other line are passed over.
}

void CProjectScripts::AddLineReferences(const std::string& line) {
    CResourceEntry* source = frames_.back().entry;
    // When another '<' comes before a '>', this '<' is dropped and the scan moves on to the next
    // one: "<a <b.txt>" yields only "b.txt".
    for (size_t open = line.find('<'); open != std::string::npos; open = line.find('<', open + 1)) {
        const size_t end = line.find_first_of("<>", open + 1);
        if (end == std::string::npos) break;
        if (line[end] == '<') continue;
        const std::string_view inside(line.data() + open + 1, end - open - 1);
        if (inside.size() >= kMaxName) continue;
        const std::string_view name = Trim(inside);
        // The reference is recorded against the script being scanned now.
        if (LooksLikeFileName(name)) AddScriptResource(source, std::string(name).c_str());
    }
}

void CProjectScripts::Include(const std::string& rest) {
    std::string text = rest;
    size_t at = SkipBlanks(text, 0);
    // The bracketed name may come on a later line; reaching the end of the text first drops the
    // statement.
    while (at >= text.size()) {
        if (!NextLine(text)) return;
        at = SkipBlanks(text, 0);
    }
    if (text[at] != '<') return;
    const size_t close = text.find('>', at + 1);
    if (close == std::string::npos || close - at - 1 >= kMaxName) return;
    const size_t after = SkipBlanks(text, close + 1);
    // Only "<name>" followed by ';' counts as an include.
    if (after >= text.size() || text[after] != ';') return;
    const std::string name(Trim(std::string_view(text).substr(at + 1, close - at - 1)));
    if (name.empty()) return;
    CResourceEntry* includer = frames_.back().entry;
    CResourceEntry* entry = resources_.FindResource(name.c_str());
    // An already known resource is reused rather than added a second time.
    if (!entry) entry = AddScriptResource(includer, name.c_str());
    if (!entry) return;
    // The included script is scanned fully before the includer's loading state is shown again.
    ScanScript(entry, kScanAll);
    ShowLoading(includer);
}

void CProjectScripts::Action(const std::string& rest) {
    CScriptLines& lines = *frames_.back().lines;
    // Captured before any further line is read, since NextLine moves the positions on.
    const long start = lines.LineStart();
    const long textEnd = static_cast<long>(lines.Text().size());
    long end = lines.NextLineStart();
    BraceCount braces;

    // The name: the next token, on this line or the ones after it.
    std::string text = rest;
    std::string_view after;
    std::string_view token = FirstToken(text, &after);
    bool atEnd = false;
    while (token.empty()) {
        if (!NextLine(text)) {
            atEnd = true;
            // The text ended before a name: the statement is dropped below with an empty name.
            end = textEnd;
            break;
        }
        end = lines.NextLineStart();
        token = FirstToken(text, &after);
    }
    std::string name;
    if (!atEnd) {
        const size_t brace = token.find('{');
        // Example "Open{": the name is "Open", one brace is open and the rest of the token is
        // counted.
        name = std::string(Trim(token.substr(0, brace)));
        if (brace != std::string_view::npos) {
            braces.open = 1;
            braces.Count(token.substr(brace + 1));
        }
        braces.Count(after);
    }

    // The body, to its closing brace, the next statement or the end.
    std::string line;
    // The body ends at its closing brace, at a line starting a statement, or at the text's end.
    while (!atEnd && !braces.closed) {
        if (!NextLine(line)) {
            end = textEnd;
            break;
        }
        if (EndsBody(FirstToken(line))) {
            // The statement line is given back so the outer scan runs it; the body stops at that
            // line's start.
            lines.Unread();
            end = lines.LineStart();
            break;
        }
        // end always follows the last line taken, so the body length covers whole lines.
        end = lines.NextLineStart();
        braces.Count(line);
    }
    // An unnamed action still consumes its body but records nothing.
    if (name.empty()) return;

    CScriptAction* action = AddAction(name.c_str());
    action->SetSource(frames_.back().entry->GetFullPath(), start, end - start);
    AddUsedNames(*action, lines.Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

void CProjectScripts::AddUsedNames(CScriptAction& action, std::string_view text) const {
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
        for (size_t at = line.find("//"); at != std::string_view::npos; at = line.find("//", at + 2)) {
            // Only a comment whose first token is an abbreviation of "uses" counts; its names are
            // separated by commas or semicolons.
            const std::vector<std::string_view> tokens = Tokens(line.substr(at + 2), ",;");
            if (tokens.empty() || !IsAbbreviationOf(tokens[0], "uses")) continue;
            for (size_t i = 1; i < tokens.size(); ++i) {
                // The latest definition of the name met so far counts.
                for (auto define = defines_.rbegin(); define != defines_.rend(); ++define) {
                    if (!plat::NamesEqualIgnoringCase(define->name, tokens[i])) continue;
                    const std::string& value = define->value;
                    int number = -1;
                    // Example: a define with value "Skill12" records its own name as skill 12, and
                    // "Flag3" as flag 3.
                    if (StartsWithIgnoringCase(value, "Skill")) {
                        if (CLex::ScanIntValue(value.c_str() + 5, number) && number >= 0 &&
                            number <= kMaxNameIndex)
                            action.AddSkillName(number, define->name.c_str());
                    } else if (StartsWithIgnoringCase(value, "Flag")) {
                        if (CLex::ScanIntValue(value.c_str() + 4, number) && number >= 0 &&
                            number <= kMaxNameIndex)
                            action.AddFlagName(number, define->name.c_str());
                    }
                    // The latest matching define decides, even when its value is neither a skill
                    // nor a flag or its number is out of range.
                    break;
                }
            }
            // At most one "uses" comment per line is read.
            break;
        }
    }
}

void CProjectScripts::Path(const std::string& rest) {
    const std::string_view text = Trim(rest);
    std::string_view folder;
    if (!text.empty() && text.front() == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string_view::npos) return;
        const std::string_view after = Trim(text.substr(close + 1));
        // A quoted folder must be followed by ';'; the folder is the text between the quotes.
        if (after.empty() || after.front() != ';') return;
        folder = text.substr(1, close - 1);
    } else {
        const size_t semicolon = text.find(';');
        if (semicolon == std::string_view::npos) return;
        folder = text.substr(0, semicolon);
    }
    // The length is checked before the trim; duplicates are not checked.
    if (folder.size() > kMaxPath) return;
    folder = Trim(folder);
    if (!folder.empty()) paths_.emplace_back(folder);
}

void CProjectScripts::Bind(const std::string& rest) {
    const std::string_view token = FirstToken(rest);
    if (token.empty() || token.front() != '<') return;
    const size_t open = rest.find('<');
    const size_t close = rest.find('>', open + 1);
    if (close == std::string::npos) return;
    const std::string_view name = Trim(std::string_view(rest).substr(open + 1, close - open - 1));
    // A name with an inner blank or tab is rejected.
    if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) return;
    ScanLevelResources(std::string(name).c_str());
}

void CProjectScripts::Level(const std::string& rest) {
    const std::vector<std::string_view> tokens = Tokens(rest, "\"<>");
    if (tokens.empty()) return;
    // The first piece of the text split at quotes and angle brackets, trimmed, names the level.
    ScanLevelResources(std::string(Trim(tokens[0])).c_str());
}

void CProjectScripts::Define(const std::string& rest) {
    const std::vector<std::string_view> tokens = Tokens(rest, ",=;");
    if (tokens.size() < 2) return;
    // The value runs from the second token's start to the next ';', so commas or '=' inside it are
    // kept.
    const size_t valueStart = static_cast<size_t>(tokens[1].data() - rest.data());
    const size_t semicolon = rest.find(';', valueStart);
    if (semicolon == std::string::npos) return;
    const std::string_view name = Trim(tokens[0]);
    const std::string_view value = Trim(std::string_view(rest).substr(valueStart, semicolon - valueStart));
    if (name.empty() || value.empty()) return;
    // Defines are kept in the order met, duplicates included; AddUsedNames searches them from the
    // end.
    defines_.push_back({std::string(name), std::string(value)});
}
