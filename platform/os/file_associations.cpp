/*
 * Finds the installed application that opens files of an extension, by reading the freedesktop
 * conventions from disk. TypeOfExtension maps the extension to a MIME type by scanning every
 * mime/globs2 under the data folders. FindAssociatedProgram then loads the mimeapps.list files in
 * priority order and tries defaults, then added associations not removed, then every .desktop file
 * declaring the type. Each candidate id is located by FindDesktopFile and checked by
 * UseDesktopFile, which turns its Exec line, via SplitExec, ExpandWord and ParseExec, into a
 * quoted command template with "%1" for the file. All file reads go through ReadSmallFile.
 */
#include "platform/os/file_associations.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "platform/os/case_lookup.h"
#include "platform/os/command_line.h"
#include "platform/os/config_paths.h"

namespace plat {

namespace {

// Files of these conventions are small; anything larger is not one of them.
constexpr std::streamsize kMaxFileSize = 4 << 20;

// Reads in 64 KiB chunks and gives up once the running total passes kMaxFileSize (4 MiB), leaving
// *text unchanged. A file of exactly 4 MiB is still accepted.
bool ReadSmallFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    std::vector<char> buffer(65536);
    std::streamsize total = 0;
    // The loop runs once more after a short final read: read() then reports failure, but gcount()
    // still holds the bytes of the last partial chunk.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        total += in.gcount();
        if (total > kMaxFileSize) return false;
        out.write(buffer.data(), in.gcount());
    }
    *text = out.str();
    return true;
}

// Splits on '\n' and strips one trailing '\r' per line, so CRLF files read like LF ones. The views
// point into text, which must outlive them. A final newline adds no empty last line, and "a\n\nb"
// gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return lines;
}

// Only spaces and tabs count as blanks.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Items are trimmed and empty ones dropped, so "a; ;b;" gives just "a" and "b". A trailing
// separator, as MIME lists usually have, adds nothing.
std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> items;
    while (!text.empty()) {
        size_t cut = text.find(separator);
        std::string_view item = Trim(text.substr(0, cut));
        if (!item.empty()) items.emplace_back(item);
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return items;
}

// A file of groups of key=value lines (.desktop files, mimeapps.list).
struct KeyFile {
    // Values keep file order and duplicates, and Find returns the first.
    struct Group {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Group> groups;

    // Appends to groups rather than replacing them. Lines before the first header and lines
    // without '=' are skipped. A header without ']' takes the rest of the trimmed line as its
    // name. A repeated header starts a second group of the same name, which Find also searches.
    bool Load(const std::string& path) {
        std::string text;
        if (!ReadSmallFile(path, &text)) return false;
        Group* current = nullptr;
        for (std::string_view raw : Lines(text)) {
            std::string_view line = Trim(raw);
            if (line.empty() || line.front() == '#') continue;
            if (line.front() == '[') {
                size_t close = line.find(']');
                groups.push_back(
                    Group{std::string(line.substr(
                              1, close == std::string_view::npos ? std::string_view::npos : close - 1)),
                          {}});
                // Taken after push_back, since growing the vector may move earlier groups.
                current = &groups.back();
                continue;
            }
            size_t equals = line.find('=');
            if (!current || equals == std::string_view::npos) continue;
            // Key and value are trimmed around the first '='. The value keeps its escapes, which
            // are left for UnescapeValue.
            current->values.emplace_back(std::string(Trim(line.substr(0, equals))),
                                         std::string(Trim(line.substr(equals + 1))));
        }
        return true;
    }

    // The first value of the key in the group (keys compare exactly, as the conventions say).
    const std::string* Find(std::string_view group, std::string_view key) const {
        // Groups of the same name are searched in file order.
        for (const Group& g : groups) {
            if (g.name != group) continue;
            for (const auto& [k, v] : g.values) {
                if (k == key) return &v;
            }
        }
        return nullptr;
    }
};

// The escapes of string values: \s \n \t \r \\.
std::string UnescapeValue(std::string_view value) {
    // A backslash before any other character yields that character, so two backslashes give one. A
    // lone backslash at the very end is kept.
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char c = value[++i];
            out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += value[i];
        }
    }
    return out;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The user data folder comes first, then the system ones, so user files come first wherever the
// first match wins.
std::vector<std::string> DataFolders() {
    std::vector<std::string> folders{XdgDataHome()};
    for (std::string& dir : XdgDataDirs()) folders.push_back(std::move(dir));
    return folders;
}

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders;
    for (const std::string& dir : DataFolders()) folders.push_back(dir + "/applications");
    return folders;
}

// ---- file types ---------------------------------------------------------------------------

