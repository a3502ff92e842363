/*
 * Wildcard matching of entry names: SetPattern drops any folder part of the pattern, splits the
 * rest into name and extension at the last '.', lower-cases both and records in flags which tests
 * Match must run. Match splits and lower-cases the file name the same way, tests the extension
 * first and then the name. '*' stands for any run of characters and '?' for exactly one.
 * SegmentMatch places each piece between '*' runs at its earliest position, without backtracking.
 * next_index is only stored here, for listings that continue.
 */
#include "library/file_finder.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/case_lookup.h"
#include "platform/os/path_syntax.h"

namespace {

// The file part of a path split into name and extension (from its last '.', the '.' included);
// any folder part is dropped.
void SplitName(std::string_view path, std::string_view* name, std::string_view* ext) {
    // Both separators count, so "dir\a.txt" and "dir/a.txt" both give "a.txt".
    const size_t cut = path.find_last_of("/\\");
    if (cut != std::string_view::npos) path.remove_prefix(cut + 1);
    // The last dot splits: "a.b.c" gives name "a.b" and extension ".c", and ".x" gives an empty
    // name.
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        *name = path;
        *ext = {};
    } else {
        *name = path.substr(0, dot);
        *ext = path.substr(dot);
    }
}

bool HasChar(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}

// text[at..] starts with segment, '?' matching any one character.
bool SegmentAt(std::string_view text, size_t at, std::string_view segment) {
    // The bounds are checked first, so text[at + i] never reads past the text.
    if (at + segment.size() > text.size()) return false;
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '?' && segment[i] != text[at + i]) return false;
    }
    return true;
}

// Both texts lower case. Segments between '*' runs are found in order; the first is anchored at
// the start unless the pattern starts with '*', the last at the end unless it ends with '*'.
bool SegmentMatch(std::string_view text, std::string_view pattern) {
    // A lone '*' matches even empty text; any other pattern needs at least one character.
    if (pattern == "*") return true;
    if (text.empty()) return false;
    // Without '*', the lengths must be equal, since each '?' stands for exactly one character.
    if (!HasChar(pattern, '*')) return pattern.size() == text.size() && SegmentAt(text, 0, pattern);

    std::vector<std::string_view> segments;
    for (size_t i = 0; i < pattern.size();) {
        const size_t star = pattern.find('*', i);
        const size_t end = star == std::string_view::npos ? pattern.size() : star;
        // Runs of '*' give no empty segments: "a**b?" gives "a" and "b?".
        if (end > i) segments.push_back(pattern.substr(i, end - i));
        i = end + 1;
    }
    // A pattern made only of stars matches any non-empty text.
    if (segments.empty()) return true;

    size_t first = 0;
    size_t last = segments.size();
    size_t from = 0;
    size_t limit = text.size();
    if (pattern.front() != '*') {
        if (!SegmentAt(text, 0, segments.front())) return false;
        from = segments.front().size();
        first = 1;
    }
    if (pattern.back() != '*' && last > first) {
        const std::string_view tail = segments.back();
        // The tail must fit after the head, so the two cannot overlap: "ab*ba" on "aba" takes
        // "ab", leaving 1 character for "ba", and fails.
        if (tail.size() > limit - from || !SegmentAt(text, limit - tail.size(), tail)) return false;
        limit -= tail.size();
        --last;
    }
    // Middle segments are taken in order at their earliest place between the head and the tail:
    // "*b*d*" on "abcd" finds b at 1, then d at 3.
    for (size_t s = first; s < last; ++s) {
        const std::string_view segment = segments[s];
        bool found = false;
        for (size_t at = from; at + segment.size() <= limit; ++at) {
            if (SegmentAt(text, at, segment)) {
                from = at + segment.size();
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

CFileFinder::CFileFinder() {
    Reset();
}

void CFileFinder::Reset() {
    flags = 0;
    std::memset(name_pattern, 0, sizeof name_pattern);
    std::memset(ext_pattern, 0, sizeof ext_pattern);
    // -1 marks a finder that has no listing position.
    next_index = -1;
}

int CFileFinder::SetPattern(const char* pattern) {
    Reset();
    if (!pattern || !*pattern) return 0;
    std::string_view name, ext;
    SplitName(pattern, &name, &ext);
    const std::string lname = plat::AsciiLower(name);
    const std::string lext = plat::AsciiLower(ext);
    // Parts that would not fit the fields are refused, not cut: a cut pattern matches other names.
    if (lname.size() + lext.size() >= kFieldSize) return 0;

    // Without wildcards, name and extension are stored together in name_pattern and later compared
    // as one.
    if (!plat::HasWildcards(pattern)) {
        flags = kWhole;
        std::memcpy(name_pattern, lname.data(), lname.size());
        std::memcpy(name_pattern + lname.size(), lext.data(), lext.size());
        return 1;
    }
    std::memcpy(name_pattern, lname.data(), lname.size());
    std::memcpy(ext_pattern, lext.data(), lext.size());

    const bool any_name = lname == "*";
    const bool any_ext = lext == ".*";
    if (any_name) flags |= kAnyName;
    if (any_ext) flags |= kAnyExt;
    if (any_name && any_ext) {
        // kAll replaces the other bits, so Match answers 1 at once.
        flags = kAll;
        return 1;
    }
    if (!any_ext) {
        // An extension without wildcards is compared exactly; a pattern such as "tex*" has no
        // extension and matches only names without one.
        if (lext.empty()) {
            flags |= kNoExt;
        } else if (!plat::HasWildcards(lext)) {
            flags |= kExtExact;
        } else {
            if (HasChar(lext, '*')) flags |= kExtStar;
            if (HasChar(lext, '?')) flags |= kExtQuery;
        }
    }
    if (!any_name) {
        if (!plat::HasWildcards(lname)) {
            flags |= kNameExact;
        } else {
            if (HasChar(lname, '*')) flags |= kNameStar;
            if (HasChar(lname, '?')) flags |= kNameQuery;
        }
    }
    return 1;
}

int CFileFinder::Match(const char* file) const {
    if (flags == 0 || !file) return 0;
    if (flags & kAll) return 1;
    // For kWhole the file argument is compared unsplit, ignoring case, against name and extension
    // together.
    if (flags == kWhole) return plat::NamesEqualIgnoringCase(file, name_pattern) ? 1 : 0;

    std::string_view name_part, ext_part;
    SplitName(file, &name_part, &ext_part);
    const std::string name = plat::AsciiLower(name_part);
    const std::string ext = plat::AsciiLower(ext_part);

    if (flags & kNoExt) {
        if (!ext.empty()) return 0;
    } else if (flags & kExtExact) {
        // ext_pattern keeps its leading '.', for example ".wad", as does the split extension.
        if (ext != ext_pattern) return 0;
    } else if (!(flags & kAnyExt)) {
        if (!SegmentMatch(ext, ext_pattern)) return 0;
    }

    if (flags & kAnyName) return 1;
    if (flags & kNameExact) return name == name_pattern ? 1 : 0;
    // What is left are names with '*' or '?', matched piece by piece.
    return SegmentMatch(name, name_pattern) ? 1 : 0;
}
