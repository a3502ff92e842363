#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The program's profile: named values in sections (recent files, window and bar states), kept in
// an INI file in the user's configuration folder. Sections and entry names are compared without
// regard to ASCII case; values keep their bytes. Lines end in CR-LF on disk; reading takes LF too.
// Binary values are stored as hexadecimal text, integers as decimal text.
//
// Values are held in memory: Load reads the file, the Write/Delete calls change the memory copy,
// Save writes it back. Save never destroys the previous good file: the new text goes to a scratch
// file beside it, which replaces the old file only once it is complete.
class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    // The profile file of an application: UserConfigFolder(key) + "/" + appName + ".ini".
    static std::string PathFor(std::string_view key, std::string_view appName);

    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    // Replaces the memory copy with the file's contents. A missing or unreadable file gives an
    // empty profile and false.
    bool Load();
    // Writes the memory copy to the file, creating its folder when needed. False (the old file left
    // as it was) when anything fails.
    bool Save() const;

    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view fallback = {}) const;
    // The entry as a decimal integer (optional sign); the fallback when it is missing or not a
    // number in the range of int.
    int GetInt(std::string_view section, std::string_view entry, int fallback) const;
    // The bytes of a binary entry; false (and *data emptied) when it is missing or not an even
    // number of hexadecimal digits.
    bool GetBinary(std::string_view section, std::string_view entry, std::vector<uint8_t>* data) const;
    bool HasEntry(std::string_view section, std::string_view entry) const;

    // The Write calls return false and change nothing for names or values the file could not carry:
    // an empty section or entry name, a section name holding ']', an entry name holding '=' or
    // starting with '[' or ';', and any name or string value holding a line break or NUL.
    bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view entry, int value);
    bool WriteBinary(std::string_view section, std::string_view entry, const void* data, size_t size);
    // False when there was nothing to delete.
    bool DeleteEntry(std::string_view section, std::string_view entry);
    bool DeleteSection(std::string_view section);

    // Names as stored, in file order.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Entries(std::string_view section) const;

    // The text Save writes.
    std::string Text() const;
    // Replaces the memory copy with the contents of a profile text.
    void Parse(std::string_view text);

private:
    // One line of a section: an entry, or a comment kept as it was written.
    struct Line {
        std::string name;  // empty for a comment line
        std::string value;
    };
    struct Section {
        std::string name;  // empty for the lines before the first section header
        std::vector<Line> lines;
    };

    const Section* FindSection(std::string_view name) const;
    const Line* FindLine(std::string_view section, std::string_view entry) const;

    std::string path_;
    std::vector<Section> sections_;
};

}  // namespace plat
