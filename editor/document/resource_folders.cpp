/*
 * Holds the data archive opened at start-up, reads and writes the work folder kept in the
 * settings, and runs the open and save dialogs with a filter for each file kind. Some kinds belong
 * to a folder group; the folder of the last file chosen in that group is kept in memory and
 * offered as the next dialog's start. InstallResourceFolderServices gives four of these functions
 * to the level model. Its resource opener tries the disk first and then the archive, which can
 * serve files only after InitResourceFolders has succeeded.
 */
#include "editor/document/resource_folders.h"

#include <unistd.h>

#include <memory>

#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_messages.h"
#include "level/services/editor_services.h"
#include "level/services/level_file_services.h"
#include "library/file.h"
#include "library/file_name.h"
#include "library/lod.h"
#include "platform/os/path_syntax.h"
#include "platform/ui/file_dialog.h"

namespace {

constexpr const char kDataArchiveName[] = "ZIVS.DAT";

// Null until InitResourceFolders succeeds, and again after ClearResourceFolders or a failed open.
std::unique_ptr<lod_t> gDataArchive;

// Folders remembered per group of file kinds; they live in memory only.
enum FolderGroup { kNoGroup = -1, kLevels, kModels, kPictures, kSounds, kWads, kGroupCount };
// Indexed by FolderGroup. An empty entry is filled with the start folder the first time its group
// is used.
std::string gRememberedFolders[kGroupCount];

struct FileKind {
    const char* filter;
    FolderGroup group;
};

// Indexed by the dialog kind number. Each filter is made of description and pattern pairs
// separated by '|' and ends with "||".
constexpr FileKind kFileKinds[] = {
    {"All Files (*.*)|*.*||", kNoGroup},
    {"K5 Files (*.lvx)|*.lvx|Level Files (*.map *.qle *.$$m)|*.qle;*.$$m;*.map||", kLevels},
    {"Script Files (*.skr)|*.skr||", kNoGroup},
    {"Model Files (*.mdl)|*.mdl|Map Entity Files (*.lvc)|*.lvc|Terrain Files (*.hmp)|*.hmp|Spites Files "
     "(*.bmp *.pcx *.tga)|*.bmp;*.pcx;*.tga||",
     kModels},
    {"Picture Files (*.bmp *.pcx *.tga)|*.bmp;*.pcx;*.tga||", kPictures},
    {"Picture Files (*.bmp *.pcx *.tga *.raw)|*.bmp;*.pcx;*.tga;*.raw||", kPictures},
    {"Sound Files (*.wav *.ogg)|*.wav;*.ogg||", kSounds},
    {"Config. Files (*.col)|*.col||", kNoGroup},
    {"Config. Files (*.key)|*.key||", kNoGroup},
    {"Level Files (*.lvx)|*.lvx||", kLevels},
    {"Map Files (*.$$m)|*.$$m||", kNoGroup},
    {"Wad Files (*.wad)|*.wad||", kWads},
    {"Level Files (*.lvx *.$$m)|*.lvx;*.$$m||", kNoGroup},
    {"*.exe *.com|*.exe;*.com||", kNoGroup},
};
constexpr int kFileKindCount = int(std::size(kFileKinds));

// A kind out of range, such as -1 or 14, falls back to kind 0, the all-files filter.
int ValidKind(int kind) {
    return kind >= 0 && kind < kFileKindCount ? kind : 0;
}

// The initial folder, filling an empty remembered folder on the way.
std::string InitialFolder(int kind, const char* startFolder) {
    // A null or empty start folder means the work folder.
    const std::string start = startFolder && *startFolder ? startFolder : GetWorkFolderPath();
    const FolderGroup group = kFileKinds[kind].group;
    if (group == kNoGroup) return start;
    // Once a group holds a folder, later start folders are ignored for it. Kinds 4 and 5 share the
    // pictures group, so a folder chosen under one is where the other opens.
    if (gRememberedFolders[group].empty()) gRememberedFolders[group] = start;
    return gRememberedFolders[group];
}

void Remember(int kind, const std::string& path) {
    const FolderGroup group = kFileKinds[kind].group;
    if (group == kNoGroup || path.empty()) return;
    fname_t name(path.c_str());
    // Keeps the part of the path that fname_t counts as its folder, so only the folder is
    // remembered and the file name is not.
    gRememberedFolders[group].assign(path, 0, size_t(name.GetDirLen()));
}

// The level model's services.
const char* WorkFolderService() {
    return GetWorkFolderPath();
}

void SetWorkFolderService(const char* folder) {
    SetWorkFolderPath(folder);
}

int ChangeDirectoryService(const char* folder) {
    return ChangeDirectoryTo(folder) ? 1 : 0;
}

file_t* OpenResourceService(const char* name, int dataArchiveOnly, const int*) {
    // Unless the caller asks for the archive only, the file is first opened from disk. If that
    // fails, the unique_ptr frees the file_t and the archive is tried.
    if (!dataArchiveOnly) {
        auto file = std::make_unique<file_t>();
        if (file->OpenRead(name)) return file.release();
    }
    return gDataArchive ? gDataArchive->OpenRead(name) : nullptr;
}

}  // namespace

