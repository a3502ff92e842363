/*
 * Reads the editor section of a level source into a ReaderEditorSection. ReadLvxEditorSection
 * first finds the "ziv {" line. Inside the section, the first palette, wad, bookmark and view
 * sub-section each go to a reader that consumes lines up to and including that sub-section's
 * closing line. Every other line only moves a brace depth, so unknown sub-sections and repeats of
 * known ones are passed over. The readers share the lexer's position and the output record, and
 * each one expects to be called just after its opening line.
 */
#include "level/files/lvx_editor_section.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "level/files/level_line_scanner.h"
#include "level/files/level_reader_records.h"
#include "level/files/level_text_format.h"
#include "library/lex.h"

namespace {

// Each palette line carries 16 entries, so 16 lines fill all 256.
constexpr int kPaletteEntries = 256;
constexpr int kEntriesPerLine = 16;
// A first bookmark word this long makes an empty record.
constexpr size_t kBookmarkNameLimit = 20;

bool StartsWith(const char* line, const char* word) {
    return std::strncmp(line, word, std::strlen(word)) == 0;
}

// Up to 16 entries of three hexadecimal numbers from the line, entry k from
// word 3k on; missing numbers leave their bytes 0.
void ReadPaletteLine(const char* line, int firstEntry, uint8_t* bytes) {
    // Only the start of each word is kept, at most 48 of them.
    const char* words[kEntriesPerLine * 3];
    int count = 0;
    LevelLineScanner s(line);
    const char* start;
    size_t length;
    while (count < kEntriesPerLine * 3 && s.Word(start, length)) words[count++] = start;
    for (int k = 0; k < kEntriesPerLine; ++k) {
        const int entry = firstEntry + k;
        if (entry >= kPaletteEntries || 3 * k >= count) continue;
        // The scanner built on word 3k reads on through the line, so entry k takes words 3k, 3k+1
        // and 3k+2. For example, with firstEntry 32 the first three words become bytes 96 to 98.
        LevelLineScanner e(words[3 * k]);
        for (int c = 0; c < 3; ++c) {
            uint32_t value;
            // A value that does not read as hex ends this entry, and its remaining bytes keep what
            // they had.
            if (!e.Hex(value)) break;
            bytes[3 * entry + c] = uint8_t(value);
        }
    }
}

void ReadPalette(CLex& lex, ReaderEditorSection& out) {
    // Zeroed so that unread entries come out 0. The palette is copied to out, and marked present,
    // only when the closing '}' is reached, so a text cut off inside the sub-section leaves out's
    // palette untouched.
    uint8_t bytes[ReaderEditorSection::kPaletteBytes] = {};
    int entry = 0;
    while (const char* line = NextLevelLine(lex)) {
        if (line[0] == '}') {
            std::memcpy(out.palette, bytes, sizeof bytes);
            out.hasPalette = true;
            return;
        }
        ReadPaletteLine(line, entry, bytes);
        // Entry grows by 16 per line and stops at 256, so a 17th or later line is read but writes
        // nothing.
        if (entry < kPaletteEntries) entry += kEntriesPerLine;
    }
}

// Lines "<name> flag" after a first line that is not looked at.
void ReadWads(CLex& lex, ReaderEditorSection& out) {
    // The first line after "wad {" is skipped. If that line is the closing '}', the list stays
    // empty and that line is consumed.
    const char* line = NextLevelLine(lex);
    if (!line || line[0] == '}') return;
    while ((line = NextLevelLine(lex)) && line[0] != '}') {
        // Lines that do not start with '<', or have no '>', are passed over. The name is the text
        // between the two with blanks trimmed at both ends: "< base.wad > 1" gives "base.wad" with
        // flag 1.
        if (line[0] != '<') continue;
        const char* close = std::strchr(line + 1, '>');
        if (!close) continue;
        const char* start = line + 1;
        const char* end = close;
        while (start < end && (*start == ' ' || *start == '\t')) ++start;
        while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
        ReaderWadEntry entry;
        CopyLevelField(entry.name, sizeof entry.name, start, long(end - start));
        int32_t flag = 0;
        LevelLineScanner s(close + 1);
        // Without a readable number the entry keeps the flag it was constructed with.
        if (s.Int(flag)) entry.flag = uint8_t(flag);
        out.wads.push_back(entry);
    }
}

// The fields in line order; reading stops at the first that is missing or
// does not read, the rest stay 0.
void ReadBookmarkFields(LevelLineScanner& s, ReaderBookmark& b) {
    if (!s.Word(b.textureName, sizeof b.textureName)) return;
    if (!s.Int(b.xOffset) || !s.Int(b.yOffset) || !s.Real(b.rotation)) return;
    if (!s.Real(b.xScale) || !s.Real(b.yScale) || !s.Bits(b.flags)) return;
    if (!s.Real(b.ambient) || !s.Real(b.albedo)) return;
    if (!s.Word(b.name2, sizeof b.name2) || !s.Word(b.text, sizeof b.text)) return;
    if (!s.Real(b.value)) return;
    s.Bits(b.flags2);
}

void ReadBookmarks(CLex& lex, ReaderEditorSection& out) {
    const char* line;
    // The list ends at any line that holds a '}', not only at one that starts with it. Lines
    // starting with ';' are comments.
    while ((line = NextLevelLine(lex)) && !std::strchr(line, '}')) {
        if (line[0] == ';') continue;
        ReaderBookmark bookmark;
        LevelLineScanner s(line);
        const char* start;
        size_t length;
        // A first word of 20 characters or more still adds a record, left as constructed.
        // Otherwise the scanner goes back to the line's start, so ReadBookmarkFields reads that
        // word as the texture name.
        if (s.Word(start, length) && length < kBookmarkNameLimit) {
            s.SetPosition(line);
            ReadBookmarkFields(s, bookmark);
        }
        out.bookmarks.push_back(bookmark);
    }
}

int32_t ViewKindOfCaption(std::string_view text) {
    const std::string caption = LevelLowerCase(text);
    auto has = [&caption](const char* word) { return caption.find(word) != std::string::npos; };
    // The caption is lower-cased and checked in this order, so the first kind matched wins: "Top
    // Side" is top, "Back (XZ)" is front, and a caption with none of the words is the 3D view.
    if (has("top") || has("xy")) return kViewTop;
    if (has("side") || has("yz")) return kViewSide;
    if (has("back") || has("front") || has("xz")) return kViewFront;
    return kView3D;
}

bool ReadPair(LevelLineScanner& s, float& a, float& b) {
    return s.Literal('(') && s.Real(a) && s.Real(b) && s.Literal(')');
}

// "id (eye) (target) (up) zoom (scroll x, y) (two further values)".
bool ReadViewState(LevelLineScanner& s, ViewState& state) {
    float extra[2];
    if (!s.Int(state.viewId) || !s.Vector(state.eye) || !s.Vector(state.target) || !s.Vector(state.up) ||
        !s.Real(state.zoom) || !ReadPair(s, state.scrollX, state.scrollY) || !ReadPair(s, extra[0], extra[1]))
        return false;
    // Reals where the record keeps whole numbers.
    state.reserved1[0] = LevelWholeNumber(extra[0]);
    state.reserved1[1] = LevelWholeNumber(extra[1]);
    return true;
}

// The frame's "style (left top) (right bottom)" after the next ':'.
bool ReadFrame(LevelLineScanner& s, ReaderView& view) {
    // The frame is searched for from wherever the view state (and the depth, if any) ended
    // reading.
    const char* colon = std::strchr(s.Position(), ':');
    if (!colon) return false;
    LevelLineScanner f(colon + 1);
    int32_t v[5];
    if (!f.Int(v[0]) || !f.Literal('(') || !f.Int(v[1]) || !f.Int(v[2]) || !f.Literal(')') ||
        !f.Literal('(') || !f.Int(v[3]) || !f.Int(v[4]) || !f.Literal(')'))
        return false;
    view.frameStyle = v[0];
    view.left = v[1];
    view.top = v[2];
    view.right = v[3];
    view.bottom = v[4];
    return true;
}

void ReadViews(CLex& lex, ReaderEditorSection& out) {
    const char* line;
    while ((line = NextLevelLine(lex)) && line[0] != '}') {
        if (line[0] != '"') continue;
        const char* close = std::strchr(line + 1, '"');
        if (!close) continue;
        ReaderView view;
        // The caption between the quotes sets the view kind first. A view whose ':' or state does
        // not read is dropped entirely.
        view.state.viewKind = ViewKindOfCaption(std::string_view(line + 1, size_t(close - line - 1)));
        LevelLineScanner s(close + 1);
        if (!s.Literal(':') || !ReadViewState(s, view.state)) continue;
        // The "[depth]" is optional. If it is not a number followed by ']', the scanner goes back
        // to just after the '[' and viewDepth is not set.
        if (s.Literal('[')) {
            float depth = 0.0f;
            const char* afterBracket = s.Position();
            if (s.Real(depth) && s.Literal(']'))
                view.state.viewDepth = depth;
            else
                s.SetPosition(afterBracket);
        }
        // A frame that does not read leaves all five frame fields 0, but the view is still kept.
        if (!ReadFrame(s, view)) view.frameStyle = view.left = view.top = view.right = view.bottom = 0;
        out.views.push_back(view);
    }
}

}  // namespace

