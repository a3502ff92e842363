/*
 * Writes a level, or a prefab sub-tree, as level source text in a fixed order: the header with
 * counts, the editor section with palette and WAD list, then block records, the level record,
 * entity records and object records. Each record kind is written by one ForEach pass over the
 * tree, sharing a LevelWriteContext that holds the file, the prefab flag, the object counter and
 * the side-file path. WriteLevelSource checks readiness, opens the native path, renumbers and
 * counts the root, writes, then commits with an optional backup and only then writes the side
 * file. WritePrefabSource follows the same steps for one object, with no level record and entity
 * numbers unshifted.
 */
#include "level/files/lvx_writer.h"

#include <strings.h>

#include <cstring>

#include "level/blocks/block_object.h"
#include "level/entities/entity_object.h"
#include "level/files/companion_files.h"
#include "level/files/level_text_file.h"
#include "level/files/level_text_format.h"
#include "level/files/lvx_block_writer.h"
#include "level/files/lvx_entity_writer.h"
#include "level/files/side_file_writer.h"
#include "level/objects/group_object.h"
#include "level/services/level_document.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "library/file.h"
#include "library/file_name.h"
#include "platform/os/path_syntax.h"

namespace {

// Group child lists are split over lines: 23 children give "object" lines of 10, 10 and 3 numbers.
constexpr int kChildrenPerLine = 10;

// Root and group objects both write a child list in their object record instead of a block or
// entity reference.
bool IsGroup(const CLevelObj* object) {
    return IsObjFamily(object->type, OBJ_ROOT) || IsObjFamily(object->type, OBJ_GROUP);
}

struct Counts {
    int blocks = 0;
    int entities = 0;
    int objects = 0;
};

// Kind 0 under mask 0 gives the total written on the "objects" header line.
Counts CountObjects(CLevelObj& top) {
    Counts c;
    c.blocks = top.CountKind(OBJ_BLOCK, kObjFamilyMask);
    c.entities = top.CountKind(OBJ_ENTITY, kObjFamilyMask);
    c.objects = top.CountKind(0, 0);
    return c;
}

// The one line of a level source that changes without the level changing.
constexpr const char kCreatedLinePrefix[] = "// Created ";

// The entity count comes apart from counts so the level source can add one for the level record
// while a prefab writes its own count unchanged.
void WriteHeader(LevelWriteContext& ctx, const Counts& counts, int entityCount) {
    CLevelTextFile& file = *ctx.file;
    file.Write("// LVX2\n");
    file.Print("// KELZIV V %s\n", kLevelEditorVersion);
    file.Print("%s%s\n", kCreatedLinePrefix, GetLevelDateText().c_str());
    // The same setting makes BuildVersionText write '1' as its first flag digit, so the version
    // line and that digit agree.
    if (gSettings.session.writeSourceVersion) {
        std::string version = "version ";
        BuildVersionText(version, false);
        file.Print("\n%s\n", version.c_str());
    }
    file.Print("\nblocks %d\n", counts.blocks);
    file.Print("entities %d\n", entityCount);
    file.Print("objects %d\n\n", counts.objects);
}

// The WAD entry's name as the level keeps it: bare when it lies in the work
// folder or the WAD folder, else the full path.
std::string WadEntryText(const fname_t& entry) {
    const char* full = entry.GetFullPath() ? entry.GetFullPath() : "";
    for (const char* folder : {GetWorkFolder(), GetWadFolder()}) {
        size_t n = std::strlen(folder);
        while (n > 1 && (folder[n - 1] == '/' || folder[n - 1] == '\\')) --n;
        // Trailing separators are trimmed but n never drops below 1, and the match ignores case;
        // with folder "/data/wads/" trimmed to "/data/wads", "/data/wads/a.wad" has '/' at index
        // 10 and gives "a.wad", while "/data/wadsx/a.wad" goes on to the next folder.
        if (n == 0 || strncasecmp(full, folder, n) != 0) continue;
        // Only the folder itself, not one whose name merely begins the same.
        if (full[n] == '/' || full[n] == '\\' || folder[n - 1] == '/' || folder[n - 1] == '\\')
            return entry.GetFileName() ? entry.GetFileName() : "";
    }
    // No folder matched: the full path, or empty when the entry has none.
    return full;
}

// Every visitor returns 1 for each object, whether or not it wrote anything.
int WriteBlockVisitor(CLevelObj* object, void* user) {
    if (IsObjFamily(object->type, OBJ_BLOCK))
        if (auto* block = dynamic_cast<CBlockObj*>(object))
            WriteSourceBlockRecord(*block, *static_cast<LevelWriteContext*>(user));
    return 1;
}

int WriteEntityVisitor(CLevelObj* object, void* user) {
    if (IsObjFamily(object->type, OBJ_ENTITY))
        if (auto* entity = dynamic_cast<CEntityObj*>(object))
            WriteSourceEntityRecord(*entity, *static_cast<LevelWriteContext*>(user));
    return 1;
}

void WriteChildLines(CLevelTextFile& file, const CGroupObj& group) {
    const int count = group.GetChildCount();
    for (int i = 0; i < count; ++i) {
        const int number = int(group.GetChild(i)->index);
        // Every tenth child opens a new "object" line; the first has no leading newline, and the
        // last line is closed after the loop.
        if (i % kChildrenPerLine == 0)
            file.Print(i == 0 ? "\tobject %d" : "\n\tobject %d", number);
        else
            file.Print(", %d", number);
    }
    if (count > 0) file.Write("\n");
}

int WriteObjectVisitor(CLevelObj* object, void* user) {
    auto& ctx = *static_cast<LevelWriteContext*>(user);
    CLevelTextFile& file = *ctx.file;
    // WriteRecords sets the counter to 0 before this pass, so object numbers follow visit order
    // from 0.
    const int number = ctx.counter++;
    const bool group = IsGroup(object);
    // A name comment is written only for groups whose name is not "group"; other objects get a
    // bare opening line.
    if (group && !LevelNamesEqual(object->name, "group"))
        file.Print("object %d {  // %s\n", number, LevelRecordNameText(number, object->name).c_str());
    else
        file.Print("object %d {\n", number);

    CVec3 position, rotation, scale(1.0f, 1.0f, 1.0f);
    // The top object of a prefab (number 0) keeps the vectors as constructed here, with unit
    // scale, so its transform is not saved with it.
    if (!(ctx.prefab && number == 0)) {
        position = *object->GetPosition();
        rotation = *object->GetRotation();
        scale = *object->GetScale();
    }
    file.Print("\t(%s) (%s) (%s)\n", FormatLevelRoundedVector(position).c_str(),
               FormatLevelRoundedVector(rotation).c_str(), FormatLevelRoundedVector(scale).c_str());

    if (group) {
        if (auto* g = dynamic_cast<CGroupObj*>(object)) WriteChildLines(file, *g);
    } else if (IsObjFamily(object->type, OBJ_BLOCK)) {
        if (auto* block = dynamic_cast<CBlockObj*>(object))
            file.Print("\tblock %d\n", int(block->blockIndex));
    } else if (IsObjFamily(object->type, OBJ_ENTITY)) {
        // Outside a prefab entity numbers are shifted by one, because entity 0 of a level source
        // is the level record.
        if (auto* entity = dynamic_cast<CEntityObj*>(object))
            file.Print("\t%s %d\n", LevelLowerCase(CLevelObj::TypeName(entity->type)).c_str(),
                       int(entity->entityIndex) + (ctx.prefab ? 0 : 1));
    }
    // Only the root of a full level refers to the level record.
    if (IsObjFamily(object->type, OBJ_ROOT) && !ctx.prefab) file.Write("\tlevel 0\n");
    file.Write("}\n\n");
    return 1;
}

// The records of the sub-tree below top, in the order of the format.
void WriteRecords(CLevelObj& top, LevelWriteContext& ctx, bool levelRecord) {
    top.ForEach(WriteBlockVisitor, &ctx);
    if (levelRecord) {
        ctx.file->Write("level 0 {\n");
        WriteLevelRecordBody(ctx);
        ctx.file->Write("}\n\n");
    }
    top.ForEach(WriteEntityVisitor, &ctx);
    ctx.counter = 0;
    top.ForEach(WriteObjectVisitor, &ctx);
}

}  // namespace

