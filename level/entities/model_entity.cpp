/*
 * Implements placed models. The constructor takes the next default name from the model-name
 * counter. SetFileName sets the file-kind bits of the type code and may rename a default-named
 * model, and Update looks the shown resource up by file name on each call. GetEntityKind picks the
 * level record the model needs. Scaling always goes into the uniform entity scale while the body
 * scale stays 1, and terrains refuse rotation.
 */
#include "level/entities/model_entity.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "level/entities/entity_names.h"
#include "level/entities/entity_shapes.h"
#include "level/services/level_state.h"
#include "level/services/model_callbacks.h"
#include "library/file_name.h"

int32_t CModelEntity::liveCount = 0;
PropertyPageRef CModelEntity::modelPage{kPageModel, "properties"};
PropertyPageRef CModelEntity::actionPage{kPageAction, "behaviour"};

namespace {

// The rotation that stands a terrain upright.
constexpr float kTerrainPitch = 1.5707964f;

bool IsNoName(const char* text) {
    return !text || !*text || strcasecmp(text, kNoName) == 0;
}

uint32_t ModelKindOfExtension(const fname_t& file) {
    // A file with no extension has kind 0; pictures match any of three extensions.
    const char* ext = file.GetExt();
    if (!ext) return 0;
    if (strcasecmp(ext, "hmp") == 0) return kModelTerrain;
    if (strcasecmp(ext, "mdl") == 0) return kModelFile;
    if (strcasecmp(ext, "lvc") == 0) return kModelLevel;
    if (file.HasExtIn("*.bmp *.pcx *.tga")) return kModelPicture;
    return 0;
}

// The name a model with a default name takes from its file: the file's
// name before its first '.', then the old name, kept below 20 characters
// where the old name allows, with "_mdl_" turned into the extension's
// first three characters.
std::string NameFromFile(const std::string& file, const char* ext, const std::string& oldName) {
    std::string base = file.substr(0, file.find('.'));
    std::string tail = oldName;
    constexpr size_t kShort = 19;
    // "tree.mdl" with "_mdl_003": 4 + 8 characters fit, giving "tree_mdl_003", which the marker
    // step keeps; "rock.hmp" gives "rock_hmp_003". For "averyveryverylongname.mdl", 21 + 8 is too
    // long, so the tail becomes "_003" and the base is cut to 15 characters, giving
    // "averyveryverylo_003" with no marker left.
    if (base.size() + tail.size() > kShort) tail.replace(0, 5, "_");  // tail begins with "_mdl_"
    if (base.size() + tail.size() > kShort) base.resize(tail.size() < kShort ? kShort - tail.size() : 0);
    std::string name = base + tail;
    const size_t marker = name.find(kModelNamePrefix);
    if (marker != std::string::npos && ext && *ext)
        name.replace(marker, 5, "_" + std::string(ext).substr(0, 3) + "_");
    return name;
}

}  // namespace

CModelEntity::CModelEntity()
    : entityName(MakeDefaultEntityName(kModelNamePrefix, gLevelState.modelNameCounter)) {
    type = OBJ_MODEL;
    iconShape = CEntityShape::KindShape(EntityShapeKind::kMdl);
    ++liveCount;
}

CModelEntity::~CModelEntity() {
    --liveCount;
}

uint8_t CModelEntity::GetEntityKind() {
    const uint8_t plain = uint8_t((OBJ_MODEL & kEntityKindMask) >> 8);
    if (albedo != 50.0f) return kEntityKindModelExtended;
    // The short record holds SKILL1 to SKILL8 only: a later skill in use
    // needs the long one, with or without an action.
    for (int i = 8; i < kSkillCount; ++i)
        if (skills[i] != 0.0f) return kEntityKindModelExtended;
    if (IsNoName(actionName.c_str())) return plain;
    // A 12-character file name such as "tree_big.mdl" still fits the short record alongside an
    // action.
    if (fileName.size() >= 13) return kEntityKindModelExtended;
    return plain;
}

void CModelEntity::SetEntityName(const char* name) {
    AssignEntityName(*this, entityName, name, kNameLength, kModelNamePrefix, gLevelState.modelNameCounter);
}

