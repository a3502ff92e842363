/*
 * Builds the object lump from the entity table. WriteObjects lays out a count word and a table of
 * offset slots and sets gSlots; WriteObjectRecord then writes one record per typed row after it,
 * zeroed, tagged with its type and filled from the row's key/value pairs. Each record's position
 * goes in the next slot and the count word grows by one, so records and slots stay in step. A
 * WriteObjectRecord call before WriteObjects finds gSlots at 0 and ends in the size error. Pair
 * values are read leniently: a missing or unreadable number leaves the zeroed bytes.
 */
#include "compiler/core/source/object_lump.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "compiler/core/common/bit_string.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/key_value_numbers.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/object_records.h"
#include "compiler/core/source/object_types.h"
#include "compiler/core/run/options.h"

namespace rec = object_record;

namespace {

// Offset slots of the lump being written.
size_t gSlots = 0;

// The number of records, kept in the lump's first word.
int32_t RecordCount() {
    // The count is both the number of records written and the index of the next free offset slot.
    return LoadI32(gLevel.objects.lump.data());
}

// Up to n floats of the value at out, 4 bytes apart; missing ones keep their
// bytes.
void StoreFloats(uint8_t* out, const std::string& value, int n) {
    // Reading stops at the first value the scanner cannot read, so "1 2" for three floats writes
    // the first two and leaves the third field as it was (zero in a fresh record).
    ValueScanner scanner(value.c_str());
    for (int i = 0; i < n; ++i) {
        float number;
        if (!scanner.Float(number)) return;
        StoreF32(out + 4 * i, number);
    }
}

void StoreFloat(uint8_t* out, const std::string& value) {
    StoreFloats(out, value, 1);
}

void StoreInt(uint8_t* out, const std::string& value) {
    int32_t number;
    // An unreadable value writes nothing, leaving the field's earlier bytes.
    if (ValueScanner(value.c_str()).Int(number)) StoreI32(out, number);
}

// The text in a field of fieldSize bytes: at most fieldSize - 1 characters,
// the rest zero.
void StoreText(uint8_t* out, const std::string& text, size_t fieldSize) {
    // fieldSize must be at least 1; with a 16-byte field a 20-character text keeps its first 15
    // characters and byte 15 is the terminating zero.
    size_t length = std::min(text.size(), fieldSize - 1);
    std::memset(out, 0, fieldSize);
    std::memcpy(out, text.data(), length);
}

// The last value of the key ("" when none), as the record keeps it.
std::string LastValue(const Entity& entity, const char* key) {
    std::string value;
    // Later pairs overwrite earlier ones, so a key given twice counts by its last value, as in the
    // Fill functions, which apply pairs in order.
    for (const KeyValue& pair : entity.pairs)
        if (pair.key == key) value = pair.value;
    return value;
}

// The placement pairs that start, model and extended records share.
bool StorePlacement(uint8_t* record, const KeyValue& pair, size_t origin, size_t angles) {
    // Returns true for a placement key so callers skip their own key checks. "angle" sets only the
    // first angle float and "mangle" all three, so whichever comes later in the pairs decides the
    // first angle.
    if (pair.key == "origin")
        StoreFloats(record + origin, pair.value, 3);
    else if (pair.key == "angle")
        StoreFloat(record + angles, pair.value);
    else if (pair.key == "mangle")
        StoreFloats(record + angles, pair.value, 3);
    else
        return false;
    return true;
}

void FillStart(uint8_t* record, const Entity& entity) {
    for (const KeyValue& pair : entity.pairs) {
        if (StorePlacement(record, pair, rec::kStartOrigin, rec::kStartAngles)) continue;
        if (pair.key == "name") StoreText(record + rec::kStartName, pair.value, rec::kStartNameField);
    }
}

void FillLight(uint8_t* record, const Entity& entity) {
    for (const KeyValue& pair : entity.pairs) {
        if (pair.key == "origin")
            StoreFloats(record + rec::kLightOrigin, pair.value, 3);
        else if (pair.key == "brightness")
            StoreFloats(record + rec::kLightColor, pair.value, 4);
        else if (pair.key == "flags")
            // Written as a bit string ("0110"), so read as one.
            StoreI32(record + rec::kLightFlags, BitStringToInt(pair.value.c_str()));
    }
}

void FillModel(uint8_t* record, const Entity& entity) {
    for (const KeyValue& pair : entity.pairs) {
        if (StorePlacement(record, pair, rec::kModelOrigin, rec::kModelAngles)) continue;
        if (pair.key == "scale") {
            StoreFloats(record + rec::kModelScale, pair.value, 3);
        } else if (pair.key == "name") {
            StoreText(record + rec::kModelName, pair.value, rec::kModelNameField);
        } else if (pair.key == "file") {
            const std::string& file = pair.value;
            std::memset(record + rec::kModelFile, 0, rec::kModelFileField);
            // The file field is copied without a terminator: a name exactly as long as the field
            // uses every byte, and the part past the field goes to the action field; a name
            // exactly the field's length clears the action there.
            std::memcpy(record + rec::kModelFile, file.data(), std::min(file.size(), rec::kModelFileField));
            if (file.size() > rec::kModelFileField - 1)
                StoreText(record + rec::kModelAction, file.substr(rec::kModelFileField),
                          rec::kModelActionField);
        } else if (pair.key == "action") {
            StoreText(record + rec::kModelAction, pair.value, rec::kModelActionField);
        } else if (pair.key == "skills") {
            StoreFloats(record + rec::kModelSkills, pair.value, rec::kModelSkillCount);
        } else if (pair.key == "flags") {
            // Flags are read as a bit string, as for lights.
            StoreI32(record + rec::kModelFlags, BitStringToInt(pair.value.c_str()));
        } else if (pair.key == "ambient") {
            StoreFloat(record + rec::kModelAmbient, pair.value);
        }
    }
}

void FillSound(uint8_t* record, const Entity& entity) {
    for (const KeyValue& pair : entity.pairs) {
        if (pair.key == "origin") {
            StoreFloats(record + rec::kSoundOrigin, pair.value, 3);
        } else if (pair.key == "file") {
            StoreText(record + rec::kSoundFile, pair.value, rec::kSoundFileField);
        } else if (pair.key == "flags") {
            StoreI32(record + rec::kSoundFlags, BitStringToInt(pair.value.c_str()));
        } else if (pair.key == "volume") {
            // Up to three floats, then an integer read from the same scanner, so the integer is
            // the number after them; fields not reached stay zero.
            ValueScanner scanner(pair.value.c_str());
            for (int i = 0; i < 3; ++i) {
                float number;
                if (!scanner.Float(number)) break;
                StoreF32(record + rec::kSoundVolume + 4 * i, number);
            }
            int32_t last;
            if (scanner.Int(last)) StoreI32(record + rec::kSoundVolume + 12, last);
        }
    }
}

void FillSun(uint8_t* record, const Entity& entity) {
    // Defaults of azimuth 0 and elevation 45, replaced by any sun_azm or sun_elv pair.
    StoreF32(record + rec::kSunAzimuth, 0.0f);
    StoreF32(record + rec::kSunElevation, 45.0f);
    for (const KeyValue& pair : entity.pairs) {
        if (pair.key == "sun_azm")
            StoreFloat(record + rec::kSunAzimuth, pair.value);
        else if (pair.key == "sun_elv")
            StoreFloat(record + rec::kSunElevation, pair.value);
    }
    // With -nod3dlmaps RecordSize gives the short sun record, so the flags and version are not
    // written.
    if (gOptions.noD3dLmaps) return;
    int32_t flags = 0;
    if (gLevel.textures.pages.Count() > 0) flags |= kSunHasLightmapPages;
    if (gOptions.preview) flags |= rec::kSunFlagPreview;
    StoreI32(record + rec::kSunFlags, flags);
    StoreF32(record + rec::kSunVersion, rec::kSunVersionValue);
}

void FillPath(uint8_t* record, const Entity& entity) {
    // The point count is the number of points the record holds: readers walk
    // that many, so a "range" that says otherwise must not reach the file.
    int32_t points = 0;
    // Each "origin" pair is the next point in pair order; RecordSize counts the same pairs, so the
    // record holds exactly these points. Three origins give points at kPathPoints, plus one and
    // two point sizes, and a count of 3.
    for (const KeyValue& pair : entity.pairs) {
        if (pair.key == "name") {
            StoreText(record + rec::kPathName, pair.value, rec::kPathNameField);
        } else if (pair.key == "ambient") {
            StoreFloat(record + rec::kPathAmbient, pair.value);
        } else if (pair.key == "origin") {
            StoreFloats(record + rec::kPathPoints + rec::kPathPointSize * static_cast<size_t>(points),
                        pair.value, 3);
            ++points;
        }
    }
    StoreI32(record + rec::kPathPointCount, points);
}

void FillExtended(uint8_t* record, const Entity& entity) {
    for (const KeyValue& pair : entity.pairs) {
        // As a model, but file, action, skills, flags and ambient go to the extended record's own
        // fields, with albedo and the two integers in addition; name, scale and placement share
        // the model offsets.
        if (StorePlacement(record, pair, rec::kModelOrigin, rec::kModelAngles)) continue;
        if (pair.key == "scale")
            StoreFloats(record + rec::kModelScale, pair.value, 3);
        else if (pair.key == "name")
            StoreText(record + rec::kModelName, pair.value, rec::kModelNameField);
        else if (pair.key == "file")
            StoreText(record + rec::kExtendedFile, pair.value, rec::kExtendedFileField);
        else if (pair.key == "action")
            StoreText(record + rec::kExtendedAction, pair.value, rec::kExtendedActionField);
        else if (pair.key == "skills")
            StoreFloats(record + rec::kExtendedSkills, pair.value, rec::kExtendedSkillCount);
        else if (pair.key == "flags")
            StoreI32(record + rec::kExtendedFlags, BitStringToInt(pair.value.c_str()));
        else if (pair.key == "ambient")
            StoreFloat(record + rec::kExtendedAmbient, pair.value);
        else if (pair.key == "albedo")
            StoreFloat(record + rec::kExtendedAlbedo, pair.value);
        else if (pair.key == "ent1")
            StoreInt(record + rec::kExtendedEnt1, pair.value);
        else if (pair.key == "ent2")
            StoreInt(record + rec::kExtendedEnt2, pair.value);
    }
}

// A plain model record cannot hold a file name of more than 12 characters
// together with an action: the name runs on into the action's bytes. The
// editor writes such a model as an extended record, and so does this.
bool NeedsExtendedRecord(const Entity& entity) {
    // Uses the last values, the ones FillModel would end with: a long file name with action "walk"
    // becomes an extended record; the same name without an action stays plain, spilling into the
    // empty action bytes.
    return LastValue(entity, "file").size() > rec::kModelFileField - 1 &&
           !LastValue(entity, "action").empty();
}

size_t RecordSize(const Entity& entity, int type) {
    // Sun and path sizes depend on options and pairs; every other type has its fixed size.
    switch (type) {
        case kObjectSun:
            return gOptions.noD3dLmaps ? rec::kSunShortSize : rec::kSunSize;
        case kObjectPath: {
            size_t points = 0;
            for (const KeyValue& pair : entity.pairs)
                if (pair.key == "origin") ++points;
            return rec::kPathHeadSize + rec::kPathPointSize * points;
        }
        default:
            return rec::FixedRecordSize(type);
    }
}

// The record type of a row: its first "type" pair naming a known type; -1
// when it has none.
int RowType(const Entity& entity) {
    // The first pair naming a known type wins even when a later pair names another; a row whose
    // type pairs all name unknown types gets no record.
    for (const KeyValue& pair : entity.pairs) {
        if (pair.key != "type") continue;
        int type = ObjectTypeIndex(pair.value.c_str());
        if (type >= 0) return type;
    }
    return -1;
}

}  // namespace

