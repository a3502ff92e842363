/*
 * Writes the compiler export: checks that the level is ready, opens a text file, renumbers the
 * tree, writes a header and walks the tree once. A root object gives the level record, with a
 * second walk for its blocks, followed by the sun record; each entity writes its own record. The
 * file is put in place only through Commit.
 */
#include "level/files/compiler_export.h"

#include <string>

#include "level/blocks/block_object.h"
#include "level/entities/entity_object.h"
#include "level/files/entity_keywords.h"
#include "level/files/level_text_file.h"
#include "level/files/level_text_format.h"
#include "level/files/lvx_block_writer.h"
#include "level/files/lvx_entity_writer.h"
#include "level/files/lvx_writer.h"
#include "level/objects/group_object.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "library/file_name.h"

namespace {

int WriteExportBlockVisitor(CLevelObj* object, void* user) {
    // Only block-family objects that are also CBlockObj are written.
    if (IsObjFamily(object->type, OBJ_BLOCK))
        if (auto* block = dynamic_cast<CBlockObj*>(object))
            WriteExportBlockRecord(*block, *static_cast<LevelWriteContext*>(user));
    return 1;
}

void WriteLevelAndSunRecords(CLevelObj& root, LevelWriteContext& ctx) {
    CLevelTextFile& file = *ctx.file;
    fname_t palette(GetPaletteFileName());
    // Level record: class index, build wad name, palette file name, then every block.
    file.Write("{\n");
    file.Print("\t%d\n", int(kEntityClassLevel));
    file.Print("\t%s\n", LevelExportFileText(LevelBuildWadName().c_str()).c_str());
    file.Print("\t%s\n", LevelExportFileText(palette.GetFileName()).c_str());
    root.ForEach(WriteExportBlockVisitor, &ctx);
    file.Write("}\n");

    file.Write("{\n");
    // Sun record: class index, azimuth and elevation.
    file.Print("\t%d\n", int(kEntityClassSun));
    file.Print("\t%s\n", FormatLevelReal(GetSunAzimuth()).c_str());
    file.Print("\t%s\n", FormatLevelReal(GetSunElevation()).c_str());
    file.Write("}\n");
}

int WriteExportRecordVisitor(CLevelObj* object, void* user) {
    auto& ctx = *static_cast<LevelWriteContext*>(user);
    // The level and sun records are written when the visitor reaches a root-family object.
    if (IsObjFamily(object->type, OBJ_ROOT)) {
        WriteLevelAndSunRecords(*object, ctx);
    } else if (IsObjFamily(object->type, OBJ_ENTITY)) {
        if (auto* entity = dynamic_cast<CEntityObj*>(object)) WriteExportEntityRecord(*entity, ctx);
    }
    return 1;
}

}  // namespace

bool WriteBuildExport(const char* path, FileFailure* failure) {
    // Checked before opening, so nothing is created for a level that is not ready.
    if (!LevelReadyToWrite()) {
        if (failure) *failure = FileFailure{FileStep::kNotReady, {}, 0};
        return false;
    }
    CLevelTextFile file;
    if (!file.Open(path)) {
        if (failure) *failure = file.Failure();
        return false;
    }
    LevelWriteContext ctx;
    ctx.file = &file;
    ctx.exportMode = true;
    ctx.indent = 2;
    CLevelObj& root = *gLevelState.root;
    // Renumbered before any record is written.
    root.Renumber();
    file.Print("// Ziv (%s)\n", kLevelEditorVersion);
    // The version line appears only when the session setting asks for it.
    if (gSettings.session.writeSourceVersion) {
        std::string version = "version ";
        BuildVersionText(version, true);
        file.Print("\n%s\n", version.c_str());
    }
    file.Write("\n\n");
    root.ForEach(WriteExportRecordVisitor, &ctx);
    // On a failed commit, the file's own failure record is passed on.
    if (file.Commit()) return true;
    if (failure) *failure = file.Failure();
    return false;
}
