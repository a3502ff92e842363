/*
 * Keeps the editor's folder settings and the disk-side file helpers of the resource path, and
 * hands some of them to the level model. The folder getters read theSettings.folders directly.
 * SetWorkFolder writes the work folder there and re-derives the five resource folders from it and
 * the program folder. FileExists and ChangeDirectory resolve names through the platform layer, so
 * a name's case need not match the disk. CopyResourceFile combines FileExists, file_t and
 * CopyFileToPath to place a copy in the work folder, and InstallResourceFileServices is where the
 * level model's file service pointers are set.
 */
#include "editor/document/resources/resource_files.h"

#include <cstring>
#include <memory>
#include <vector>

#include "editor/document/files/replace_file.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/settings/settings_store.h"
#include "level/services/edit_services.h"
#include "level/services/level_file_services.h"
#include "library/file_name.h"
#include "platform/os/case_lookup.h"
#include "platform/os/dir_search.h"
#include "platform/os/path_syntax.h"

namespace {

// Files are copied in blocks of this size: a 150000-byte file goes as blocks of 65536, 65536 and
// 18928 bytes.
constexpr long kCopyBlock = 65536;

// An unset derived folder follows the work folder; a set one that is
// relative lies below the program folder.
void DeriveResourceFolder(char* folder, int32_t* valid) {
    CFolderPrefs& folders = theSettings.folders;
    // An empty folder, or one whose valid flag is 0, takes a copy of the work folder and has its
    // flag cleared, so every later call copies the work folder again.
    if (!*folder || !*valid) {
        CopySettingsText(folder, kSettingsPathSize, folders.workFolder);
        *valid = 0;
    } else if (!plat::IsAbsolutePath(folder)) {
        // The relative name is replaced by its absolute form, so a second call finds it absolute
        // and leaves it as it is.
        JoinPathInPlace(folders.programFolder, folder, folder, kSettingsPathSize);
    }
}

const char* WadFolder() {
    return theSettings.folders.wadsFolder;
}

// The two wrappers fit the service signatures: the level model takes an int from ChangeDirectory,
// and CopyResourceFile's result is dropped.
int ChangeDirectoryService(const char* path) {
    return searchpath::ChangeDirectory(path) ? 1 : 0;
}

void CopyResourceFileService(const char* path) {
    searchpath::CopyResourceFile(path);
}

}  // namespace

const char* GetProgramFolder() {
    return theSettings.folders.programFolder;
}

const char* GetToolFolder() {
    return theSettings.folders.binFolder;
}

bool FileExists(const char* path, std::string* fullName, int* inArchive, FILETIME* time) {
    if (!path || !*path) return false;
    const std::string_view given(path);
    std::string real;
    const plat::DirEntry* file = nullptr;
    const std::vector<plat::DirEntry> found = plat::FindEntries(given);
    // The first match that is not a folder decides; with a wildcard, that is the first file in the
    // order FindEntries returns.
    for (const plat::DirEntry& entry : found) {
        if (!entry.is_directory) {
            file = &entry;
            break;
        }
    }
    if (!file) return false;
    if (fullName) {
        if (plat::HasWildcards(plat::LastComponent(given))) {
            const std::string_view parent = plat::ParentPart(given);
            const std::string folder = parent.empty() ? std::string() : plat::ResolvePath(parent);
            JoinPath(folder.c_str(), file->name.c_str(), real);
        } else {
            // Without wildcards the whole path is resolved, which yields its spelling on disk.
            real = plat::ResolvePath(given);
        }
        *fullName = file_t::AbsPath(real.c_str());
    }
    // A file found on disk is not in an archive, so the flag is set to 0 here.
    if (inArchive) *inArchive = 0;
    if (time) *time = file->write_time;
    return true;
}

bool CopyFileToPath(file_t* source, const char* destination) {
    if (!source || !destination || !*destination) return false;
    // Rewinding first means a source that was already read from is still copied whole.
    source->Seek(0, SEEK_SET);
    const std::string path = plat::ResolvePath(destination);
    FileReplacement replacement(path);
    std::FILE* out = replacement.Open();
    if (!out) return false;
    std::vector<unsigned char> buffer(kCopyBlock);
    // A source of length 0 skips the loop and gives an empty file once committed.
    for (long left = source->GetLen(); left > 0;) {
        const long n = left < kCopyBlock ? left : kCopyBlock;
        // An early return leaves the replacement uncommitted, so the destination keeps its old
        // content.
        if (source->Read(buffer.data(), 1, n) != n) return false;
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n))
            return false;
        left -= n;
    }
    if (!replacement.Commit()) return false;
    // The time comes from the source's datum. When that is all zero, a file outside an LOD archive
    // takes its last-write time from disk. When neither gives one, the new file keeps the time it
    // was written.
    FILETIME time = *source->GetDatum();
    const bool hasTime = time.dwLowDateTime || time.dwHighDateTime ||
                         (!source->IsLodEntry() && file_t::get_file_time(source->GetName(), &time));
    if (hasTime) file_t::set_file_time(path.c_str(), &time);
    return true;
}

namespace searchpath {

bool CopyResourceFile(const char* path) {
    if (!path || !*path) return false;
    // The folder of the work resource source is preferred; without such a source the settings'
    // work folder serves.
    const char* work = GetResourceFolder(kSourceWork);
    if (!work) work = GetWorkFolder();
    std::string target;
    JoinPath(work, fname_t(path).GetFileName(), target);
    // An existing file of that name counts as success and is never overwritten, whatever its
    // content.
    if (FileExists(target.c_str())) return true;
    file_t source;
    if (!source.OpenRead(path)) return false;
    const bool copied = CopyFileToPath(&source, target.c_str());
    source.Close();
    return copied;
}

const char* GetWorkFolder() {
    return theSettings.folders.workFolder;
}

void SetWorkFolder(const char* path) {
    CFolderPrefs& folders = theSettings.folders;
    // The copy is skipped when the caller passes the settings buffer itself, since that would copy
    // onto itself; null sets an empty work folder.
    if (path != folders.workFolder) CopySettingsText(folders.workFolder, path ? path : "");
    folders.ClearDerived(false);
    DeriveResourceFolder(folders.modelsFolder, &folders.modelsValid);
    DeriveResourceFolder(folders.terrainsFolder, &folders.terrainsValid);
    DeriveResourceFolder(folders.spritesFolder, &folders.spritesValid);
    DeriveResourceFolder(folders.lvcsFolder, &folders.lvcsValid);
    DeriveResourceFolder(folders.soundsFolder, &folders.soundsValid);
}

bool ChangeDirectory(const char* path) {
    if (!path || !*path) return false;
    const std::string real = plat::ResolvePath(path);
    // Comparing absolute forms means a change to the folder that is already current is skipped,
    // and that case returns true.
    if (file_t::AbsPath(real.c_str()) == plat::CurrentDirectory()) return true;
    return plat::SetCurrentDirectory(real);
}

}  // namespace searchpath

void InstallResourceFileServices() {
    LevelFileServices.GetWorkFolder = &searchpath::GetWorkFolder;
    LevelFileServices.SetWorkFolder = &searchpath::SetWorkFolder;
    LevelFileServices.ChangeDirectory = &ChangeDirectoryService;
    LevelFileServices.GetWadFolder = &WadFolder;
    LevelFileServices.OpenResourceFile = &searchpath::OpenResourceFile;
    EditServices.CopyResourceFile = &CopyResourceFileService;
}
