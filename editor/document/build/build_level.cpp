#include "editor/document/build/build_level.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "editor/document/build/build_command_line.h"
#include "editor/document/build/build_tasks.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/level_palette.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/blocks/block_object.h"
#include "level/files/save_level.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "library/file_name.h"

namespace {

constexpr const char* kBuildWadExtension = ".$$w";
constexpr const char* kLevelPaletteExtension = ".raw";

struct BuildProblems {
    int untextured = 0;
    int missingTextures = 0;
};

int CountBuildProblems(CLevelObj* object, void* user) {
    auto* problems = static_cast<BuildProblems*>(user);
    if (object && IsObjFamily(object->type, OBJ_BLOCK)) {
        const auto* block = static_cast<const CBlockObj*>(object);
        if (!block->AllFacesTextured()) ++problems->untextured;
        if (!block->AllTexturesFound()) ++problems->missingTextures;
    }
    return 1;
}

// The replace switches as they were, put back however the build ends.
class ReplaceSwitches {
public:
    ReplaceSwitches()
        : untextured_(gLevelState.replaceUntexturedFaces), missing_(gLevelState.replaceMissingTextures) {
        gLevelState.replaceUntexturedFaces = 0;
        gLevelState.replaceMissingTextures = 0;
    }
    ~ReplaceSwitches() {
        gLevelState.replaceUntexturedFaces = untextured_;
        gLevelState.replaceMissingTextures = missing_;
    }
    ReplaceSwitches(const ReplaceSwitches&) = delete;
    ReplaceSwitches& operator=(const ReplaceSwitches&) = delete;

private:
    int untextured_;
    int missing_;
};

// "Yes" to the question of the string id.
bool AnsweredYes(int questionId, BuildQuestions questions) {
    if (questions == BuildQuestions::AnswerYes) {
        std::fprintf(stderr, "ZIV: %s Yes\n", FindStringText(questionId));
        return true;
    }
    return ButtonMessageBox(FindStringText(questionId), kStrYes, kStrCancel, 0) == kStrYes;
}

// Why the build did not start: in a box, or on standard error for a build
// nobody watches.
void TellWhy(int textId, BuildQuestions questions) {
    if (questions == BuildQuestions::AnswerYes)
        std::fprintf(stderr, "ZIV: %s\n", FindStringText(textId));
    else
        MessageBoxId(textId);
}

bool AnyBuildKind(const CBuildPrefs& prefs) {
    return prefs.buildLevelMap || prefs.buildEntityMap || prefs.buildTestMap || prefs.updateEntities ||
           prefs.updateTextures || prefs.updateLights;
}

// The compiler runs in the current folder and opens the palette by its name
// alone there. A palette kept elsewhere (a new level's comes from the data
// archive or the work folder it started in; Save As into another folder
// leaves its copy behind) is copied in under that name. A file of that name
// already there is the level's own or the user's and is never replaced; a
// palette that cannot be found or copied leaves the compiler to report it.
void CopyPaletteForCompiler(const CZIVDoc& doc) {
    const char* palette = doc.GetPaletteFileName();
    if (!palette || !*palette) return;
    const fname_t name(palette);
    const char* bare = name.GetFileName();
    if (!bare || !*bare) return;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::current_path(ec) / bare, ec)) return;
    std::unique_ptr<file_t> source(searchpath::OpenResourceFile(palette));
    if (!source && std::strcmp(bare, palette) != 0) source.reset(searchpath::OpenResourceFile(bare));
    if (source) CopyFileToPath(source.get(), bare);
}

bool Written(bool ok, const std::string& file) {
    if (!ok) MessageBoxId(kStrCantWrite, file.c_str());
    return ok;
}

}  // namespace

int BuildLevel(BuildQuestions questions) {
    CZIVDoc* doc = ZivDocument();
    if (!doc) return 0;
    // The build files are named after the level's file: a level never saved
    // has none, and a build that silently does nothing looks like a hang.
    if (!doc->GetLevelPath() || !doc->GetLevelPath()->GetFullPath()) {
        TellWhy(kStrBuildNeedsSavedLevel, questions);
        return 0;
    }
    if (!AnyBuildKind(theSettings.build)) return 0;
    fname_t path(*doc->GetLevelPath());
    const std::string name = path.GetBaseName() ? path.GetBaseName() : "";
    if (name.empty()) return 0;
    if (CompilerTaskPending()) {
        MessageBoxId(kStrBuildStillRunning);
        return 0;
    }

    ReplaceSwitches switches;
    BuildProblems problems;
    if (gLevelState.root) gLevelState.root->ForEach(&CountBuildProblems, &problems);
    if (problems.untextured) {
        if (!AnsweredYes(kStrUntexturedBlocksQuery, questions)) return 0;
        gLevelState.replaceUntexturedFaces = 1;
    }
    if (problems.missingTextures) {
        if (!AnsweredYes(kStrMissingTexturesQuery, questions)) return 0;
        gLevelState.replaceMissingTextures = 1;
    }

    const std::string exportFile = name + kExportExtension;
    if (!Written(SaveLevel(exportFile.c_str()), exportFile)) return 0;
    const std::string wadFile = name + kBuildWadExtension;
    const int withDefault = gLevelState.replaceUntexturedFaces || gLevelState.replaceMissingTextures;
    if (!Written(doc->BuildLevelWad(wadFile.c_str(), 0, withDefault) == 1, wadFile)) return 0;
    CopyPaletteForCompiler(*doc);
    const std::string paletteFile = name + kLevelPaletteExtension;
    if (!Written(WriteLevelPaletteRaw(paletteFile.c_str()) == 1, paletteFile)) return 0;

    return StartCompilerTask(
               TakeBuildSnapshot(*doc, theSettings.build, GetToolFolder(), GetProgramFolder())) == 0
               ? 1
               : 0;
}

int RunEngine() {
    CZIVDoc* doc = ZivDocument();
    if (!doc) return 0;
    return StartEngineRunner(TakeBuildSnapshot(*doc, theSettings.build, GetToolFolder(), GetProgramFolder()),
                             true) == 0
               ? 1
               : 0;
}