size_t WriteObjectRecord(const Entity& entity, int type, size_t pos) {
    // The level takes neither a record nor a slot; pos comes back unchanged.
    if (type == kObjectLevel) return pos;
    if (type < kObjectStart || type > kObjectExtended)
        CriticalError("E02B: Can\u00b4t write Unknown entity type");
    // The promotion happens before the size is taken, so the record is sized as extended.
    bool promoted = type == kObjectModel && NeedsExtendedRecord(entity);
    if (promoted) type = kObjectExtended;

    std::vector<uint8_t>& lump = gLevel.objects.lump;
    size_t size = RecordSize(entity, type);
    int32_t count = RecordCount();
    // Written so no sum can overflow: pos within the lump, the record within what remains after
    // it, and a free slot. A 100-byte lump with pos 90 and size 16 fails because 16 > 10.
    if (pos > lump.size() || size > lump.size() - pos || static_cast<size_t>(count) >= gSlots)
        CriticalError("E011: Map size - too many objects");

    uint8_t* record = lump.data() + pos;
    // Zeroing first gives 0 to every field the row's pairs do not set.
    std::memset(record, 0, size);
    StoreI32(record, type);
    // Slot number count holds this record's offset; the count word is raised after, so the next
    // record takes the next slot.
    StoreI32(lump.data() + 4 + 4 * static_cast<size_t>(count), static_cast<int32_t>(pos));
    StoreI32(lump.data(), count + 1);

    switch (type) {
        case kObjectStart:
            FillStart(record, entity);
            break;
        case kObjectLight:
            FillLight(record, entity);
            break;
        case kObjectModel:
            FillModel(record, entity);
            break;
        case kObjectSound:
            FillSound(record, entity);
            break;
        case kObjectSun:
            FillSun(record, entity);
            break;
        case kObjectPath:
            FillPath(record, entity);
            break;
        case kObjectExtended:
            // A plain model has the editor's default albedo.
            if (promoted) StoreF32(record + rec::kExtendedAlbedo, rec::kDefaultModelAlbedo);
            FillExtended(record, entity);
            break;
    }
    return pos + size;
}

