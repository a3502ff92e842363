/*
 * Reads a level from a text dump on top of the level source reader. Open loads the text, scans the
 * header for the brush, entity and object counts, and starts each kind's search on the line after
 * the header. ParseObject finds an object's opening line and reads its labelled lines up to the
 * closing brace. It parses any brush or entity the object names on the spot, then returns to the
 * line after that reference so the object's remaining lines are still read. Each kind keeps its
 * own search line, moved to every record it finds, so records asked for in rising order are found
 * by reading forward.
 */
#include "level/imports/text_dump_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "level/files/entity_keywords.h"
#include "level/files/level_line_scanner.h"
#include "level/imports/entity_keys.h"
#include "library/lex.h"

namespace {

// Pi / 180, applied only to the "Orientation (deg)" line.
constexpr float kDegreesToRadians = 0.017453292f;

// The line keywords of an object record, compared with case over their
// whole length (the trailing blank included where there is one).
constexpr char kPosition[] = "Position: ";
constexpr char kOrientation[] = "Orientation: ";
constexpr char kOrientationDegrees[] = "Orientation (deg): ";
constexpr char kOrientationRadians[] = "Orientation (rad): ";
// This keyword has no trailing blank: ParseObject skips the character after the colon itself.
constexpr char kOrientationAxes[] = "Orientation (f,t):";
constexpr char kScale[] = "Scale: ";
constexpr char kObjects[] = "Objects:";
constexpr char kBrush[] = "Brush:";
constexpr char kEntity[] = "Entity:";

// The keyword's length when line starts with it, else 0.
template <size_t N>
size_t Keyword(const char* line, const char (&word)[N]) {
    // Compares the keyword's length without its terminator. For example, "Scale: (1, 1, 1)"
    // against kScale gives 7, the offset where the tuple starts.
    return std::strncmp(line, word, N - 1) == 0 ? N - 1 : 0;
}

// "(x, y, z)".
bool ReadTuple(LevelLineScanner& s, CVec3& out) {
    // Reads into a local so that out keeps its old value when any part is missing. The closing
    // parenthesis is left for the caller.
    CVec3 v;
    if (!s.Literal('(') || !s.Real(v.x) || !s.Literal(',') || !s.Real(v.y) || !s.Literal(',') || !s.Real(v.z))
        return false;
    out = v;
    return true;
}

bool ReadTuple(const char* text, CVec3& out) {
    LevelLineScanner s(text);
    return ReadTuple(s, out);
}

// The header's words, each followed by its count.
constexpr const char* kCountWords[] = {"Brushes:", "Entities:", "Objects:"};

// ASCII case-insensitive whole-word match. The lengths must agree, so "brushes:" matches
// "Brushes:" but "Brushes" without the colon does not.
bool SameIgnoringCase(const char* a, size_t length, const char* word) {
    if (length != std::strlen(word)) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        char d = word[i];
        if (d >= 'A' && d <= 'Z') d = char(d - 'A' + 'a');
        if (c != d) return false;
    }
    return true;
}

}  // namespace

CTextDumpReader::CTextDumpReader() = default;

CTextDumpReader::~CTextDumpReader() = default;

// Returns true, keeping the lexer, only when the file loads and all three header counts are found.
// A header failure resets the reader before returning false.
bool CTextDumpReader::Open(const char* path) {
    Reset();
    if (!LoadText(path)) return false;
    lex_ = std::make_unique<CLex>(text_, textLength_);
    if (!ReadHeader()) {
        Reset();
        return false;
    }
    // Every object has an opening line of its own: a larger count names
    // objects that cannot be there.
    objectCount_ = std::clamp(objectCount_, 0, lex_->getLinesNumber());
    // Negative counts become 0 and counts above the line count become the line count. For example,
    // "Objects: 1000" in a 200-line file gives 200 table slots.
    objectTable_.resize(size_t(objectCount_));
    // All three searches start where the header scan stopped.
    objectSearchLine_ = entitySearchLine_ = blockSearchLine_ = lex_->getLineNum();
    return true;
}

