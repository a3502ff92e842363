/*
 * Reads the object lump back into the entity table. PlaceObjects clears the table and, for each
 * slot with a positive offset, turns the record there into a new row of key/value pairs in the
 * text forms WriteObjects parses, plus the fields later stages read directly: origin, angle and
 * light values. Offsets, counts and record sizes are checked against the lump length before bytes
 * are read, and a mismatch is the invalid-format error. The space before the first record, in
 * slots, is kept in gPlacedObjectSlots so that WriteObjects rebuilds a table no smaller.
 */
#include "compiler/core/source/object_placing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "compiler/core/common/bit_string.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/key_value_numbers.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/common/log.h"
#include "compiler/core/lvc/lvc_format.h"
#include "compiler/core/lvc/object_records.h"
#include "compiler/core/source/object_types.h"
#include "compiler/core/run/options.h"

namespace rec = object_record;

namespace {

[[noreturn]] void InvalidLump() {
    CriticalError("%s", kInvalidLvcFormat);
}

// A text field of at most fieldSize bytes (terminated earlier by a zero).
std::string Text(const uint8_t* field, size_t fieldSize) {
    // strnlen stops at the field's end, so a field with no zero gives exactly fieldSize
    // characters, the case PlaceModel uses to find a file name that ran on.
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, fieldSize));
}

std::string Floats(const uint8_t* in, int n) {
    // n must not exceed kExtendedSkillCount, the size of this buffer.
    float values[rec::kExtendedSkillCount];
    for (int i = 0; i < n; ++i) values[i] = LoadF32(in + 4 * i);
    return FormatPairFloats(values, n);
}

std::string Int(int32_t value) {
    return std::to_string(value);
}

void LoadVector(const uint8_t* in, float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = LoadF32(in + 4 * i);
}

// The bytes a record of the type needs in the lump; 0 for a type without a
// row.
size_t NeededSize(int32_t type, const uint8_t* record, size_t available) {
    switch (type) {
        case kObjectSun:
            // The short sun size is enough for PlaceSun, which reads only azimuth and elevation,
            // so suns written with or without -nod3dlmaps are both read back.
            return rec::kSunShortSize;
        case kObjectPath: {
            // Returning the head size makes the caller's needed > available check fail for a head
            // that does not fit.
            if (available < rec::kPathHeadSize) return rec::kPathHeadSize;
            int32_t points = LoadI32(record + rec::kPathPointCount);
            // The count is checked by division so the multiply cannot overflow: with 100 bytes
            // left, a 20-byte head and 12-byte points, at most 6 points pass.
            if (points < 0 ||
                static_cast<size_t>(points) > (available - rec::kPathHeadSize) / rec::kPathPointSize)
                InvalidLump();
            return rec::kPathHeadSize + rec::kPathPointSize * static_cast<size_t>(points);
        }
        default:
            return rec::FixedRecordSize(type);
    }
}

void PlaceStart(Entity& row, const uint8_t* record) {
    AddKeyValue(row, "origin", Floats(record + rec::kStartOrigin, 3));
    // The angles are kept as a full "mangle", which StorePlacement reads back whole; row.angle
    // takes only the first.
    AddKeyValue(row, "mangle", Floats(record + rec::kStartAngles, 3));
    AddKeyValue(row, "name", Text(record + rec::kStartName, rec::kStartNameField));
    LoadVector(record + rec::kStartOrigin, row.origin);
    row.angle = LoadF32(record + rec::kStartAngles);
}

void PlaceLight(Entity& row, const uint8_t* record) {
    AddKeyValue(row, "origin", Floats(record + rec::kLightOrigin, 3));
    AddKeyValue(row, "brightness", Floats(record + rec::kLightColor, 4));
    int32_t flags = LoadI32(record + rec::kLightFlags);
    // Kept as a pair too, so that the objects written again keep them.
    if (flags != 0) AddKeyValue(row, "flags", IntToBitString(flags));
    LoadVector(record + rec::kLightOrigin, row.origin);
    row.angle = 0.0f;
    row.lightFlags = flags;
    // The light's values come from the colour floats and the range field, not from the
    // "brightness" pair.
    SetLightValues(row, LoadF32(record + rec::kLightColor), LoadF32(record + rec::kLightColor + 4),
                   LoadF32(record + rec::kLightColor + 8), LoadF32(record + rec::kLightRange));
}

