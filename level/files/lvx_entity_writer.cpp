/*
 * Writes the entity records of the level source and of the compiler export through the context's
 * text file, and writes the level record's body. Both record writers point ctx.matrix at the
 * entity's world matrix. WriteEntityBody then picks a body writer from the index that
 * EntityKindIndex gives for the entity's kind bit. ctx.exportMode decides how file names and path
 * nodes are written and whether free text is kept. The level record body takes its values from the
 * level's settings getters, and it names the build's WAD after the level's base name.
 */
#include "level/files/lvx_entity_writer.h"

#include <string>
#include <string_view>

#include "level/entities/entity_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "level/files/entity_keywords.h"
#include "level/files/level_text_file.h"
#include "level/files/level_text_format.h"
#include "level/math/matrix.h"
#include "level/services/level_document.h"
#include "library/file_name.h"

namespace {

// pi/2 in single precision, used to turn the heading of the export's angles.
constexpr float kHalfPiSingle = 1.5707964f;

// A file name: "<name>" in the level source, bare in the export (quoted when
// it holds blanks); "ndef" for none.
void WriteFileLine(CLevelTextFile& file, const LevelWriteContext& ctx, const char* name) {
    if (ctx.exportMode)
        file.Print("\t%s\n", LevelExportFileText(name).c_str());
    else
        file.Print("\t<%s>\n", LevelFileReferenceText(name).c_str());
}

// "r g b" as percentages.
std::string PercentColor(int red, int green, int blue) {
    return FormatLevelPercent(red) + ' ' + FormatLevelPercent(green) + ' ' + FormatLevelPercent(blue);
}

void WriteColorLine(CLevelTextFile& file, int red, int green, int blue) {
    file.Print("\t%s\n", PercentColor(red, green, blue).c_str());
}

void WriteStartBody(CLevelTextFile& file, CStartEntity& start) {
    file.Print("\t%s\n", LevelNameOrNoName(start.GetEntityName()).c_str());
}

void WriteLightBody(CLevelTextFile& file, CLightEntity& light) {
    file.Print("\t%s", PercentColor(light.red, light.green, light.blue).c_str());
    file.Print(" %s", FormatLevelRounded(light.range, kRoundEightDecimals).c_str());
    // Flags are added only when some bit is set, so a light without flags ends after its range.
    if (light.lightFlags != 0) file.Print(" %s", FormatLevelBits(light.lightFlags).c_str());
    file.Write("\n");
}

void WriteModelBody(CLevelTextFile& file, const LevelWriteContext& ctx, CModelEntity& model, bool extended) {
    file.Print("\t%s\n", FormatLevelRoundedVector(model.entityScale).c_str());
    WriteFileLine(file, ctx, model.GetFileName());
    file.Print("\t%s\n", LevelNameOrNoName(model.GetEntityName()).c_str());
    file.Print("\t%s\n", LevelNameOrNoName(model.GetAction()).c_str());
    // The plain model record writes the first 8 skill values and no albedo line. The extended
    // record writes all kSkillCount skills and adds the albedo line. Skills are separated by
    // spaces, with a newline after the last one.
    const int skills = extended ? CModelEntity::kSkillCount : 8;
    file.Write("\t");
    for (int i = 0; i < skills; ++i)
        file.Print(i + 1 < skills ? "%s " : "%s\n", FormatLevelReal(model.skills[i]).c_str());
    file.Print("\t%s\n", FormatLevelBits(model.modelFlags).c_str());
    file.Print("\t%s\n", FormatLevelReal(model.ambient).c_str());
    if (extended) file.Print("\t%s\n", FormatLevelReal(model.albedo).c_str());
}

void WriteSoundBody(CLevelTextFile& file, const LevelWriteContext& ctx, CSoundEntity& sound) {
    WriteFileLine(file, ctx, sound.GetFileName());
    file.Print("\t%s\n", FormatLevelBits(sound.soundFlags).c_str());
    // Each of the four values is cast to int before printing.
    file.Print("\t%d %d %d %d\n", int(sound.volume), int(sound.pitch), int(sound.time), int(sound.range));
}

void WritePathBody(CLevelTextFile& file, const LevelWriteContext& ctx, CPathEntity& path) {
    file.Print("\t%s\n", LevelNameOrNoName(path.GetEntityName()).c_str());
    file.Print("\t%s\n", FormatLevelReal(path.pathParameter).c_str());
    file.Print("\t%d\n", path.GetNodeCount());
    for (int i = 0; i < path.GetNodeCount(); ++i) {
        const CVec3& node = *path.GetNode(i);
        CVec3 written;
        // In the export each node goes through the path's world matrix. In the source a node (1,
        // 2, 3) is written (2, -1, 3).
        if (ctx.exportMode)
            path.worldMatrix.TransformPointTo(written, node);
        else
            // The level source keeps the nodes turned a quarter: y, -x, z.
            written.Set(node.y, -node.x, node.z);
        file.Print("\t%s\n", FormatLevelVector(written).c_str());
    }
}

// The kept text of an entity of a kind the editor does not know, less what
// would break the record: blank lines, comments and lines with braces.
void WriteFreeText(CLevelTextFile& file, const char* text) {
    // A null text writes nothing.
    if (!text) return;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The last piece has no '\n': find gives npos, substr takes the rest, and rest becomes
        // empty, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::string kept;
        // Carriage returns are dropped wherever they are, and leading blanks and tabs are trimmed.
        // Lines left empty, starting with "//" or holding either brace are skipped. For example, "
        // speed 4\r" is written as "\tspeed 4".
        for (char c : line)
            if (c != '\r') kept += c;
        const size_t start = kept.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        kept.erase(0, start);
        if (kept.compare(0, 2, "//") == 0 || kept.find_first_of("{}") != std::string::npos) continue;
        file.Print("\t%s\n", kept.c_str());
    }
}