std::string TypeOfExtension(std::string_view extension) {
    while (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (extension.empty()) return {};
    // The extension is tested as the name "file.<ext>" against each glob, so a pattern like
    // "*.pcx" can match.
    std::string name = "file." + std::string(extension);
    std::string lowerName = AsciiLower(name);

    std::string best;
    // Starting at -1 lets any valid weight, even 0, beat the empty start.
    int bestWeight = -1;
    bool bestExact = false;
    size_t bestLength = 0;
    for (const std::string& dir : DataFolders()) {
        std::string text;
        if (!ReadSmallFile(dir + "/mime/globs2", &text)) continue;
        for (std::string_view line : Lines(text)) {
            if (line.empty() || line.front() == '#') continue;
            // weight:type:glob[:flags]
            size_t a = line.find(':');
            // Lines with fewer than two colons are skipped. The glob runs to the third colon or to
            // the line end.
            size_t b = a == std::string_view::npos ? a : line.find(':', a + 1);
            if (b == std::string_view::npos) continue;
            size_t c = line.find(':', b + 1);
            std::string weightText(line.substr(0, a));
            std::string type(line.substr(a + 1, b - a - 1));
            std::string glob(line.substr(b + 1, c == std::string_view::npos ? c : c - b - 1));
            std::string_view flags = c == std::string_view::npos ? std::string_view() : line.substr(c + 1);
            if (type.empty() || glob.empty() || glob == "__NOGLOBS__") continue;
            char* end = nullptr;
            long weight = std::strtol(weightText.c_str(), &end, 10);
            // A weight with trailing text or outside 0..100 drops the line.
            if (end == weightText.c_str() || *end != '\0' || weight < 0 || weight > 100) continue;
            bool caseSensitive = false;
            for (const std::string& flag : SplitList(flags, ',')) caseSensitive |= flag == "cs";
            // Without the "cs" flag both sides are lowered, so extension "PCX" matches the glob
            // "*.pcx".
            bool match = caseSensitive ? fnmatch(glob.c_str(), name.c_str(), 0) == 0
                                       : fnmatch(AsciiLower(glob).c_str(), lowerName.c_str(), 0) == 0;
            if (!match) continue;
            // The heaviest match wins, then a case-sensitive one, then the longest pattern; earlier
            // folders win ties.
            bool better = weight > bestWeight ||
                          (weight == bestWeight && (caseSensitive > bestExact ||
                                                    (caseSensitive == bestExact && glob.size() > bestLength)));
            // For "file.tar.gz", globs "*.gz" and "*.tar.gz" with equal weight and flags both
            // match, and the longer "*.tar.gz" wins. A match found later must be strictly better
            // to replace the current one.
            if (better) {
                best = type;
                bestWeight = static_cast<int>(weight);
                bestExact = caseSensitive;
                bestLength = glob.size();
            }
        }
    }
    return best;
}

// ---- applications -------------------------------------------------------------------------

// The .desktop file of an id in one applications folder: "a-b.desktop" may also be "a/b.desktop".
std::string FindDesktopFileIn(const std::string& folder, std::string_view id, int depth = 0) {
    // The id is first tried as a plain file name. Otherwise each '-' is tried as a folder
    // boundary, so "org-app.desktop" is also looked for as "org/app.desktop" and, recursively,
    // deeper.
    std::string direct = folder + "/" + std::string(id);
    if (IsRegularFile(direct)) return direct;
    // The depth cap stops the descent at nine nested subfolders.
    if (depth > 8) return {};
    for (size_t dash = id.find('-'); dash != std::string_view::npos; dash = id.find('-', dash + 1)) {
        std::string sub = folder + "/" + std::string(id.substr(0, dash));
        if (IsDirectory(sub)) {
            std::string found = FindDesktopFileIn(sub, id.substr(dash + 1), depth + 1);
            if (!found.empty()) return found;
        }
    }
    return {};
}

std::string FindDesktopFile(std::string_view id) {
    // Ids containing '/' or ".." are rejected, so an id is only ever joined to a folder as a name.
    if (id.empty() || id.find('/') != std::string_view::npos || id.find("..") != std::string_view::npos)
        return {};
    // The first applications folder holding the id wins, the user folder first.
    for (const std::string& folder : ApplicationFolders()) {
        std::string found = FindDesktopFileIn(folder, id);
        if (!found.empty()) return found;
    }
    return {};
}

// Every installed .desktop file with its id, the earlier folders hiding later files of the same id.
void ListDesktopFiles(const std::string& folder, const std::string& prefix, int depth,
                      std::vector<std::pair<std::string, std::string>>* files, std::set<std::string>* ids) {
    // Same depth cap as FindDesktopFileIn.
    if (depth > 8) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // Sorting makes the order of candidates, and so which application is tried first, independent
    // of readdir order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        if (IsDirectory(path)) {
            ListDesktopFiles(path, prefix + name + "-", depth + 1, files, ids);
        } else if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) {
            // A subfolder file "org/app.desktop" gets the id "org-app.desktop", mirroring
            // FindDesktopFileIn. The length test skips a file named just ".desktop".
            std::string id = prefix + name;
            // insert reports whether the id is new, so a later file with an id already seen is
            // ignored.
            if (ids->insert(id).second) files->emplace_back(id, path);
        }
    }
}

