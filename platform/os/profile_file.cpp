/*
 * Keeps an INI profile in memory as an ordered list of sections. Each section is an ordered list
 * of lines, each either a name/value entry or comment text kept as written. Parse builds the list
 * from text, and Load feeds it the file. The lookups and the Write/Delete calls act only on the
 * list. Text renders the list back with CR-LF endings, and Save writes that text through a scratch
 * file and a rename. Names are matched with NamesEqualIgnoringCase. Values are trimmed and
 * unquoted on reading and quoted again on writing, so a value the Write calls accept reads back
 * with the same bytes.
 */
#include "platform/os/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/os/case_lookup.h"
#include "platform/os/config_paths.h"
#include "platform/os/path_syntax.h"

namespace plat {

namespace {

// Only space and tab count as blanks; a CR or other whitespace is kept.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 puts the NUL into the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSectionName(std::string_view name) {
    // A name with outer blanks is refused because Parse trims header names, so the name would not
    // come back unchanged.
    return !Trim(name).empty() && Trim(name) == name && name.find(']') == std::string_view::npos &&
           !HasLineBreakOrNul(name);
}

bool ValidEntryName(std::string_view name) {
    // front() is read only after the emptiness test has passed. A leading '[', ';' or '#' would
    // make Parse read the line as a header or a comment.
    return !Trim(name).empty() && Trim(name) == name && name.find('=') == std::string_view::npos &&
           name.front() != '[' && name.front() != ';' && name.front() != '#' && !HasLineBreakOrNul(name);
}

// Reading trims blanks around a value and takes off one pair of enclosing double quotes, so values
// that need their blanks, or that are themselves quoted, are written inside quotes.
std::string EncodeValue(std::string_view value) {
    // For example, "  x" is written as "\"  x\"", and "\"q\"" as "\"\"q\"\"". DecodeValue turns
    // both back by trimming and then removing one pair.
    bool quote = Trim(value) != value || (value.size() >= 2 && value.front() == '"' && value.back() == '"');
    if (!quote) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

std::string DecodeValue(std::string_view raw) {
    std::string_view value = Trim(raw);
    // Only one enclosing pair is removed; any inner quotes stay.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value.remove_prefix(1);
        value.remove_suffix(1);
    }
    return std::string(value);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string ProfileFile::PathFor(std::string_view key, std::string_view appName) {
    // Only builds the name; the folder is created by Save when it saves.
    return UserConfigFolder(key) + "/" + std::string(appName) + ".ini";
}

bool ProfileFile::Load() {
    sections_.clear();
    if (path_.empty()) return false;
    std::ifstream in(ResolvePath(path_), std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // On a read error, sections_ has already been cleared, so a failed Load leaves an empty
    // profile.
    if (in.bad()) return false;
    Parse(text.str());
    return true;
}

void ProfileFile::Parse(std::string_view text) {
    sections_.clear();
    Section* current = nullptr;
    Section unnamed;  // the lines under a header without a name: nobody can address them
    while (!text.empty()) {
        size_t cut = text.find('\n');
        std::string_view raw = text.substr(0, cut);
        // A last line without LF takes the rest of the text, which ends the loop.
        text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
        // The CR is removed here because Trim keeps it, so CR-LF and LF files parse alike.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view line = Trim(raw);
        if (line.empty()) continue;

        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            // Text after ']' is ignored, and without a ']' the whole rest is the name: "[Recent]
            // ;x" gives "Recent".
            name = Trim(name.substr(0, name.find(']')));
            if (name.empty()) {
                // The local section collects these lines so they appear neither in sections_ nor
                // in Text.
                current = &unnamed;
                continue;
            }
            // A section that appears twice is one section, as lookups always took the first.
            current = nullptr;
            for (Section& s : sections_) {
                if (!s.name.empty() && NamesEqualIgnoringCase(s.name, name)) current = &s;
            }
            if (!current) {
                sections_.push_back(Section{std::string(name), {}});
                // current is taken again after every push_back, because growing sections_ may move
                // the sections and invalidate older pointers.
                current = &sections_.back();
            }
            continue;
        }
        if (!current) {
            // Only lines before the first header reach this point. They form one unnamed section
            // at the front, which Text writes out but FindSection skips.
            sections_.push_back(Section{});
            current = &sections_.back();
        }
        size_t equals = line.find('=');
        // A line with no '=' or an empty name before it is kept as a comment, stored trimmed. "=x"
        // and "junk" therefore come back as they were.
        bool comment = line.front() == ';' || line.front() == '#' || equals == std::string_view::npos ||
                       Trim(line.substr(0, equals)).empty();
        if (comment) {
            current->lines.push_back(Line{{}, std::string(line)});
        } else {
            current->lines.push_back(
                Line{std::string(Trim(line.substr(0, equals))), DecodeValue(line.substr(equals + 1))});
        }
    }
}

std::string ProfileFile::Text() const {
    std::string out;
    for (const Section& s : sections_) {
        // Only an unnamed section with no lines is skipped; a named section with no entries still
        // writes its header.
        if (s.name.empty() && s.lines.empty()) continue;
        // A blank line separates sections; none comes before the first.
        if (!out.empty()) out += "\r\n";
        if (!s.name.empty()) out += "[" + s.name + "]\r\n";
        for (const Line& line : s.lines) {
            if (line.name.empty()) {
                out += line.value;
            } else {
                out += line.name + "=" + EncodeValue(line.value);
            }
            out += "\r\n";
        }
    }
    return out;
}

bool ProfileFile::Save() const {
    if (path_.empty()) return false;
    std::string target = ResolvePath(path_);
    std::string folder(ParentPart(target));
    if (!folder.empty() && !MakeFolderPath(folder)) return false;

    // The scratch file sits in the target's folder, so rename moves it within one file system and
    // replaces the target in a single step.
    std::string scratch = target + ".XXXXXX";
    int fd = mkstemp(scratch.data());
    if (fd < 0) return false;
    // The new file gets the old one's permissions, or the usual ones for a settings file.
    struct stat st;
    // mkstemp creates the file with mode 0600. Without fchmod, the saved profile would lose the
    // old file's permission bits.
    mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    bool ok = WriteAll(fd, Text()) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // close runs even after a failed write, and a failed close also fails the save.
    ok = (close(fd) == 0) && ok;
    if (ok && rename(scratch.c_str(), target.c_str()) == 0) return true;
    // The scratch file is removed on every failure, and the target is not touched.
    unlink(scratch.c_str());
    return false;
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    for (const Section& s : sections_) {
        if (!s.name.empty() && NamesEqualIgnoringCase(s.name, name)) return &s;
    }
    return nullptr;
}

const ProfileFile::Line* ProfileFile::FindLine(std::string_view section, std::string_view entry) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    for (const Line& line : s->lines) {
        if (!line.name.empty() && NamesEqualIgnoringCase(line.name, entry)) return &line;
    }
    return nullptr;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view entry,
                                   std::string_view fallback) const {
    const Line* line = FindLine(section, entry);
    // An entry that exists with an empty value gives "", not the fallback.
    return line ? line->value : std::string(fallback);
}

int ProfileFile::GetInt(std::string_view section, std::string_view entry, int fallback) const {
    const Line* line = FindLine(section, entry);
    if (!line || line->value.empty()) return fallback;
    const char* begin = line->value.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    // strtoll skips leading blanks, so those are refused explicitly; end must reach the NUL. For
    // example, "+12" gives 12, while "12x", "0x10" and "3000000000" give the fallback.
    if (end == begin || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX ||
        begin[0] == ' ' || begin[0] == '\t')
        return fallback;
    return static_cast<int>(value);
}

bool ProfileFile::GetBinary(std::string_view section, std::string_view entry,
                            std::vector<uint8_t>* data) const {
    if (data) data->clear();
    const Line* line = FindLine(section, entry);
    // An empty value passes with no bytes; an odd length fails.
    if (!line || line->value.size() % 2 != 0) return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(line->value.size() / 2);
    for (size_t i = 0; i < line->value.size(); i += 2) {
        int high = HexDigit(line->value[i]);
        int low = HexDigit(line->value[i + 1]);
        if (high < 0 || low < 0) return false;
        // Two digits make one byte, high first: "0aFF" gives {0x0A, 0xFF}. After a bad digit,
        // *data stays empty.
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    if (data) *data = std::move(bytes);
    return true;
}

bool ProfileFile::HasEntry(std::string_view section, std::string_view entry) const {
    return FindLine(section, entry) != nullptr;
}

bool ProfileFile::WriteString(std::string_view section, std::string_view entry, std::string_view value) {
    if (!ValidSectionName(section) || !ValidEntryName(entry) || HasLineBreakOrNul(value)) return false;
    // The const_cast is sound because this is a non-const member and the Section belongs to
    // sections_.
    Section* s = const_cast<Section*>(FindSection(section));
    if (!s) {
        // A new section goes after all existing ones, as does a new entry below.
        sections_.push_back(Section{std::string(section), {}});
        s = &sections_.back();
    }
    for (Line& line : s->lines) {
        if (!line.name.empty() && NamesEqualIgnoringCase(line.name, entry)) {
            line.value = std::string(value);
            return true;
        }
    }
    s->lines.push_back(Line{std::string(entry), std::string(value)});
    return true;
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view entry, int value) {
    return WriteString(section, entry, std::to_string(value));
}

bool ProfileFile::WriteBinary(std::string_view section, std::string_view entry, const void* data,
                              size_t size) {
    // Each byte becomes two uppercase digits, high nibble first: 0x3C becomes "3C".
    static const char kDigits[] = "0123456789ABCDEF";
    // A null pointer is accepted only with size 0, which writes an empty value.
    if (!data && size != 0) return false;
    std::string text;
    text.reserve(size * 2);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return WriteString(section, entry, text);
}

bool ProfileFile::DeleteEntry(std::string_view section, std::string_view entry) {
    Section* s = const_cast<Section*>(FindSection(section));
    if (!s) return false;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (!it->name.empty() && NamesEqualIgnoringCase(it->name, entry)) {
            // Only the first match is removed. A later line of the same name, which Parse keeps,
            // then becomes the one that lookups find.
            s->lines.erase(it);
            return true;
        }
    }
    return false;
}

bool ProfileFile::DeleteSection(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (!it->name.empty() && NamesEqualIgnoringCase(it->name, section)) {
            // Parse merges repeated headers and WriteString reuses a found section, so at most one
            // named section can match.
            sections_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> ProfileFile::Sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_) {
        // The unnamed section holding lines before the first header is left out.
        if (!s.name.empty()) names.push_back(s.name);
    }
    return names;
}

std::vector<std::string> ProfileFile::Entries(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = FindSection(section)) {
        for (const Line& line : s->lines) {
            if (!line.name.empty()) names.push_back(line.name);
        }
    }
    return names;
}

}  // namespace plat