bool InitResourceFolders() {
    bool result = true;
    gDataArchive = std::make_unique<lod_t>(kDataArchiveName);
    // An archive with no entries counts as missing: it is released, the message is shown and false
    // is returned. The work folder below is still made absolute.
    if (gDataArchive->NumEntries() == 0) {
        gDataArchive.reset();
        MessageBoxText(FormatMessageText(LoadResString(kStrFileNotFound), kDataArchiveName).c_str());
        result = false;
    }
    CFolderPrefs& folders = theSettings.folders;
    // A relative work folder is joined onto the program folder and written back into the settings.
    if (!plat::IsAbsolutePath(folders.workFolder)) {
        std::string absolute;
        JoinPath(folders.programFolder, folders.workFolder, absolute);
        CopySettingsText(folders.workFolder, absolute.c_str());
    }
    return result;
}

void ClearResourceFolders() {
    gDataArchive.reset();
}

lod_t* GetDataArchive() {
    return gDataArchive.get();
}

const char* GetProgramFolder() {
    return theSettings.folders.programFolder;
}

const char* GetWorkFolderPath() {
    return theSettings.folders.workFolder;
}

void SetWorkFolderPath(const char* folder) {
    // Passing the settings field itself is skipped, so the copy never reads from the buffer it
    // writes into.
    if (folder && folder != theSettings.folders.workFolder)
        CopySettingsText(theSettings.folders.workFolder, folder);
}

bool ChangeDirectoryTo(const char* folder) {
    // A null or empty folder fails without changing the current folder.
    if (!folder || !*folder) return false;
    return ::chdir(folder) == 0;
}

bool FileExists(const char* path, std::string* fullName) {
    fileinfo_t info;
    // fullName is written only when the file exists.
    if (!path || !*path || !file_t::FileExist(path, &info)) return false;
    if (fullName) *fullName = info.path;
    return true;
}

void InstallResourceFolderServices() {
    LevelFileServices.GetWorkFolder = &WorkFolderService;
    LevelFileServices.SetWorkFolder = &SetWorkFolderService;
    LevelFileServices.ChangeDirectory = &ChangeDirectoryService;
    LevelFileServices.OpenResourceFile = &OpenResourceService;
}

const char* FileDialogFilter(int kind) {
    return kFileKinds[ValidKind(kind)].filter;
}

std::string FileOpenDialog(int kind, const char* startFolder, std::vector<std::string>* paths) {
    kind = ValidKind(kind);
    plat::FileDialogRequest request;
    request.filter = kFileKinds[kind].filter;
    request.initialFolder = InitialFolder(kind, startFolder);
    // OFN_NOCHANGEDIR keeps the dialog from changing the process's current folder. Choosing
    // several files is allowed only when paths is given.
    request.flags = plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_FILEMUSTEXIST |
                    plat::OFN_NOCHANGEDIR | (paths ? plat::OFN_ALLOWMULTISELECT : 0u);
    const std::vector<std::string> chosen = plat::RunFileDialog(request);
    if (chosen.empty()) return {};
    std::string result = chosen.front();
    if (paths) {
        // The chosen paths are added after any already in the vector, and the path returned and
        // remembered is the vector's first element.
        paths->insert(paths->end(), chosen.begin(), chosen.end());
        result = paths->front();
    }
    Remember(kind, result);
    return result;
}

std::string FileSaveDialog(int kind, const char* defaultName, const char* startFolder) {
    kind = ValidKind(kind);
    plat::FileDialogRequest request;
    request.save = true;
    request.filter = kFileKinds[kind].filter;
    request.initialFolder = InitialFolder(kind, startFolder);
    request.flags = plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_NOCHANGEDIR;
    // Only the file-name part of defaultName goes to the dialog; the folder comes from
    // InitialFolder.
    if (defaultName && *defaultName) request.fileName = fname_t(defaultName).GetFileName();
    const std::vector<std::string> chosen = plat::RunFileDialog(request);
    if (chosen.empty()) return {};
    Remember(kind, chosen.front());
    return chosen.front();
}

void ResetFileDialogFolders() {
    // Only memory is cleared. The next dialog of each group takes its start folder again and
    // remembers it.
    for (std::string& folder : gRememberedFolders) folder.clear();
}