// What an Exec line turns into: the program as written and the arguments in template form.
struct ExecCommand {
    std::string program;
    std::vector<std::string> arguments;  // already quoted for a command line
};

// Splits an Exec value: blanks separate, double quotes group with \" \` \$ \\ escaped inside.
bool SplitExec(std::string_view exec, std::vector<std::pair<std::string, bool>>* words) {
    // The bool stored with each word records whether any part of it was quoted, so an empty quoted
    // word survives as an argument. Quotes may sit inside a word, so a"b c"d is the single word
    // "ab cd". A backslash outside quotes is copied as is.
    size_t p = 0;
    while (true) {
        while (p < exec.size() && (exec[p] == ' ' || exec[p] == '\t')) ++p;
        if (p >= exec.size()) return true;
        std::string word;
        bool quoted = false;
        while (p < exec.size() && exec[p] != ' ' && exec[p] != '\t') {
            if (exec[p] == '"') {
                quoted = true;
                ++p;
                while (p < exec.size() && exec[p] != '"') {
                    if (exec[p] == '\\' && p + 1 < exec.size()) ++p;
                    word += exec[p++];
                }
                if (p >= exec.size()) return false;  // unterminated quote
                ++p;
            } else {
                word += exec[p++];
            }
        }
        words->emplace_back(std::move(word), quoted);
    }
}

// Expands the field codes of one Exec word. The file codes become "%1"; the others are filled
// from the .desktop file or dropped. *whole is set when the word was just a file code.
std::string ExpandWord(const std::string& word, const KeyFile& desktop, const std::string& path,
                       bool* whole) {
    *whole = word == "%f" || word == "%F" || word == "%u" || word == "%U";
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        // A lone '%' at the end of a word is kept literally.
        if (word[i] != '%' || i + 1 >= word.size()) {
            out += word[i];
            continue;
        }
        char code = word[++i];
        switch (code) {
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                // A file code inside a longer word, such as --file=%f, becomes --file=%1, and the
                // word is then quoted like any other.
                out += "%1";
                break;
            case '%':
                out += '%';
                break;
            case 'c':
                if (const std::string* name = desktop.Find("Desktop Entry", "Name"))
                    out += UnescapeValue(*name);
                break;
            case 'k':
                // %k is the location of the .desktop file itself.
                out += path;
                break;
            default:  // %i is handled by the caller; deprecated and unknown codes are dropped
                break;
        }
    }
    return out;
}

// The Exec value is unescaped by the string-value rules first and split by the Exec quoting rules
// second. The first word is taken as the program without field-code expansion.
bool ParseExec(const KeyFile& desktop, const std::string& path, ExecCommand* command) {
    const std::string* exec = desktop.Find("Desktop Entry", "Exec");
    if (!exec) return false;
    std::vector<std::pair<std::string, bool>> words;
    if (!SplitExec(UnescapeValue(*exec), &words) || words.empty()) return false;
    command->program = words[0].first;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i].first;
        // %i becomes the two arguments "--icon" and the icon name, or nothing when there is no
        // Icon key.
        if (word == "%i") {
            if (const std::string* icon = desktop.Find("Desktop Entry", "Icon")) {
                command->arguments.push_back("--icon");
                command->arguments.push_back(QuoteArgument(UnescapeValue(*icon)));
            }
            continue;
        }
        bool whole = false;
        std::string expanded = ExpandWord(word, desktop, path, &whole);
        if (whole) {
            // A word that is only a file code is emitted as "%1" in double quotes, not passed
            // through QuoteArgument.
            command->arguments.push_back("\"%1\"");
        } else if (!expanded.empty() || words[i].second) {
            command->arguments.push_back(QuoteArgument(expanded));
        }
    }
    return !command->program.empty();
}