void PlaceModel(Entity& row, const uint8_t* record) {
    AddKeyValue(row, "origin", Floats(record + rec::kModelOrigin, 3));
    AddKeyValue(row, "mangle", Floats(record + rec::kModelAngles, 3));
    AddKeyValue(row, "scale", Floats(record + rec::kModelScale, 3));
    AddKeyValue(row, "name", Text(record + rec::kModelName, rec::kModelNameField));
    std::string file = Text(record + rec::kModelFile, rec::kModelFileField);
    std::string action = Text(record + rec::kModelAction, rec::kModelActionField);
    if (file.size() == rec::kModelFileField) {
        // The name ran on into the action's bytes (a model with an action and
        // such a name is written as an extended record).
        AddKeyValue(row, "file", file + action);
    } else {
        AddKeyValue(row, "file", file);
        if (!action.empty()) AddKeyValue(row, "action", action);
    }
    AddKeyValue(row, "skills", Floats(record + rec::kModelSkills, rec::kModelSkillCount));
    AddKeyValue(row, "flags", IntToBitString(LoadI32(record + rec::kModelFlags)));
    AddKeyValue(row, "ambient", Floats(record + rec::kModelAmbient, 1));
    LoadVector(record + rec::kModelOrigin, row.origin);
    row.angle = LoadF32(record + rec::kModelAngles);
}

void PlaceSound(Entity& row, const uint8_t* record) {
    AddKeyValue(row, "origin", Floats(record + rec::kSoundOrigin, 3));
    AddKeyValue(row, "file", Text(record + rec::kSoundFile, rec::kSoundFileField));
    AddKeyValue(row, "flags", IntToBitString(LoadI32(record + rec::kSoundFlags)));
    // Three floats and then the integer, the order FillSound reads them in.
    AddKeyValue(row, "volume",
                Floats(record + rec::kSoundVolume, 3) + " " + Int(LoadI32(record + rec::kSoundVolume + 12)));
    LoadVector(record + rec::kSoundOrigin, row.origin);
    row.angle = 0.0f;
}

void PlaceSun(Entity& row, const uint8_t* record) {
    AddKeyValue(row, "sun_azm", Floats(record + rec::kSunAzimuth, 1));
    AddKeyValue(row, "sun_elv", Floats(record + rec::kSunElevation, 1));
    row.angle = 0.0f;
}

void PlacePath(Entity& row, const uint8_t* record) {
    int32_t points = LoadI32(record + rec::kPathPointCount);
    AddKeyValue(row, "name", Text(record + rec::kPathName, rec::kPathNameField));
    AddKeyValue(row, "ambient", Floats(record + rec::kPathAmbient, 1));
    // The count is kept as a "range" pair, but FillPath writes the count from the origin pairs
    // that follow.
    AddKeyValue(row, "range", Int(points));
    for (int32_t i = 0; i < points; ++i)
        AddKeyValue(row, "origin",
                    Floats(record + rec::kPathPoints + rec::kPathPointSize * static_cast<size_t>(i), 3));
    // A path with no points leaves row.origin as Clear left it.
    if (points > 0) LoadVector(record + rec::kPathPoints, row.origin);
    row.angle = 0.0f;
}

void PlaceExtended(Entity& row, const uint8_t* record) {
    AddKeyValue(row, "origin", Floats(record + rec::kModelOrigin, 3));
    AddKeyValue(row, "mangle", Floats(record + rec::kModelAngles, 3));
    AddKeyValue(row, "scale", Floats(record + rec::kModelScale, 3));
    // The extended record has its own action field, so its file name needs no run-on handling.
    AddKeyValue(row, "file", Text(record + rec::kExtendedFile, rec::kExtendedFileField));
    AddKeyValue(row, "name", Text(record + rec::kModelName, rec::kModelNameField));
    std::string action = Text(record + rec::kExtendedAction, rec::kExtendedActionField);
    if (!action.empty()) AddKeyValue(row, "action", action);
    AddKeyValue(row, "skills", Floats(record + rec::kExtendedSkills, rec::kExtendedSkillCount));
    AddKeyValue(row, "flags", IntToBitString(LoadI32(record + rec::kExtendedFlags)));
    AddKeyValue(row, "ambient", Floats(record + rec::kExtendedAmbient, 1));
    AddKeyValue(row, "albedo", Floats(record + rec::kExtendedAlbedo, 1));
    AddKeyValue(row, "ent1", Int(LoadI32(record + rec::kExtendedEnt1)));
    AddKeyValue(row, "ent2", Int(LoadI32(record + rec::kExtendedEnt2)));
    LoadVector(record + rec::kModelOrigin, row.origin);
    row.angle = LoadF32(record + rec::kModelAngles);
}

}  // namespace

