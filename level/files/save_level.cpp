/*
 * Sends the document's save to one of two writers by the path's extension. The export goes to
 * WriteBuildExport. A level source goes to WriteLevelSource, with a LevelSourceSave built from the
 * backup mode. Any other extension fails with kRefusedForm before a file is touched. Only a level
 * source save that succeeds then sets the document's level path and moves the work folder and the
 * current folder to the path's folder.
 */
#include "level/files/save_level.h"

#include <unistd.h>

#include <string>

#include "level/files/companion_files.h"
#include "level/files/compiler_export.h"
#include "level/files/level_text_format.h"
#include "level/files/lvx_writer.h"
#include "level/services/level_document.h"
#include "level/services/level_file_services.h"
#include "library/file.h"
#include "library/file_name.h"
#include "platform/os/path_syntax.h"

namespace {

enum class SaveForm { kRefused, kLevelSource, kExport };

SaveForm FormOfPath(const fname_t& path) {
    const char* ext = path.GetExt();
    // Matching ignores case, so both "maps/a" (no extension) and "maps/a.LVX" take the level
    // source path.
    if (!ext || !*ext || LevelNamesEqual(ext, "lvx")) return SaveForm::kLevelSource;
    if (LevelNamesEqual(ext, "$$M")) return SaveForm::kExport;
    return SaveForm::kRefused;
}

// The folder the path names its file in; the current folder for a bare name.
std::string FolderOfPath(const fname_t& path) {
    const char* full = path.GetFullPath();
    // GetDirLen gives the length of the folder part, so the folder is that prefix of the full
    // path.
    if (path.GetDirLen() > 0) return std::string(full, size_t(path.GetDirLen()));
    // A bare name right after a leading separator lies in the root folder.
    if (full[0] == '/' || full[0] == '\\') return "/";
    char current[4096];
    // When getcwd fails (for example, a folder name longer than the 4096-byte buffer), "." stands
    // for the current folder.
    return ::getcwd(current, sizeof current) ? current : ".";
}

}  // namespace

bool SaveLevel(const char* path, int backup, FileFailure* failure, FileFailure* sideFileFailure,
               bool writeSideFile) {
    FileFailure ignored;
    // The reason always points somewhere, so the failure steps below can write into it without
    // testing for null.
    FileFailure& reason = failure ? *failure : ignored;
    reason = FileFailure{};
    if (sideFileFailure) *sideFileFailure = FileFailure{};
    if (!theDocument || !path || !*path) {
        reason.step = FileStep::kNotReady;
        return false;
    }
    // A name given to write is exact: a level whose name differs only in case
    // is another level and stays as it is.
    const std::string real = plat::ToNativePath(path);
    const fname_t target(real.c_str());
    switch (FormOfPath(target)) {
        case SaveForm::kRefused:
            reason = FileFailure{FileStep::kRefusedForm, real, 0};
            return false;
        case SaveForm::kExport:
            return WriteBuildExport(real.c_str(), &reason);
        case SaveForm::kLevelSource:
            break;
    }
    const std::string backupPath = BackupFilePath(real.c_str());
    LevelSourceSave save;
    // kSaveNoBackup gives no backup path. kSaveBackupKeepOlder keeps the path but sets
    // replaceBackup to false, so an existing backup stays. keepUnchanged is always on here, so a
    // file that already holds this level stays as it is.
    save.backupPath = backup != kSaveNoBackup ? backupPath.c_str() : nullptr;
    save.replaceBackup = backup != kSaveBackupKeepOlder;
    save.keepUnchanged = true;
    save.writeSideFile = writeSideFile;
    // The side-file failure is passed on only after a successful save; on failure it keeps the
    // empty value set at the top.
    if (!WriteLevelSource(real.c_str(), save)) {
        reason = save.failure;
        return false;
    }
    if (sideFileFailure) *sideFileFailure = save.sideFileFailure;

    theDocument->SetLevelPath(real.c_str());
    SetWorkFolder(FolderOfPath(target).c_str());
    ChangeDirectory(GetWorkFolder());
    return true;
}