void CModelEntity::SetFileName(const char* name) {
    // "ndef" is what the level files write for no file: reading it back
    // must not rename a default-named model after it.
    const fname_t file(IsNoName(name) ? "" : name);
    const char* part = file.GetFileName();
    if (!part || !*part) {
        fileName = kNoName;
        return;
    }
    fileName = part;
    const uint32_t kind = ModelKindOfExtension(file);
    if (kind == kModelTerrain) {
        // Through the slots: a model that already is a terrain keeps its
        // rotation.
        SetRotation(CVec3(kTerrainPitch, 0.0f, 0.0f), 0);
        // Goes through this class's SetScale, which brings a uniform entity scale back to 1 and
        // keeps the body scale at 1.
        SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
    }
    // Set after the terrain steps, so SetRotation above still sees the old kind. An unknown
    // extension clears the kind bits to 0.
    type = (type & ~kModelKindMask) | kind;

    // Only a name that still starts with "_mdl_" is replaced, and the new one is cut to
    // kNameLength.
    if (entityName.compare(0, 5, kModelNamePrefix) == 0) {
        entityName = NameFromFile(fileName, file.GetExt(), entityName).substr(0, kNameLength);
        SetName(entityName.c_str());
    }
}

void CModelEntity::SetAction(const char* name) {
    actionName = TextOrNoName(name);
}

void CModelEntity::Update(const CMat4& parentMatrix, int updateFlags) {
    // Looked up on every update, so the entity follows whatever the document has loaded under that
    // file name; with no file the icon is used.
    shownResource = IsNoName(fileName.c_str()) ? nullptr : FindLoadedResource(fileName.c_str());
    CEntityObj::Update(parentMatrix, updateFlags);
}

int CModelEntity::CanEdit(int kind) {
    switch (GetModelKind()) {
        case kModelTerrain:
            return kind == kEditMove || kind == kEditScale || kind == kEditUniformScale ? 1 : 0;
        case kModelLevel:
            return kind == kEditMove || kind == kEditRotate ? 1 : 0;
        default:
            return kind == kEditMove || kind == kEditRotate || kind == kEditScale || kind == kEditUniformScale
                       ? 1
                       : 0;
    }
}

CLevelObj* CModelEntity::Clone() {
    return CloneByCopyFrom(*this);
}

int CModelEntity::CopyFrom(const CLevelObj* source) {
    const auto* other = dynamic_cast<const CModelEntity*>(source);
    if (!other) return 0;
    CopyEntity(*other);
    // Captured after CopyEntity and before SetFileName can stand a terrain upright or reset its
    // scale. Both are put back through CBody, so the terrain check in this class's SetRotation
    // does not apply.
    const CVec3 keptRotation = rotation;
    const CVec3 keptScale = entityScale;
    SetEntityName(other->entityName.c_str());
    SetFileName(other->fileName.c_str());
    SetAction(other->actionName.c_str());
    std::copy(std::begin(other->skills), std::end(other->skills), std::begin(skills));
    modelFlags = other->modelFlags;
    ambient = other->ambient;
    albedo = other->albedo;
    CBody::SetRotation(keptRotation, 0);
    entityScale = keptScale;
    CBody::SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
    return 1;
}

int CModelEntity::SetRotation(const CVec3& v, int rebuild) {
    if (IsTerrain()) return 0;
    return CLevelObj::SetRotation(v, rebuild);
}

int CModelEntity::SetScale(const CVec3& v, int rebuild) {
    CVec3 d;
    d.SetDiff(v, entityScale);
    // When nothing changes, 0 is returned and the body is left alone.
    if (d == CVec3()) return 0;
    float change = d.x;
    if (std::fabs(d.y) >= std::fabs(change)) change = d.y;
    if (std::fabs(d.z) >= std::fabs(change)) change = d.z;
    // From (1, 1, 1) to (1, 3, 2) the differences are 0, 2 and 1; the largest is 2, so the scale
    // becomes (3, 3, 3). A tie such as (1, -1, 0) takes the later axis, -1.
    const float s = entityScale.x + change;
    entityScale.Set(s, s, s);
    return CBody::SetScale(CVec3(1.0f, 1.0f, 1.0f), rebuild);
}

int CModelEntity::AppendClassPages(PropertyPageList& list) {
    list.Append(modelPage);
    list.Append(actionPage);
    return 2;
}
