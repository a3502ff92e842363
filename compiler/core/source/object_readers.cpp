#include "compiler/core/source/object_readers.h"

#include <string>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/object_types.h"
#include "compiler/core/common/tokenizer.h"
#include "compiler/core/common/warning.h"

namespace {

// A model file name this long does not fit the object record.
constexpr size_t kLongModelFileName = 33;
// The fewest bytes a path point (three numbers and their blanks) takes in the
// source: "0 0 0" and a line end.
constexpr size_t kMinPathPointBytes = 6;

// The next token, lines crossed. At the end of the source the previous
// token's text stands (the entity loop then reports the unfinished record).
std::string Token(Tokenizer& tokenizer) {
    tokenizer.GetToken(true);
    return tokenizer.Token();
}

void AddType(Entity& entity, int type) {
    AddKeyValue(entity, "type", kObjectTypeNames[type]);
}

void AddToken(Tokenizer& tokenizer, Entity& entity, const char* key) {
    AddKeyValue(entity, key, Token(tokenizer));
}

void AddTokens(Tokenizer& tokenizer, Entity& entity, const char* key, int n) {
    AddKeyValue(entity, key, tokenizer.ReadTokens(n));
}

// An optional value: a "}" is the end of the entity and is handed back.
bool AddOptionalToken(Tokenizer& tokenizer, Entity& entity, const char* key) {
    std::string value = Token(tokenizer);
    if (value == "}") {
        tokenizer.UngetToken();
        return false;
    }
    AddKeyValue(entity, key, value);
    return true;
}

// The orientation line of the export, which lights and sounds do not use.
void SkipOrientation(Tokenizer& tokenizer) {
    tokenizer.GetToken(true);
    tokenizer.GetToken(false);
    tokenizer.GetToken(false);
}

void WarnLongModelFileName(const std::string& file, int line) {
    Warning(WarningKind{.code = "W050", .show = WarningShow::kAlways, .counting = WarningCounting::kCounted},
            " \nWARNING W050: Model Filename too long: <%s>, line %d!\n", file.c_str(), line);
}

}  // namespace

void LevelObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    AddType(entity, kObjectLevel);
    AddToken(tokenizer, entity, "wad");
    AddToken(tokenizer, entity, "palette");
}

void StartObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    AddType(entity, kObjectStart);
    AddTokens(tokenizer, entity, "origin", 3);
    AddTokens(tokenizer, entity, "mangle", 3);
    AddToken(tokenizer, entity, "name");
}

void LightObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    AddType(entity, kObjectLight);
    AddTokens(tokenizer, entity, "origin", 3);
    SkipOrientation(tokenizer);
    AddTokens(tokenizer, entity, "brightness", 4);
    AddOptionalToken(tokenizer, entity, "flags");
}

void ModelObjectReader::ReadHead(Tokenizer& tokenizer, Entity& entity, const char* typeName) {
    AddKeyValue(entity, "type", typeName);
    AddTokens(tokenizer, entity, "origin", 3);
    AddTokens(tokenizer, entity, "mangle", 3);
    AddTokens(tokenizer, entity, "scale", 3);
    std::string file = Token(tokenizer);
    AddKeyValue(entity, "file", file);
    if (file.size() >= kLongModelFileName) WarnLongModelFileName(file, tokenizer.Line());
    AddToken(tokenizer, entity, "name");
    std::string action = Token(tokenizer);
    if (action != "ndef") AddKeyValue(entity, "action", action);
}

void ModelObjectReader::ReadPlainTail(Tokenizer& tokenizer, Entity& entity) {
    // A plain model record holds 32 characters of file name only when it has
    // no action; with an action the record is written as an extended one,
    // which holds as many. So the limit is the same either way.
    const std::string file = ValueForKey(entity, "file");
    if (file.size() >= kLongModelFileName) WarnLongModelFileName(file, tokenizer.Line());
    AddTokens(tokenizer, entity, "skills", 8);
    AddToken(tokenizer, entity, "flags");
    AddOptionalToken(tokenizer, entity, "ambient");
}

void ModelObjectReader::ReadExtendedTail(Tokenizer& tokenizer, Entity& entity) {
    AddTokens(tokenizer, entity, "skills", 20);
    AddToken(tokenizer, entity, "flags");
    for (const char* key : {"ambient", "albedo", "ent1", "ent2"})
        if (!AddOptionalToken(tokenizer, entity, key)) break;
}

void ModelObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    ReadHead(tokenizer, entity, kObjectTypeNames[kObjectModel]);
    ReadPlainTail(tokenizer, entity);
}

void ExtendedObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    ReadHead(tokenizer, entity, kObjectTypeNames[kObjectExtended]);
    ReadExtendedTail(tokenizer, entity);
}

void SkillCountObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    ReadHead(tokenizer, entity, kObjectTypeNames[kObjectModel]);
    int skills = 0;
    if (tokenizer.GetToken(true)) {
        skills = 1 + tokenizer.TokensLeftOnLine();
        tokenizer.UngetToken();
    }
    if (skills >= 20) {
        entity.pairs.front().SetValue(kObjectTypeNames[kObjectExtended]);
        ReadExtendedTail(tokenizer, entity);
    } else {
        ReadPlainTail(tokenizer, entity);
    }
}

void SoundObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    AddType(entity, kObjectSound);
    AddTokens(tokenizer, entity, "origin", 3);
    SkipOrientation(tokenizer);
    AddToken(tokenizer, entity, "file");
    AddToken(tokenizer, entity, "flags");
    AddTokens(tokenizer, entity, "volume", 4);
}

void SunObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    AddType(entity, kObjectSun);
    AddToken(tokenizer, entity, "sun_azm");
    AddToken(tokenizer, entity, "sun_elv");
}

void PathObjectReader::Read(Tokenizer& tokenizer, Entity& entity) {
    AddType(entity, kObjectPath);
    AddToken(tokenizer, entity, "name");
    AddToken(tokenizer, entity, "ambient");
    std::string range = Token(tokenizer);
    AddKeyValue(entity, "range", range);
    int points = TextToInt(range.c_str());
    // The count comes from the file: it must not ask for more points than
    // the rest of the file can hold before it drives the loop.
    if (points > 0 && static_cast<size_t>(points) > tokenizer.BytesLeft() / kMinPathPointBytes + 1)
        CriticalError("Invalid path point count %d, line %d", points, tokenizer.Line());
    for (int i = 0; i < points; ++i) AddTokens(tokenizer, entity, "origin", 3);
}
