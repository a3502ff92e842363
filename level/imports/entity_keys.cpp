/*
 * Reads the quoted key/value lines of one brace record, line by line through NextLevelLine, and
 * fills whichever outputs the caller passes. Five keys are recognised by prefix, and each one
 * counts only on its first line. Values become a lower-cased class name, three-number vectors,
 * angles in radians, or a list of WAD names split on ';'.
 */
#include "level/imports/entity_keys.h"

#include <cstring>

#include "level/files/level_line_scanner.h"
#include "level/math/vec.h"
#include "library/lex.h"

namespace {

// π/180, so 90 degrees becomes about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453293f;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

enum Key { kClassName, kOrigin, kAngle, kScale, kWad, kKeyCount };

// Keys as prefixes of the text after a key's opening quote.
constexpr const char* kKeyNames[kKeyCount] = {"classname", "origin", "angle", "scale", "wad"};

// Keys are tried in table order and the first matching prefix wins, so "angles" resolves to
// kAngle; -1 means the line is ignored.
int KeyOf(const char* afterQuote) {
    for (int k = 0; k < kKeyCount; ++k)
        if (std::strncmp(afterQuote, kKeyNames[k], std::strlen(kKeyNames[k])) == 0) return k;
    return -1;
}

// The quoted value after the key word: the characters between its quotes,
// at least one; false when there is none.
bool QuotedValue(const char* keyWord, std::string& value) {
    // Passes the quoted key word, which holds no blank, then the blanks after it. For the line
    // "classname" "light", the value is light.
    const char* p = keyWord;
    while (*p && !IsBlank(*p)) ++p;
    while (IsBlank(*p)) ++p;
    if (*p != '"') return false;
    const char* close = std::strchr(p + 1, '"');
    if (!close || close == p + 1) return false;
    value.assign(p + 1, size_t(close - (p + 1)));
    return true;
}

// The output is written only when all three numbers parse, so on failure the caller's zeros stay
// and the angle key can fall back to a single heading.
bool ThreeNumbers(const std::string& value, CVec3& out) {
    LevelLineScanner s(value.c_str());
    CVec3 v;
    if (!s.Real(v.x) || !s.Real(v.y) || !s.Real(v.z)) return false;
    out = v;
    return true;
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The names of a "wad" value: the value whole when it holds no ';', else
// its parts from left to right, trimmed, blank ones passed over, up to an
// empty part.
void SplitWadList(const std::string& value, std::vector<std::string>& out) {
    const std::string whole = Trimmed(value);
    if (whole.find(';') == std::string::npos) {
        out.push_back(whole);
        return;
    }
    // ";a" gives nothing, because the empty first part ends the list. "a; ;b" gives a and b, with
    // the blank middle part passed over.
    size_t start = 0;
    while (true) {
        const size_t separator = whole.find(';', start);
        const size_t end = separator == std::string::npos ? whole.size() : separator;
        if (end == start) return;
        const std::string part = Trimmed(whole.substr(start, end - start));
        if (!part.empty()) out.push_back(part);
        if (separator == std::string::npos) return;
        start = separator + 1;
    }
}

}  // namespace

int ParseEntityKeys(CLex& lex, std::string* className, CVec3* origin, CVec3* angles, CVec3* scale,
                    std::vector<std::string>* textList) {
    // Outputs are cleared first, but values already written stay when a later key makes the call
    // return 0.
    if (className) className->clear();
    if (origin) origin->Set(0.0f, 0.0f, 0.0f);
    if (angles) angles->Set(0.0f, 0.0f, 0.0f);
    if (scale) scale->Set(0.0f, 0.0f, 0.0f);
    if (textList) textList->clear();

    const char* line = NextLevelLine(lex);
    if (!line || line[0] != '{') return 0;
    bool seen[kKeyCount] = {};
    while ((line = NextLevelLine(lex)) != nullptr) {
        // A nested brace, such as a brush, or the closing brace ends the key list.
        if (line[0] == '{' || line[0] == '}') return 1;
        if (line[0] != '"') continue;
        const int key = KeyOf(line + 1);
        if (key < 0 || seen[key]) continue;
        // The key is marked as seen before its value is checked, so an empty first value still
        // hides any later line of that key.
        seen[key] = true;
        std::string value;
        if (!QuotedValue(line, value)) continue;
        switch (key) {
            case kClassName:
                if (className) {
                    for (char& c : value)
                        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
                    *className = value;
                }
                break;
            case kOrigin:
                if (origin && !ThreeNumbers(value, *origin)) return 0;
                break;
            case kAngle:
                if (angles) {
                    if (!ThreeNumbers(value, *angles)) {
                        float heading;
                        // A single heading such as "90" becomes (90, 0, 0), which the conversion
                        // turns into (0, 0, 0).
                        if (!LevelLineScanner(value.c_str()).Real(heading)) return 0;
                        angles->Set(heading, 0.0f, 0.0f);
                    }
                    MapAnglesToRadians(*angles);
                }
                break;
            case kScale:
                if (scale && !ThreeNumbers(value, *scale)) return 0;
                break;
            case kWad:
                if (textList) SplitWadList(value, *textList);
                break;
            default:
                break;
        }
    }
    // The text ended before any brace closed the key list.
    return 0;
}

void MapAnglesToRadians(CVec3& angles) {
    // A heading of 0 gives 1.5708 and 180 gives -1.5708, measured from the y axis.
    angles.x = (90.0f - angles.x) * kDegreesToRadians;
    angles.y *= kDegreesToRadians;
    angles.z *= kDegreesToRadians;
}