bool CTextDumpReader::ReadHeader() {
    // counts[k] and seen[k] follow the order of kCountWords: brushes, entities, objects.
    int* counts[] = {&blockCount_, &entityCount_, &objectCount_};
    bool seen[] = {false, false, false};
    // Reads lines until each of the three counts has been seen. Running out of lines first fails
    // the header.
    while (!(seen[0] && seen[1] && seen[2])) {
        const char* raw = lex_->getNextUnformLine();
        if (!raw) return false;
        // The line is copied with its reported length so the scanner sees a terminated string. A
        // negative length gives an empty line.
        const std::string line(raw, size_t(std::max(lex_->getLineLen(), 0)));
        LevelLineScanner s(line.c_str());
        const char* word;
        size_t length;
        if (!s.Word(word, length)) continue;
        // "// Brushes: 4" is read like "Brushes: 4".
        if (word[0] == '/' && !s.Word(word, length)) continue;
        // One or more "word count" pairs.
        while (true) {
            int k = 0;
            while (k < 3 && !SameIgnoringCase(word, length, kCountWords[k])) ++k;
            int32_t count;
            // An unknown word, or a count word with no integer after it, ends this line's pairs;
            // counts already read stay set. A repeated count word overwrites the earlier count.
            if (k == 3 || !s.Int(count)) break;
            *counts[k] = count;
            seen[k] = true;
            // Several pairs may share a line. For example, "Brushes: 4 Entities: 2 Objects: 9"
            // sets all three counts.
            if (!s.Word(word, length)) break;
        }
    }
    return true;
}

// Searches forward from position and, on success, moves position to the found line for the next
// search of this kind. Returns null without a lexer or when the opening is nowhere in the text,
// leaving position unchanged.
const char* CTextDumpReader::SearchOpening(const char* opening, int& position) {
    if (!lex_) return nullptr;
    SeekLine(position);
    const char* line = lex_->searchToLineEx(opening);
    // The search passes over the line before its start: the record found
    // last, asked for again, is found from the top.
    if (!line && position > 0) {
        // The retry from the top happens only when the first search did not already start there.
        SeekLine(0);
        line = lex_->searchToLineEx(opening);
    }
    if (line) position = lex_->getLineNum();
    return line;
}

const char* CTextDumpReader::FindObject(int n) {
    char opening[32];
    std::snprintf(opening, sizeof opening, "{ // Object %d", n);
    return SearchOpening(opening, objectSearchLine_);
}

const char* CTextDumpReader::FindBlock(int n) {
    char opening[32];
    std::snprintf(opening, sizeof opening, "{ // Brush %d", n);
    return SearchOpening(opening, blockSearchLine_);
}

const char* CTextDumpReader::FindEntity(const char*, int n) {
    char opening[32];
    std::snprintf(opening, sizeof opening, "{ // Entity %d", n);
    return SearchOpening(opening, entitySearchLine_);
}