// A usable application: an installed, visible application entry whose program exists.
bool UseDesktopFile(const std::string& path, const std::string& type, AssociatedProgram* found) {
    // Every check returns false before *found is touched, so the caller can try the next candidate
    // with the same record.
    KeyFile desktop;
    if (!desktop.Load(path)) return false;
    const std::string* kind = desktop.Find("Desktop Entry", "Type");
    if (!kind || *kind != "Application") return false;
    if (const std::string* hidden = desktop.Find("Desktop Entry", "Hidden"); hidden && *hidden == "true")
        return false;
    if (const std::string* tryExec = desktop.Find("Desktop Entry", "TryExec")) {
        // The entry counts only when FindProgram finds the TryExec program.
        if (FindProgram(UnescapeValue(*tryExec)).empty()) return false;
    }
    ExecCommand command;
    if (!ParseExec(desktop, path, &command)) return false;
    // The program word is replaced by what FindProgram returns.
    std::string program = FindProgram(command.program);
    // The template quotes the program with no escapes, so a quote in its path could not be carried.
    if (program.empty() || program.find('"') != std::string::npos) return false;

    found->mimeType = type;
    found->desktopFile = path;
    found->program = program;
    found->arguments.clear();
    // Arguments are joined with single blanks.
    for (const std::string& argument : command.arguments) {
        if (!found->arguments.empty()) found->arguments += ' ';
        found->arguments += argument;
    }
    // If FindProgram gives /usr/bin/viewer for an Exec of "viewer %f", the template is
    // "/usr/bin/viewer" "%1".
    found->commandTemplate = "\"" + program + "\"";
    if (!found->arguments.empty()) found->commandTemplate += " " + found->arguments;
    return true;
}

std::vector<std::string> MimeAppsLists() {
    std::vector<std::string> desktops;
    if (const char* current = std::getenv("XDG_CURRENT_DESKTOP")) {
        for (const std::string& name : SplitList(current, ':')) desktops.push_back(AsciiLower(name));
    }
    std::vector<std::string> folders{XdgConfigHome()};
    for (std::string& dir : XdgConfigDirs()) folders.push_back(std::move(dir));
    for (const std::string& dir : ApplicationFolders()) folders.push_back(dir);
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        for (const std::string& desktop : desktops)
            files.push_back(folder + "/" + desktop + "-mimeapps.list");
        files.push_back(folder + "/mimeapps.list");
    }
    return files;
}

}  // namespace

std::string MimeTypeForExtension(std::string_view extension) {
    return TypeOfExtension(extension);
}

bool FindAssociatedProgram(std::string_view extension, AssociatedProgram* found) {
    if (!found) return false;
    std::string type = TypeOfExtension(extension);
    if (type.empty()) return false;

    // Every list is loaded once, in priority order. Unreadable ones are skipped.
    std::vector<KeyFile> lists;
    for (const std::string& path : MimeAppsLists()) {
        KeyFile list;
        if (list.Load(path)) lists.push_back(std::move(list));
    }
    // Defaults: the first usable one of the most important list that names one.
    for (const KeyFile& list : lists) {
        // The most important list naming a default is tried first. If none of its ids is usable,
        // later lists still get their turn.
        if (const std::string* ids = list.Find("Default Applications", type)) {
            for (const std::string& id : SplitList(*ids, ';')) {
                std::string path = FindDesktopFile(id);
                if (!path.empty() && UseDesktopFile(path, type, found)) return true;
            }
        }
    }
    // Removals are gathered from all lists before added associations are tried. So a removal
    // anywhere hides the id in every list's added associations and in the declared-type scan,
    // though not among the defaults above.
    std::set<std::string> removed;
    for (const KeyFile& list : lists) {
        if (const std::string* ids = list.Find("Removed Associations", type)) {
            for (const std::string& id : SplitList(*ids, ';')) removed.insert(id);
        }
    }
    for (const KeyFile& list : lists) {
        if (const std::string* ids = list.Find("Added Associations", type)) {
            for (const std::string& id : SplitList(*ids, ';')) {
                if (removed.count(id)) continue;
                std::string path = FindDesktopFile(id);
                if (!path.empty() && UseDesktopFile(path, type, found)) return true;
            }
        }
    }
    // Applications that declare the type themselves.
    std::vector<std::pair<std::string, std::string>> files;
    std::set<std::string> ids;
    // ids is shared across all folders, so each id is examined only in the earliest folder that
    // has it.
    for (const std::string& folder : ApplicationFolders()) ListDesktopFiles(folder, "", 0, &files, &ids);
    for (const auto& [id, path] : files) {
        if (removed.count(id)) continue;
        KeyFile desktop;
        if (!desktop.Load(path)) continue;
        const std::string* types = desktop.Find("Desktop Entry", "MimeType");
        if (!types) continue;
        std::vector<std::string> declared = SplitList(*types, ';');
        // Declared types must equal the resolved type exactly, case included.
        if (std::find(declared.begin(), declared.end(), type) == declared.end()) continue;
        if (UseDesktopFile(path, type, found)) return true;
    }
    return false;
}

}  // namespace plat