// Ready means a document and root exist, and both the level path and the palette name are
// non-empty.
bool LevelReadyToWrite() {
    if (!theDocument || !gLevelState.root) return false;
    const fname_t* levelPath = theDocument->GetLevelPath();
    const char* palette = theDocument->GetPaletteFileName();
    return levelPath && levelPath->GetFullPath() && *levelPath->GetFullPath() && palette && *palette;
}

// Takes the editor version up to its first '.', then two flag digits; if the version were "2.5",
// with source version on and the export form with extras, the text gains "211".
void BuildVersionText(std::string& text, bool exportForm) {
    const CSessionPrefs& session = gSettings.session;
    const char* point = std::strchr(kLevelEditorVersion, '.');
    text.append(kLevelEditorVersion,
                point ? size_t(point - kLevelEditorVersion) : std::strlen(kLevelEditorVersion));
    text += session.writeSourceVersion ? '1' : '0';
    text += exportForm && session.writeSourceVersion && session.writeSourceExtras ? '1' : '0';
}

bool WriteEditorSection(const char* path, LevelWriteContext& ctx, int writeSideFile) {
    CLevelTextFile& file = *ctx.file;
    file.Write("ziv {\n");
    file.Write("\tpalette {\n");
    // 256 palette entries of three bytes, written 16 to a row; without a level palette every entry
    // is written as zero.
    static const uint8_t kBlackPalette[768] = {};
    const uint8_t* palette = GetLevelPalette();
    if (!palette) palette = kBlackPalette;
    for (int row = 0; row < 16; ++row) {
        file.Write("\t\t");
        for (int i = 0; i < 16; ++i) {
            const uint8_t* entry = palette + 3 * (row * 16 + i);
            file.Print("%02x %02x %02x  ", entry[0], entry[1], entry[2]);
        }
        file.Write("\n");
    }
    file.Write("\t}\n");
    const int wads = theDocument ? theDocument->GetWadCount() : 0;
    if (wads > 0) {
        file.Write("\n\twad {\n");
        file.Write("\t\t0 0 0 0 0\n");
        for (int i = 0; i < wads; ++i) {
            const fname_t* entry = theDocument->GetWadEntry(i);
            // Null entries and entries named "default.wad" are left out of the list.
            if (!entry || LevelNamesEqual(entry->GetFileName(), "default.wad")) continue;
            file.Print("\t\t<%s> %s\n", LevelPathText(WadEntryText(*entry).c_str()).c_str(), "1");
        }
        file.Write("\t}\n");
    }
    file.Write("}\n\n");
    // The side file's object flags go with this level: it is written once
    // the level itself is in place (WriteLevelSource).
    if (writeSideFile && path) ctx.sideFileLevelPath = path;
    // True unless the file has failed by this point; the path is only noted here, not written.
    return !file.Failed();
}