// Red and green both zero mean a grey light of the blue value, 50 when that is at most 1. Example:
// 0, 0, 0.5 with range 0 gives 50 each, range 300 and colours 3 * 50 / 300 = 0.5. -mono sets all
// three to the largest. A range below 1 is raised to 1, so the division never uses zero.
void SetLightValues(Entity& row, float red, float green, float blue, float range) {
    if (red == 0.0f && green == 0.0f) {
        if (blue <= 1.0f) blue = 50.0f;
        red = green = blue;
    }
    if (gOptions.mono) red = green = blue = std::max({red, green, blue});
    if (range == 0.0f) range = 2.0f * (red + green + blue);
    if (range < 1.0f) range = 1.0f;
    row.lightRange = range;
    row.lightColor[0] = 3.0f * red / range;
    row.lightColor[1] = 3.0f * green / range;
    row.lightColor[2] = 3.0f * blue / range;
}

void PlaceObjects() {
    // The table is rebuilt from the lump alone; earlier rows are cleared first.
    for (int32_t row = 0; row < gEntityCount; ++row) gEntities[row].Clear();
    gEntityCount = 0;
    gPlacedObjectSlots = 0;

    const std::vector<uint8_t>& lump = gLevel.objects.lump;
    // A negative length counts as an empty lump.
    size_t length = static_cast<size_t>(std::max<int32_t>(gLevel.objects.lumpLength, 0));
    if (length > lump.size()) InvalidLump();
    if (length > 0) {
        if (length < 4) InvalidLump();
        int32_t count = LoadI32(lump.data());
        // The table must fit the length: 20 bytes allow at most 4 slots.
        if (count < 0 || static_cast<size_t>(count) > (length - 4) / 4) InvalidLump();
        size_t tableEnd = 4 + 4 * static_cast<size_t>(count);

        // The slots run up to the first record.
        size_t firstRecord = length;
        // First pass: slots with offset 0 or less are empty; the others must lie past the table
        // and leave room for the type word, and the lowest is the first record.
        for (int32_t i = 0; i < count; ++i) {
            int32_t offset = LoadI32(lump.data() + 4 + 4 * static_cast<size_t>(i));
            if (offset <= 0) continue;
            if (static_cast<size_t>(offset) < tableEnd || static_cast<size_t>(offset) > length - 4)
                InvalidLump();
            firstRecord = std::min(firstRecord, static_cast<size_t>(offset));
        }
        // The slots are counted up to the first record, which may be more than count when the
        // writer left empty slots: a first record at byte 36 gives 8. With no record, the whole
        // length counts.
        gPlacedObjectSlots = static_cast<int32_t>((firstRecord - 4) / 4);

        // Second pass: records are read into rows in slot order.
        for (int32_t i = 0; i < count; ++i) {
            int32_t offset = LoadI32(lump.data() + 4 + 4 * static_cast<size_t>(i));
            if (offset <= 0) continue;
            const uint8_t* record = lump.data() + offset;
            size_t available = length - static_cast<size_t>(offset);
            int32_t type = LoadI32(record);
            size_t needed = NeededSize(type, record, available);
            if (needed == 0) continue;  // the level, or a type without a row
            if (needed > available) InvalidLump();
            // Placing stops at the table's capacity with the size error.
            if (gEntityCount >= kMaxEntities) CriticalError("E011: Map size - too many objects");

            Entity& row = gEntities[gEntityCount++];
            row.Clear();
            // The type is kept by name, the form RowType reads back; typeName is cut to
            // Entity::kMaxTypeName characters.
            AddKeyValue(row, "type", kObjectTypeNames[type]);
            row.typeName = std::string(kObjectTypeNames[type]).substr(0, Entity::kMaxTypeName);
            switch (type) {
                case kObjectStart:
                    PlaceStart(row, record);
                    break;
                case kObjectLight:
                    PlaceLight(row, record);
                    break;
                case kObjectModel:
                    PlaceModel(row, record);
                    break;
                case kObjectSound:
                    PlaceSound(row, record);
                    break;
                case kObjectSun:
                    PlaceSun(row, record);
                    break;
                case kObjectPath:
                    PlacePath(row, record);
                    break;
                case kObjectExtended:
                    PlaceExtended(row, record);
                    break;
            }
        }
    }
    if (!gOptions.quiet) LogPrintf(" \nPlacing %i objects ..... ok", gEntityCount);
}

// The pointers point into gEntities and are only valid until the table changes. Rows are matched
// by typeName, which PlaceObjects sets for rows it reads.
std::vector<const Entity*> PlacedLights() {
    std::vector<const Entity*> lights;
    for (int32_t row = 0; row < gEntityCount; ++row)
        if (gEntities[row].typeName == kObjectTypeNames[kObjectLight]) lights.push_back(&gEntities[row]);
    return lights;
}
