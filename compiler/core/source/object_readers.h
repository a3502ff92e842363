#pragma once
// Readers of the object lines of the level source: each reads the tokens
// after an entity record's type number and appends the entity's pairs, the
// "type" pair first.
#include <memory>

class Tokenizer;
struct Entity;

class ObjectReader {
public:
    virtual ~ObjectReader() = default;
    virtual void Read(Tokenizer& tokenizer, Entity& entity) = 0;
};

// "wad", "palette".
class LevelObjectReader : public ObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};

// "origin", "mangle", "name".
class StartObjectReader : public ObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};

// "origin", the orientation line passed over, "brightness" (red, green, blue,
// range), an optional "flags".
class LightObjectReader : public ObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};

// "origin", "mangle", "scale", "file", "name", "action" (not for "ndef"),
// "skills" (eight), "flags", an optional "ambient".
class ModelObjectReader : public ObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;

protected:
    // The pairs up to the action, "type" = typeName first.
    void ReadHead(Tokenizer& tokenizer, Entity& entity, const char* typeName);
    // The plain model's pairs after the action.
    void ReadPlainTail(Tokenizer& tokenizer, Entity& entity);
    // The extended model's pairs after the action.
    void ReadExtendedTail(Tokenizer& tokenizer, Entity& entity);
};

// As the model up to the action, then "skills" (twenty), "flags" and the
// optional "ambient", "albedo", "ent1", "ent2", each only while the one before
// was there.
class ExtendedObjectReader : public ModelObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};

// Kind 7 of a source without a version line. Such files come from older
// tools (plain models, eight skills) and from the editor itself with its
// vertex-list switch off (extended models, twenty skills): the number of
// skills on the line decides which record it is.
class SkillCountObjectReader : public ModelObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};

// "origin", the orientation line passed over, "file", "flags", "volume"
// (volume, pitch, time, range).
class SoundObjectReader : public ObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};

// "sun_azm", "sun_elv".
class SunObjectReader : public ObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};

// "name", "ambient", "range" (the point count), then one "origin" per point.
class PathObjectReader : public ObjectReader {
public:
    void Read(Tokenizer& tokenizer, Entity& entity) override;
};
