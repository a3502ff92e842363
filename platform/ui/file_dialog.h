#pragma once
// The common open and save file dialogs. Filters come in the common-dialog
// format "Description|*.a;*.b|Other|*.c||"; paths are file-system bytes.
// Tests answer the dialogs with ScopedFileDialogAnswerer; on the offscreen
// platform without an answerer a dialog is cancelled at once (nobody could
// choose a file). Qt-free.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Options of the common dialogs (the bits the programs pass).
enum : unsigned {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
};

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;  // "*.lvx", "*.$$m", ...
};

// Splits a common-dialog filter into its pairs; a description without
// patterns ends the list, as does the empty pair "||". Patterns are
// separated by ';' (blanks around them dropped).
std::vector<FileFilter> ParseFileFilter(std::string_view filter);
// The name filter Qt shows for one pair: the description, with a
// parenthesised pattern list at its end replaced by the real patterns, then
// " (" the patterns separated by blanks ")".
std::string QtNameFilter(const FileFilter& filter);
// All pairs of a filter as Qt name filters, in order.
std::vector<std::string> QtNameFilters(std::string_view filter);

struct FileDialogRequest {
    bool save = false;
    std::string title;             // empty: the dialog's own ("Open", "Save As")
    std::string filter;            // common-dialog format; empty: all files
    int filterIndex = 1;           // 1-based pair shown first
    std::string initialFolder;     // empty: the current folder
    std::string fileName;          // initial file name, without folder
    std::string defaultExtension;  // added to a typed name without one (save), without the dot
    unsigned flags = 0;            // OFN_*

    bool multiSelect() const { return !save && (flags & OFN_ALLOWMULTISELECT) != 0; }
};

// The path with ".extension" added when its file name has no extension (a
// dot); as it is when the extension is empty.
std::string WithDefaultExtension(std::string path, std::string_view extension);

// Shows the dialog; returns the chosen full paths (one unless multiSelect),
// or nothing after Cancel.
std::vector<std::string> RunFileDialog(const FileDialogRequest& request);

// The answerer gets the request and returns what the user would have
// chosen (nothing: Cancel). For a single-choice dialog only the first path
// counts.
using FileDialogAnswerer = std::function<std::vector<std::string>(const FileDialogRequest&)>;

class ScopedFileDialogAnswerer {
public:
    explicit ScopedFileDialogAnswerer(FileDialogAnswerer answerer);
    ~ScopedFileDialogAnswerer();
    ScopedFileDialogAnswerer(const ScopedFileDialogAnswerer&) = delete;
    ScopedFileDialogAnswerer& operator=(const ScopedFileDialogAnswerer&) = delete;

private:
    FileDialogAnswerer previous_;
};

}  // namespace plat
