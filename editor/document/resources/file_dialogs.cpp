/*
 * Runs the platform open and save dialogs for a numbered file kind, where each kind is a row
 * holding its filter, an optional folder buffer and a default extension. A public call picks the
 * row, fills a request, and Run adds the filter and the starting folder before passing it to
 * plat::RunFileDialog. Kinds that point at the same buffer in gFolders share one remembered
 * folder. InitialFolder seeds an empty buffer from the start folder on first use, and Remember
 * overwrites it with the folder of the first chosen file.
 */
#include "editor/document/resources/file_dialogs.h"

#include <cstring>

#include "editor/document/resources/resource_files.h"
#include "library/file_name.h"
#include "platform/ui/file_dialog.h"

namespace {

// Each remembered folder is a fixed buffer of this size including its terminating zero, so at most
// 259 characters of a folder are kept.
constexpr int kFolderSize = 260;

// One buffer per group, shared by row: kinds 1 and 9 use levels, and 4 and 5 use pictures, so
// choosing a file in one of them moves where the other opens.
struct RememberedFolders {
    char levels[kFolderSize] = {};
    char models[kFolderSize] = {};
    char pictures[kFolderSize] = {};
    char sounds[kFolderSize] = {};
    char wads[kFolderSize] = {};
};

RememberedFolders gFolders;

struct FileDialogKind {
    int kind;
    const char* filter;
    // Points into gFolders, or is null for a kind that starts in the given folder each time and
    // remembers nothing.
    char* remembered;
    // Given to a name typed without one in a save dialog.
    const char* defaultExtension = "";
};

const FileDialogKind kKinds[kFileDialogKindCount] = {
    {0, "All Files (*.*)|*.*||", nullptr},
    {1, "K5 Files (*.lvx)|*.lvx|Level Files (*.map *.qle *.$$m)|*.qle;*.$$m;*.map||", gFolders.levels},
    {2, "Script Files (*.skr)|*.skr||", nullptr},
    {3,
     "Model Files (*.mdl)|*.mdl|Map Entity Files (*.lvc)|*.lvc|Terrain Files (*.hmp)|*.hmp|Spites Files "
     "(*.bmp "
     "*.pcx *.tga)|*.bmp;*.pcx;*.tga||",
     gFolders.models},
    {4, "Picture Files (*.bmp *.pcx *.tga)|*.bmp;*.pcx;*.tga||", gFolders.pictures},
    {5, "Picture Files (*.bmp *.pcx *.tga *.raw)|*.bmp;*.pcx;*.tga;*.raw||", gFolders.pictures},
    {6, "Sound Files (*.wav *.ogg)|*.wav;*.ogg||", gFolders.sounds},
    {7, "Config. Files (*.col)|*.col||", nullptr},
    {8, "Config. Files (*.key)|*.key||", nullptr},
    {9, "Level Files (*.lvx)|*.lvx||", gFolders.levels},
    {10, "Map Files (*.$$m)|*.$$m||", nullptr},
    {11, "Wad Files (*.wad)|*.wad||", gFolders.wads},
    // A level saved as "name" is a level source all the same, and opens again.
    {12, "Level Files (*.lvx *.$$m)|*.lvx;*.$$m||", nullptr, "lvx"},
    {13, "*.exe *.com|*.exe;*.com||", nullptr},
};

// Rows are listed in kind order, so the kind is the index; an out-of-range kind such as -1 or 14
// uses row 0, All Files with no remembered folder.
const FileDialogKind& KindRow(int kind) {
    return kKinds[(kind < 0 || kind >= kFileDialogKindCount) ? 0 : kind];
}

// strncpy leaves no terminator when the text fills the buffer, so the last byte is zeroed
// explicitly; null text gives an empty folder.
void CopyFolder(char* buffer, const char* text) {
    std::strncpy(buffer, text ? text : "", kFolderSize - 1);
    buffer[kFolderSize - 1] = 0;
}

// A null or empty startFolder means the work folder. For a remembering kind, startFolder matters
// only while the buffer is still empty; after that the buffer is returned and startFolder is
// ignored.
std::string InitialFolder(const FileDialogKind& row, const char* startFolder) {
    const char* start = startFolder && *startFolder ? startFolder : searchpath::GetWorkFolder();
    if (!row.remembered) return start;
    if (!*row.remembered) CopyFolder(row.remembered, start);
    return row.remembered;
}

// After Cancel the list is empty and the folder stays as it was; otherwise only the folder part of
// the chosen path is stored.
void Remember(const FileDialogKind& row, const std::string& chosen) {
    if (!row.remembered || chosen.empty()) return;
    dname_t folder;
    folder.SetFromFile(chosen.c_str());
    CopyFolder(row.remembered, folder.GetPath());
}

std::vector<std::string> Run(const FileDialogKind& row, plat::FileDialogRequest& request,
                             const char* startFolder) {
    request.filter = row.filter;
    request.initialFolder = InitialFolder(row, startFolder);
    return plat::RunFileDialog(request);
}

}  // namespace

const char* FileDialogFilter(int kind) {
    return KindRow(kind).filter;
}

const char* RememberedDialogFolder(int kind) {
    return KindRow(kind).remembered;
}

void ResetRememberedDialogFolders() {
    gFolders = RememberedFolders();
}

// With paths, every chosen file is appended and the vector is not cleared first, but only the
// first file is returned and decides the remembered folder.
std::string FileOpenDialog(int kind, const char* startFolder, std::vector<std::string>* paths) {
    const FileDialogKind& row = KindRow(kind);
    plat::FileDialogRequest request;
    request.flags =
        plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_FILEMUSTEXIST | plat::OFN_NOCHANGEDIR;
    if (paths) request.flags |= plat::OFN_ALLOWMULTISELECT;
    const std::vector<std::string> chosen = Run(row, request, startFolder);
    if (chosen.empty()) return {};
    if (paths) paths->insert(paths->end(), chosen.begin(), chosen.end());
    Remember(row, chosen.front());
    return chosen.front();
}

std::string FileSaveDialog(int kind, const char* defaultName, const char* startFolder) {
    const FileDialogKind& row = KindRow(kind);
    plat::FileDialogRequest request;
    request.save = true;
    request.flags = plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_NOCHANGEDIR;
    request.defaultExtension = row.defaultExtension;
    if (defaultName && *defaultName)
        request.fileName = std::string(fname_t(defaultName).GetFileName()).substr(0, 259);
    const std::vector<std::string> chosen = Run(row, request, startFolder);
    if (chosen.empty()) return {};
    Remember(row, chosen.front());
    return chosen.front();
}