void WriteEntityBody(CEntityObj& entity, LevelWriteContext& ctx, int index) {
    CLevelTextFile& file = *ctx.file;
    // When the entity is not of the class its index names, the cast fails and no body is written.
    // Any index without a case here, -1 included, goes to default, which writes kept free text in
    // the source only.
    switch (index) {
        case kEntityClassStart:
            if (auto* start = dynamic_cast<CStartEntity*>(&entity)) return WriteStartBody(file, *start);
            break;
        case kEntityClassLight:
            if (auto* light = dynamic_cast<CLightEntity*>(&entity)) return WriteLightBody(file, *light);
            break;
        case kEntityClassModel:
        case kEntityClassModelExtended:
            if (auto* model = dynamic_cast<CModelEntity*>(&entity))
                return WriteModelBody(file, ctx, *model, index == kEntityClassModelExtended);
            break;
        case kEntityClassSound:
            if (auto* sound = dynamic_cast<CSoundEntity*>(&entity)) return WriteSoundBody(file, ctx, *sound);
            break;
        case kEntityClassPath:
            if (auto* path = dynamic_cast<CPathEntity*>(&entity)) return WritePathBody(file, ctx, *path);
            break;
        default:
            if (!ctx.exportMode) WriteFreeText(file, entity.GetFreeText());
            return;
    }
}

}  // namespace

int EntityKindIndex(uint32_t kindBit) {
    // kindBit 8 is 1 << 3 and gives 3. A value with no bit or with several bits set, such as 0 or
    // 6, matches no i and gives -1.
    for (int i = 0; i < kEntityClassCount; ++i)
        if (kindBit == (1u << i)) return i;
    return -1;
}

void WriteSourceEntityRecord(CEntityObj& entity, LevelWriteContext& ctx) {
    CLevelTextFile& file = *ctx.file;
    const char* typeName = CLevelObj::TypeName(entity.type);
    // Entity numbers are written 1-based, except in a prefab, where entityIndex is written as it
    // is.
    const int number = int(entity.entityIndex) + (ctx.prefab ? 0 : 1);
    file.Print("%s %d {", LevelLowerCase(typeName).c_str(), number);
    // The name comment is added only when the object's name differs from the type name as
    // LevelNamesEqual compares them.
    if (!LevelNamesEqual(entity.name, typeName))
        file.Print("   // %s", LevelRecordNameText(number, entity.name).c_str());
    file.Write("\n");
    ctx.matrix = &entity.worldMatrix;
    WriteEntityBody(entity, ctx, EntityKindIndex(entity.GetEntityKind()));
    file.Write("}\n\n");
}

void WriteExportEntityRecord(CEntityObj& entity, LevelWriteContext& ctx) {
    const int index = EntityKindIndex(entity.GetEntityKind());
    // Index 0 (the level) and -1 (no single known kind bit) write nothing in the export.
    if (index < 1) return;
    CLevelTextFile& file = *ctx.file;
    ctx.matrix = &entity.worldMatrix;
    file.Write("{\n");
    file.Print("\t%d\n", index);
    // Path records carry no position or angle line; the body writes their nodes in world space.
    if (index != kEntityClassPath) {
        CVec3 position, angles;
        entity.GetWorldPosition(position);
        entity.GetWorldRotation(angles);
        // The engine counts the heading from the y axis.
        angles.x = kHalfPiSingle - angles.x;
        // A heading of 0 radians becomes pi/2 and is written as 90 degrees; a heading of pi/2
        // becomes 0.
        angles.RadToDeg();
        file.Print("\t%s\n", FormatLevelRoundedVector(position).c_str());
        file.Print("\t%s\n", FormatLevelRoundedVector(angles, kRoundThousandths).c_str());
    }
    WriteEntityBody(entity, ctx, index);
    file.Write("}\n");
}

std::string LevelBaseName() {
    // With no document or no level path the name is empty, and LevelBuildWadName then gives just
    // ".$$w".
    if (!theDocument || !theDocument->GetLevelPath()) return std::string();
    fname_t path(*theDocument->GetLevelPath());
    const char* base = path.GetBaseName();
    return base ? base : "";
}

std::string LevelBuildWadName() {
    // A level file named castle.lvx gives "castle.$$w".
    return LevelBaseName() + ".$$w";
}

void WriteLevelRecordBody(LevelWriteContext& ctx) {
    CLevelTextFile& file = *ctx.file;
    fname_t palette(GetPaletteFileName());
    file.Print("\t<%s>\n", LevelPathText(LevelBuildWadName().c_str()).c_str());
    file.Print("\t<%s>\n", LevelPathText(palette.GetFileName()).c_str());
    file.Print("\t%d\n", GetNexus());
    file.Print("\t%s\n", FormatLevelReal(GetSunAzimuth()).c_str());
    file.Print("\t%s\n", FormatLevelReal(GetSunElevation()).c_str());
    file.Print("\t<%s>\n", LevelFileReferenceText(GetMainScriptName()).c_str());
    // Four fog colours follow the six lines above, then the sun colour and the ambient colour,
    // twelve lines in all. Each colour is reset to 0 before its getter, so a getter that fills
    // nothing writes 0 0 0 rather than the previous colour's values.
    int r = 0, g = 0, b = 0;
    for (int fog = 0; fog < 4; ++fog) {
        r = g = b = 0;
        GetFogColor(fog, &r, &g, &b);
        WriteColorLine(file, r, g, b);
    }
    r = g = b = 0;
    GetSunColor(&r, &g, &b);
    WriteColorLine(file, r, g, b);
    r = g = b = 0;
    GetAmbientColor(&r, &g, &b);
    WriteColorLine(file, r, g, b);
}