void RemoveDeadLevelTempFiles(const char* levelPath) {
    if (!levelPath || !*levelPath) return;
    RemoveDeadTempFiles(levelPath);
    RemoveDeadTempFiles(SideFilePath(levelPath).c_str());
}

bool WriteLevelSource(const char* path, const char* backupPath) {
    LevelSourceSave save;
    save.backupPath = backupPath;
    return WriteLevelSource(path, save);
}

bool WriteLevelSource(const char* path, LevelSourceSave& save) {
    save.unchanged = false;
    save.failure = FileFailure{};
    save.sideFileFailure = FileFailure{};
    // Nothing is opened when there is no document, root, level path, palette or target path.
    if (!LevelReadyToWrite() || !path || !*path) {
        save.failure.step = FileStep::kNotReady;
        return false;
    }
    // The name is exact (a level named in another case is another level);
    // the side file is named after it, also when it is a link.
    const std::string target = plat::ToNativePath(path);
    RemoveDeadLevelTempFiles(target.c_str());
    CLevelTextFile file;
    // With keepUnchanged the file is given the Created line's prefix, the one line that differs on
    // every save, so an otherwise identical level can be kept as it is.
    if (save.keepUnchanged) file.KeepWhenUnchanged(kCreatedLinePrefix);
    if (!file.Open(target.c_str())) {
        save.failure = file.Failure();
        return false;
    }
    CLevelObj& root = *gLevelState.root;
    LevelWriteContext ctx;
    ctx.file = &file;
    // Renumbering comes before counting and before any record is written, so the header counts and
    // the written numbers come from the same tree.
    root.Renumber();
    const Counts counts = CountObjects(root);
    // Entity number 0 is the level record.
    WriteHeader(ctx, counts, counts.entities + 1);
    WriteEditorSection(target.c_str(), ctx, 1);
    WriteRecords(root, ctx, true);
    // A failed commit reports the file's failure and skips the side file.
    if (!file.Commit(save.backupPath, save.replaceBackup)) {
        save.failure = file.Failure();
        return false;
    }
    save.unchanged = file.Unchanged();
    // The side file is written only after the level is committed; its failure goes to
    // sideFileFailure and does not change the true result.
    if (save.writeSideFile && !ctx.sideFileLevelPath.empty())
        WriteEditorFile(ctx.sideFileLevelPath.c_str(), SideFileObjects::FromLevel, &save.sideFileFailure);
    return true;
}

// Only mode 1 is written, and the prefab is committed with no backup.
bool WritePrefabSource(const char* path, CLevelObj* object, int mode) {
    if (!object || mode != 1 || !LevelReadyToWrite()) return false;
    CLevelTextFile file;
    if (!file.Open(path)) return false;
    LevelWriteContext ctx;
    ctx.file = &file;
    ctx.prefab = true;
    object->Renumber();
    const Counts counts = CountObjects(*object);
    WriteHeader(ctx, counts, counts.entities);
    WriteEditorSection(path, ctx, 0);
    WriteRecords(*object, ctx, false);
    return file.Commit();
}
