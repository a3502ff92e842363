#pragma once
// CModelEntity (type 0x80800): a placed model, picture, compiled level or
// terrain, named by its file. The low byte of the type code tells the file
// kind. A model shows the document's loaded resource of its file, which it
// looks up through the ModelCallbacks service at every update, and its icon
// while there is none. Models scale uniformly, through the entity scale;
// their body scale stays 1.
//
// A default name "_mdl_<n>" is replaced, when the model gets a file, by one
// made from the file name: tree.mdl turns _mdl_003 into tree_mdl_003.

#include <string>

#include "level/entities/entity_object.h"

// The file kind in the low byte of a model's type code.
inline constexpr uint32_t kModelKindMask = 0xFF;
inline constexpr uint32_t kModelPicture = 16;   // bmp, pcx, tga
inline constexpr uint32_t kModelFile = 32;      // mdl
inline constexpr uint32_t kModelLevel = 64;     // lvc, a compiled level
inline constexpr uint32_t kModelTerrain = 128;  // hmp

// GetEntityKind of a model that needs the extended level-file record.
inline constexpr uint8_t kEntityKindModelExtended = 128;

class CModelEntity : public CEntityObj {
public:
    static constexpr size_t kNameLength = 33;
    static constexpr int kSkillCount = 20;

    std::string entityName;           // at most kNameLength characters
    std::string fileName = "ndef";    // without folder; "ndef" for none
    std::string actionName = "ndef";  // "ndef" for none
    float skills[kSkillCount] = {};   // SKILL1 to SKILL20
    uint32_t modelFlags = 0;          // the switches of the model page
    float ambient = 0.0f;
    float albedo = 50.0f;

    static int32_t liveCount;
    static PropertyPageRef modelPage;
    static PropertyPageRef actionPage;

    // The next default name; the model-name counter moves on.
    CModelEntity();
    ~CModelEntity() override;

    // The file kind: the low byte of the type code.
    uint32_t GetModelKind() const { return type & kModelKindMask; }
    bool IsTerrain() const { return GetModelKind() == kModelTerrain; }

    // 128 when the model needs the extended record (albedo other than 50, a
    // skill beyond SKILL8 in use, or an action together with a file name of
    // 13 characters or more), else 8.
    uint8_t GetEntityKind() override;
    // Ignores a null or empty name. A "_mdl_<number>" in the name raises the
    // model-name counter; the object name takes the first 19 characters.
    void SetEntityName(const char* name) override;
    const char* GetEntityName() const override { return entityName.c_str(); }
    // Keeps the name's file part and sets the file kind from its extension
    // (a terrain is turned upright and its scale reset); renames a model
    // that still has a default name. None, empty or "ndef" only stores
    // "ndef".
    void SetFileName(const char* name) override;
    const char* GetFileName() const override { return fileName.c_str(); }
    // None or empty gives "ndef".
    void SetAction(const char* name);
    const char* GetAction() const { return actionName.c_str(); }

    // Looks the shown resource up again, then the entity update.
    void Update(const CMat4& parentMatrix, int flags) override;
    // Terrains: move, scale and uniform scale; compiled levels: move and
    // rotate; other models: move, rotate, scale and uniform scale.
    int CanEdit(int kind) override;
    CLevelObj* Clone() override;
    // Keeps the rotation and entity scale of the source even where setting
    // its file would reset them.
    int CopyFrom(const CLevelObj* source) override;
    // Terrains ignore it.
    int SetRotation(const CVec3& v, int rebuild) override;
    // Uniform: the largest change of any axis (the later axis on a tie) is
    // added to the entity scale, which takes the result on all three axes;
    // the body scale becomes 1. Returns the body's SetScale result.
    int SetScale(const CVec3& v, int rebuild) override;
    // The entity scale.
    CVec3* GetScale() override { return &entityScale; }

protected:
    int AppendClassPages(PropertyPageList& list) override;
};
