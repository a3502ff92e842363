// The level's file on disk: what the document last read or wrote there, the
// questions before a save replaces something else, and the reload of a file
// changed outside the editor.

#include <algorithm>
#include <cstdio>

#include "editor/document/app_hooks.h"
#include "editor/document/files/file_failure_text.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/files/companion_files.h"
#include "level/files/save_level.h"
#include "level/files/side_file_writer.h"
#include "level/objects/group_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "library/file.h"
#include "library/file_name.h"
#include "platform/os/case_lookup.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/message_box.h"

namespace {

// Values of CEditorPrefs::reloadMode; 0 (Disable) offers no reload.
constexpr int kReloadPrompt = 1;
constexpr int kReloadAuto = 2;

// The file a save to the path writes: the exact name, or the file a link
// there points to.
std::string DiskPathOf(const char* path) {
    return path && *path ? plat::WriteTargetPath(file_t::AbsPath(path)) : std::string();
}

// The side file of the level file at the path, as DiskPathOf.
std::string SideFileOf(const char* levelFile) {
    if (!levelFile || !*levelFile) return {};
    return DiskPathOf(SideFilePath(levelFile).c_str());
}

// A question whose default answer (Enter, or nobody there) is No.
bool AnsweredYes(int stringId, const std::string& path) {
    const std::string text = FormatMessageText(FindStringText(stringId), path.c_str());
    return plat::ShowMessageBox(nullptr, plat::FromNameText(text),
                                plat::FromAnsi(LoadResString(kStrAppTitle)),
                                plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2) == plat::IDYES;
}

}  // namespace

void CZIVDoc::NoteLoadError() {
    if (loadingLevel_) loadedWithErrors_ = true;
}

plat::FileStamp CZIVDoc::LevelFileStamp(const char* path) {
    return plat::GetFileStamp(DiskPathOf(path));
}

void CZIVDoc::RememberLevelFile(const char* path, const plat::FileStamp* stamp) {
    diskPath_ = DiskPathOf(path);
    diskStamp_ = stamp ? *stamp : plat::GetFileStamp(diskPath_);
    keptStamp_ = plat::FileStamp();
}

bool CZIVDoc::IsLevelFile(const char* path) const {
    return !diskPath_.empty() && DiskPathOf(path) == diskPath_;
}

bool CZIVDoc::ChangedOnDisk() const {
    if (diskPath_.empty()) return false;
    const plat::FileStamp now = plat::GetFileStamp(diskPath_);
    return now.exists && now != diskStamp_;
}

bool CZIVDoc::TreeIsLevelOnDisk() const {
    return !IsModified() && !loadedWithErrors_ && !ChangedOnDisk();
}

plat::FileStamp CZIVDoc::SideFileStamp(const char* levelFile) {
    return plat::GetFileStamp(SideFileOf(levelFile));
}

void CZIVDoc::RememberSideFile(const char* levelFile, const plat::FileStamp* stamp) {
    sideDiskPath_ = SideFileOf(levelFile);
    sideStamp_ = stamp ? *stamp : plat::GetFileStamp(sideDiskPath_);
}

void CZIVDoc::RememberSideFileWork() {
    sideWorkOfLevel_ = SideFileWork(SideFileObjects::FromLevel);
    sideWorkAsOnDisk_ = SideFileWork(SideFileObjects::AsOnDisk);
}

bool CZIVDoc::HasUnsavedSideFileWork(SideFileObjects objects) const {
    return SideFileWork(objects) !=
           (objects == SideFileObjects::FromLevel ? sideWorkOfLevel_ : sideWorkAsOnDisk_);
}

bool CZIVDoc::MayWriteSideFileAtClose(SideFileObjects objects) {
    const std::string side = levelPath ? SideFileOf(levelPath->GetFullPath()) : std::string();
    const plat::FileStamp now = plat::GetFileStamp(side);
    // None there, or the one this document read or wrote: nothing of
    // anyone else's is replaced.
    if (!now.exists || (side == sideDiskPath_ && now == sideStamp_)) return true;
    return HasUnsavedSideFileWork(objects) && AnsweredYes(kStrSaveOverChangedFile, side);
}