void ReadLvxEditorSection(CLex& lex, ReaderEditorSection& out) {
    out.Clear();
    // Remembered so that a text with no "ziv {" line leaves the lexer where it was.
    const int start = lex.getLineNum();
    const char* line;
    while ((line = NextLevelLine(lex)) && !StartsWith(line, "ziv {")) {
    }
    if (!line) {
        lex.setPosAtLine(start);
        return;
    }
    bool palette = false, wads = false, bookmarks = false, views = false;
    // Depth starts at 1 for the section's own brace. Sub-section readers consume their own closing
    // lines, so only other lines move the depth, and the section's '}' brings it to 0. A line
    // holding both braces leaves it unchanged.
    int depth = 1;
    while (depth > 0 && (line = NextLevelLine(lex))) {
        if (!palette && StartsWith(line, "palette {")) {
            palette = true;
            ReadPalette(lex, out);
        } else if (!wads && StartsWith(line, "wad {")) {
            wads = true;
            ReadWads(lex, out);
        } else if (!bookmarks && StartsWith(line, "bookmark {")) {
            bookmarks = true;
            ReadBookmarks(lex, out);
        } else if (!views && StartsWith(line, "view {")) {
            views = true;
            ReadViews(lex, out);
        } else {
            if (std::strchr(line, '{')) ++depth;
            if (std::strchr(line, '}')) --depth;
        }
    }
}
