/*
 * Builds the resource search path at start-up. It opens the data archive beside the program and
 * appends folder and archive sources in a fixed order. It then reads the options file and inserts
 * the folders that file may set, all at one remembered slot. Each insert at that slot pushes the
 * earlier ones back, so "[models]", inserted last, ends up right after "[work]". The folder
 * settings are rewritten in place to absolute paths. ClearResourceFolders deletes both the sources
 * and the archive.
 */
#include "editor/document/resources/startup_resources.h"

#include <memory>
#include <string>

#include "editor/document/resources/options_file.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_messages.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "library/lod.h"
#include "platform/os/path_syntax.h"

namespace {

constexpr char kDataArchiveName[] = "ZIVS.DAT";
constexpr char kOptionsFileName[] = "options.scr";

// A relative folder of the settings lies below the program folder.
void MakeAbsolute(char* folder) {
    // The folder buffer is both input and output of the join, which is bounded by
    // kSettingsPathSize.
    if (!plat::IsAbsolutePath(folder)) JoinPathInPlace(GetProgramFolder(), folder, folder, kSettingsPathSize);
}

std::unique_ptr<CFolderSource> Folder(const char* label, int kind, bool recurse, char* folder) {
    return std::make_unique<CConfigFolderSource>(label, kind, recurse, folder);
}

}  // namespace

bool InitResourceFolders() {
    InstallResourceFileServices();
    // Clearing first lets this run again without keeping the old sources or the previous archive.
    ClearResourceFolders();
    CFolderPrefs& folders = theSettings.folders;
    bool ok = true;

    std::string archivePath;
    JoinPath(folders.programFolder, kDataArchiveName, archivePath);
    auto archive = std::make_unique<lod_t>(archivePath.c_str());
    // An archive with no entries counts as missing: it is deleted, the message is shown and the
    // result becomes false, but the remaining sources are still added.
    if (archive->NumEntries() != 0) {
        DataArchive() = archive.release();
    } else {
        archive.reset();
        ResourceMessageBox(kStrFileNotFound, kDataArchiveName);
        ok = false;
    }

    MakeAbsolute(folders.workFolder);
    AppendResourceSource(Folder("[work]", kSourceWork, false, folders.workFolder));
    if (!file_t::DirExist(folders.workFolder)) file_t::MakeDir(folders.workFolder);
    // The folders the options file may name go in behind "[work]".
    const int insertAt = ResourceSourceCount();

    MakeAbsolute(folders.templateFolder);
    AppendResourceSource(Folder("[template]", kSourceTemplate, false, folders.templateFolder));
    MakeAbsolute(folders.dataFolder);
    AppendResourceSource(Folder("[data]", kSourceData, false, folders.dataFolder));
    AppendResourceSource(std::make_unique<CLodSource>("[data2]", &DataArchive()));
    AppendResourceSource(std::make_unique<CMultiLodSource>("[kva]", &ProjectArchives()));
    MakeAbsolute(folders.binFolder);
    AppendResourceSource(Folder("[bin]", kSourceBin, false, folders.binFolder));
    AppendResourceSource(Folder("[root]", kSourceRoot, false, folders.programFolder));

    // The options file is read after the fixed sources exist and before the inserted ones, so the
    // folders it sets are the ones used below.
    ReadScrFile(kOptionsFileName);

    MakeAbsolute(folders.wadsFolder);
    InsertResourceSource(insertAt, Folder("[wads]", kSourceWads, false, folders.wadsFolder));
    MakeAbsolute(folders.prefabsFolder);
    InsertResourceSource(insertAt, Folder("[prefabs]", kSourcePrefabs, true, folders.prefabsFolder));
    searchpath::SetWorkFolder(folders.workFolder);
    InsertResourceSource(insertAt, Folder("[sounds]", kSourceSounds, true, folders.soundsFolder));
    InsertResourceSource(insertAt, Folder("[sprites]", kSourceSprites, true, folders.spritesFolder));
    InsertResourceSource(insertAt, Folder("[terrains]", kSourceTerrains, true, folders.terrainsFolder));
    InsertResourceSource(insertAt, Folder("[lvcs]", kSourceLvcs, true, folders.lvcsFolder));
    InsertResourceSource(insertAt, Folder("[models]", kSourceModels, true, folders.modelsFolder));
    return ok;
}

void ClearResourceFolders() {
    ClearResourceSources();
    delete DataArchive();
    DataArchive() = nullptr;
}