bool CTextDumpReader::ParseObject(int n, ReaderItem& out) {
    // Fails without a report when n is out of range or its record is not found. A failure inside
    // the record reports at the lexer's line and clears both nested records.
    if (!lex_ || n < 0 || n >= objectCount_ || !FindObject(n)) return false;
    // Absent lines leave position and rotation default-constructed and scale at 1 on each axis.
    CVec3 position, rotation, scale(1.0f, 1.0f, 1.0f);
    std::vector<int32_t> members;
    auto fail = [this] {
        ReportError(2, lex_.get());
        block_.Clear();
        entity_.Clear();
        return false;
    };

    // A repeated label overwrites the earlier value, except "Objects:" lines, which append to the
    // member list.
    while (const char* line = NextLine()) {
        if (line[0] == '}') {
            out.name[0] = '\0';
            BuildObjectItem(n, position, rotation, scale, std::move(members), out);
            // The next object search starts from this record's closing line.
            objectSearchLine_ = lex_->getLineNum();
            return true;
        }
        size_t k;
        if ((k = Keyword(line, kPosition))) {
            if (!ReadTuple(line + k, position)) return fail();
        } else if ((k = Keyword(line, kOrientation)) || (k = Keyword(line, kOrientationRadians))) {
            if (!ReadTuple(line + k, rotation)) return fail();
        } else if ((k = Keyword(line, kOrientationDegrees))) {
            if (!ReadTuple(line + k, rotation)) return fail();
            // For example, (90, 0, 0) read in degrees becomes about (1.5708, 0, 0).
            rotation.Scale(kDegreesToRadians);
        } else if ((k = Keyword(line, kOrientationAxes))) {
            // One character separates the keyword from the vectors.
            LevelLineScanner s(line[k] ? line + k + 1 : line + k);
            CVec3 forward, up;
            if (!ReadTuple(s, forward) || !s.Literal(')') || !s.Literal(',') || !ReadTuple(s, up))
                return fail();
            // The line must read "(f), (u)": the first tuple's closing parenthesis and a comma are
            // required between the two vectors.
            rotation.SetAnglesFromUnitAxes(forward, up);
        } else if ((k = Keyword(line, kScale))) {
            if (!ReadTuple(line + k, scale)) return fail();
        } else if ((k = Keyword(line, kObjects))) {
            // "a, b, c": a number not followed by a comma ends the list.
            const char* p = line + k;
            while (true) {
                LevelLineScanner s(p);
                int32_t member;
                if (!s.Int(member)) break;
                // Any member number outside 0..objectCount_ - 1 fails the whole object.
                if (member < 0 || member >= objectCount_) return fail();
                members.push_back(member);
                // Searching from where the number ended skips whatever lies between it and the
                // next comma.
                p = std::strchr(s.Position(), ',');
                if (!p) break;
                ++p;
            }
        } else if ((k = Keyword(line, kBrush))) {
            int32_t number;
            if (!LevelLineScanner(line + k).Int(number) || number < 0 || number >= blockCount_) return fail();
            block_.Clear();
            block_.number = number;
            // The nested parse may move the lexer. Seeking back to resume lets the object's
            // remaining lines be read from where they stopped.
            const int resume = lex_->getLineNum();
            const bool parsed = ParseBlockFaces(block_);
            SeekLine(resume);
            if (!parsed) {
                // The fault reason names the nested record, for example "brush 7".
                faultReason_ = NestedReason("brush " + std::to_string(number));
                return fail();
            }
            ++blocksParsed_;
        } else if ((k = Keyword(line, kEntity))) {
            int32_t number;
            if (!LevelLineScanner(line + k).Int(number) || number < 0 || number >= entityCount_)
                return fail();
            entity_.Clear();
            // The keyword "Entity" is set before the nested parse, which may replace it with a
            // class-derived keyword.
            CopyLevelField(entity_.keyword, sizeof entity_.keyword, "Entity");
            entity_.number = number;
            const int resume = lex_->getLineNum();
            const bool parsed = ParseEntity(entity_);
            SeekLine(resume);
            if (!parsed) {
                faultReason_ = NestedReason("entity " + std::to_string(number));
                return fail();
            }
            ++entitiesParsed_;
        }
    }
    // The text ended inside the record.
    return fail();
}

// For example, a class name "info_player_start" gives keyword "start", the start class, and that
// class name as the output name.
bool CTextDumpReader::ParseEntity(EntityRecord& entity) {
    if (!CLvxReader::ParseEntity(entity)) return false;
    std::string className;
    CVec3 origin, angles, scale;
    SeekLine(lex_->getCurrLine());
    ParseEntityKeys(*lex_, &className, &origin, &angles, &scale, nullptr);
    // With no class name, the base parse's result stands as it is.
    if (className.empty()) return true;
    const char* keyword = className.c_str();
    // These are substring tests with "start" tried first, so a class name containing both words
    // becomes a start.
    if (className.find("start") != std::string::npos) {
        keyword = "start";
        entity.output.classIndex = kEntityClassStart;
    } else if (className.find("light") != std::string::npos) {
        keyword = "light";
        entity.output.classIndex = kEntityClassLight;
    }
    // A start or a light is named after its class name.
    if (keyword != className.c_str())
        CopyLevelField(entity.output.name, sizeof entity.output.name, className.c_str());
    CopyLevelField(entity.keyword, sizeof entity.keyword, keyword);
    CopyLevelField(entity.output.keyword, sizeof entity.output.keyword, keyword);
    return true;
}