bool CZIVDoc::MayWriteSideFileOnSave(const char* path) {
    // Saved elsewhere (Save As): that file was never this document's to keep.
    const std::string side = SideFileOf(path);
    if (side.empty() || side != sideDiskPath_) return true;
    const plat::FileStamp now = plat::GetFileStamp(side);
    if (!now.exists || now == sideStamp_) return true;
    return HasUnsavedSideFileWork(SideFileObjects::FromLevel) && AnsweredYes(kStrSaveOverChangedFile, side);
}

bool CZIVDoc::ConfirmSaveOver(const char* path, int& backup) {
    backup = kSaveBackup;
    // Another file, or the level's own that is gone: nothing of it is lost.
    if (!IsLevelFile(path) || !plat::GetFileStamp(diskPath_).exists) return true;
    const std::string& target = diskPath_;
    const bool changed = ChangedOnDisk();
    if (fileNotReadWhole_ && !AgreesToSaveOverLoss(target)) return false;
    if (changed && !AnsweredYes(kStrSaveOverChangedFile, target)) return false;
    // The backup keeps the last file read without errors or written here;
    // over a file not read whole at every save, so that the file as it was
    // read stays on disk once it is the backup.
    if (fileNotReadWhole_ || changed) backup = kSaveBackupKeepOlder;
    return true;
}

bool CZIVDoc::AgreesToSaveOverLoss(const std::string& target) const {
    const std::string backup = plat::WriteTargetPath(BackupFilePath(target.c_str()));
    const int backupLineId = plat::GetFileStamp(backup).exists ? kStrBackupStays : kStrBackupMade;
    const std::string backupLine = FormatMessageText(FindStringText(backupLineId), backup.c_str());
    CGroupObj* root = gLevelState.root;
    const int objects = root ? root->CountKind(0, 0) : 0;
    const char* format = FindStringText(kStrSaveOverLoadErrors);
    const int length =
        std::snprintf(nullptr, 0, format, target.c_str(), fileObjectsAtOpen_, objects, backupLine.c_str());
    std::string text(size_t(std::max(length, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, target.c_str(), fileObjectsAtOpen_, objects,
                  backupLine.c_str());
    text.resize(size_t(std::max(length, 0)));
    return plat::ShowMessageBox(nullptr, plat::FromNameText(text),
                                plat::FromAnsi(LoadResString(kStrAppTitle)),
                                plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2) == plat::IDYES;
}

void CZIVDoc::ReportSaveFailure(int stringId, const char* path, const FileFailure& failure) {
    std::string text = FormatMessageText(FindStringText(stringId), path ? path : "");
    const std::string detail = FileFailureText(failure);
    if (!detail.empty()) text += "\n" + detail;
    MessageBoxText(text.c_str());
}

bool CZIVDoc::OfferReload() {
    const int mode = gSettings.editor.reloadMode;
    if ((mode != kReloadPrompt && mode != kReloadAuto) || reloadRequested_ || diskPath_.empty()) return false;
    const plat::FileStamp now = plat::GetFileStamp(diskPath_);
    if (!now.exists || now == diskStamp_ || now == keptStamp_) return false;
    // Saved views, materials and object flags not yet in the side file are
    // lost by a reload as much as changes of the level are.
    const bool modified = IsModified() != 0 || HasUnsavedSideFileWork(SideFileObjects::FromLevel);
    if (!(mode == kReloadAuto && !modified) &&
        !AnsweredYes(modified ? kStrReloadLosingChanges : kStrReloadChangedFile, diskPath_)) {
        keptStamp_ = now;
        return false;
    }
    reloadRequested_ = RequestDocumentReload();
    return reloadRequested_;
}