void WriteObjects() {
    std::vector<uint8_t>& lump = gLevel.objects.lump;
    // At least one slot, and no fewer than the rows or the slots found when objects were placed
    // from a compiled lump. Five rows and 8 placed slots give 8 slots and a table ending at byte
    // 36.
    size_t slots = static_cast<size_t>(std::max({gEntityCount, gPlacedObjectSlots, int32_t{1}}));
    size_t tableEnd = 4 + 4 * slots;
    if (tableEnd > lump.size()) CriticalError("E011: Map size - too many objects");
    // Only the table is cleared here; each record is zeroed as it is written.
    std::memset(lump.data(), 0, tableEnd);
    gSlots = slots;

    if (!gOptions.noD3dLmaps) {
        // Only the pairs are exchanged, the part WriteObjectRecord reads; a sun at row 0 needs no
        // exchange.
        int sun = FindEntityOfType(kObjectSun);
        if (sun >= 1) std::swap(gEntities[0].pairs, gEntities[sun].pairs);
    }

    size_t pos = tableEnd;
    // Rows are written in table order, each record directly after the previous one.
    for (int32_t row = 0; row < gEntityCount; ++row) {
        int type = RowType(gEntities[row]);
        if (type >= 0) pos = WriteObjectRecord(gEntities[row], type, pos);
    }
    // The lump's length is the end of the last record written.
    gLevel.objects.lumpLength = static_cast<int32_t>(pos);
}
