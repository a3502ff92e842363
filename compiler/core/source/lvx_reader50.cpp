/*
 * Format-50 parts of the reader: the switch that gives ReadObject a reader for each object type
 * number, and the offset form of a face's texture part, whose five numbers go to TextureVectors to
 * become the texinfo's vectors. Texture axes are not read here; only the format-51 reader reads
 * them.
 */
#include "compiler/core/source/lvx_reader50.h"

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/object_readers.h"
#include "compiler/core/source/object_types.h"
#include "compiler/core/source/source_block.h"

// Type 7 gets the skill-count reader, which tells a plain model from an extended one by its line;
// any other unknown number gives null, which ReadObject reports as an unknown entity type.
std::unique_ptr<ObjectReader> LvxReader50::CreateObjectReader(int type) {
    switch (type) {
        case kObjectLevel:
            return std::make_unique<LevelObjectReader>();
        case kObjectStart:
            return std::make_unique<StartObjectReader>();
        case kObjectLight:
            return std::make_unique<LightObjectReader>();
        case kObjectModel:
            return std::make_unique<ModelObjectReader>();
        case kObjectSound:
            return std::make_unique<SoundObjectReader>();
        case kObjectSun:
            return std::make_unique<SunObjectReader>();
        case kObjectPath:
            return std::make_unique<PathObjectReader>();
        case kObjectExtended:
            return std::make_unique<SkillCountObjectReader>();
        default:
            return nullptr;
    }
}

void LvxReader50::ReadTextureMapping(Texinfo& texinfo, const BlockFace* face) {
    Tokenizer& tokens = Tokens();
    if (!face) CriticalError("Null pointer in line %d\n", tokens.Line());
    // A source whose version line announced texture axes writes faces in the axis form, so the
    // offset form is refused rather than misread from those numbers.
    if (textureAxes_) CriticalError("\nInvalid syntax in %s, line %d", Name() ? Name() : "", tokens.Line());
    ReadOffsetMapping(texinfo, *face);
}

void LvxReader50::ReadOffsetMapping(Texinfo& texinfo, const BlockFace& face) {
    Tokenizer& tokens = Tokens();
    std::vector<int32_t> offsets;
    tokens.ReadInts(offsets, 2);
    // The editor writes the rotation as a real; its fraction is kept.
    float rotation = 0.0f;
    tokens.ReadFloats(&rotation, 1);
    float scales[2] = {0.0f, 0.0f};
    tokens.ReadFloats(scales, 2);
    TextureVectors(texinfo, face, offsets[0], offsets[1], scales[0], scales[1], rotation);
}
