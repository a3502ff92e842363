#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// Text files in the format of the form run time's sequential statements.
// Write puts each item on its line as the statement wrote it (a number as
// NumberToText gives it, a text between double quotes) and ends the line
// with CR-LF; Input reads items one after another, an item ending at a comma
// or a line end. Texts are bytes in the ANSI code page (see ansi_text.h).

// Collects the lines of a file and then replaces the file in one step.
class SequentialWriter {
public:
    // One statement writing one number.
    void WriteNumber(double value);
    // One statement writing one text. The run time had no way to escape a
    // double quote inside it; the text is written as it is.
    void WriteString(std::string_view text);

    const std::string& bytes() const { return bytes_; }

    // Writes the collected lines to a temporary file in the same folder and
    // renames it over path, so the previous file stays whole until the new
    // one is complete. Returns false (and leaves the old file) on any error.
    bool Commit(const std::filesystem::path& path) const;

private:
    std::string bytes_;
};

// Reads the items of a file one after another. The whole file is read when
// it is opened and the file is closed again at once, so no error while
// reading items can leave it open.
class SequentialReader {
public:
    // False when the file cannot be opened or read.
    bool Open(const std::filesystem::path& path);
    // Reads from bytes already in memory.
    void OpenBytes(std::string bytes);

    // The next item as a number. False when there is no further item (input
    // past the end) or the item is not a number; an empty item reads as 0.
    bool ReadNumber(double* value);
    // The next item as a text: between double quotes as it stands there,
    // otherwise without blanks at its ends. False when there is no further item.
    bool ReadString(std::string* text);

private:
    // The next item, and whether it was quoted.
    bool NextItem(std::string* item, bool* quoted);

    std::string bytes_;
    size_t pos_ = 0;
};

}  // namespace plat
