#pragma once
// Layout of the object records in the compiled level's object lump: a record
// count, one offset slot per entity, then the records, each starting with its
// int32 type. Offsets are bytes from the record start; text fields are zero
// terminated and zero filled.
#include <cstddef>

#include "compiler/core/source/object_types.h"

namespace object_record {

// Start (type 1).
inline constexpr size_t kStartSize = 56;
inline constexpr size_t kStartOrigin = 4;
inline constexpr size_t kStartAngles = 16;  // pan, tilt, roll
inline constexpr size_t kStartName = 36;
inline constexpr size_t kStartNameField = 20;

// Light (type 2).
inline constexpr size_t kLightSize = 36;
inline constexpr size_t kLightOrigin = 4;
inline constexpr size_t kLightColor = 16;  // red, green, blue
inline constexpr size_t kLightRange = 28;
inline constexpr size_t kLightFlags = 32;

// Model (type 3). A file name longer than 12 characters runs on into the
// action's bytes.
inline constexpr size_t kModelSize = 136;
inline constexpr size_t kModelOrigin = 4;
inline constexpr size_t kModelAngles = 16;
inline constexpr size_t kModelScale = 28;
inline constexpr size_t kModelName = 40;
inline constexpr size_t kModelNameField = 20;
inline constexpr size_t kModelFile = 60;
inline constexpr size_t kModelFileField = 13;
inline constexpr size_t kModelAction = 73;
inline constexpr size_t kModelActionField = 20;
inline constexpr size_t kModelSkills = 96;
inline constexpr int kModelSkillCount = 8;
inline constexpr size_t kModelFlags = 128;
inline constexpr size_t kModelAmbient = 132;

// Sound (type 4).
inline constexpr size_t kSoundSize = 72;
inline constexpr size_t kSoundOrigin = 4;
inline constexpr size_t kSoundVolume = 16;  // three floats, then an int32
inline constexpr size_t kSoundFlags = 32;
inline constexpr size_t kSoundFile = 36;
inline constexpr size_t kSoundFileField = 13;

// Sun (type 5); the short form (-nod3dlmaps) ends before the flags.
inline constexpr size_t kSunSize = 64;
inline constexpr size_t kSunShortSize = 56;
inline constexpr size_t kSunAzimuth = 16;
inline constexpr size_t kSunElevation = 20;
inline constexpr size_t kSunFlags = 24;
inline constexpr size_t kSunVersion = 28;
inline constexpr float kSunVersionValue = 5.24f;
inline constexpr int kSunFlagPreview = 16;

// Path (type 6): a head, then the points.
inline constexpr size_t kPathHeadSize = 44;
inline constexpr size_t kPathPointSize = 12;
inline constexpr size_t kPathName = 4;
inline constexpr size_t kPathNameField = 20;
inline constexpr size_t kPathAmbient = 24;
inline constexpr size_t kPathPointCount = 40;
inline constexpr size_t kPathPoints = 44;

// Extended model (type 7).
inline constexpr size_t kExtendedSize = 372;
inline constexpr size_t kExtendedFile = 73;
inline constexpr size_t kExtendedFileField = 33;
inline constexpr size_t kExtendedAction = 106;
inline constexpr size_t kExtendedActionField = 20;
inline constexpr size_t kExtendedSkills = 140;
inline constexpr int kExtendedSkillCount = 20;
inline constexpr size_t kExtendedFlags = 220;
inline constexpr size_t kExtendedAmbient = 224;
inline constexpr size_t kExtendedAlbedo = 228;
inline constexpr size_t kExtendedEnt1 = 232;
inline constexpr size_t kExtendedEnt2 = 236;
// The albedo of a plain model (an extended record is written for a model
// whose albedo differs from it).
inline constexpr float kDefaultModelAlbedo = 50.0f;

// The size of a record whose type has one size: start, light, model, sound
// and extended. 0 for the sun and the path, whose size depends on the options
// or the record, and for the level and unknown types, which have no record.
constexpr size_t FixedRecordSize(int type) {
    switch (type) {
        case kObjectStart:
            return kStartSize;
        case kObjectLight:
            return kLightSize;
        case kObjectModel:
            return kModelSize;
        case kObjectSound:
            return kSoundSize;
        case kObjectExtended:
            return kExtendedSize;
        default:
            return 0;
    }
}

}  // namespace object_record
