// The document's add-object operations: cubes, entities, primitives, entity
// files and prefabs, each placed in the scope in one undo step and selected.

#include "editor/document/add_objects.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "editor/document/commands/command_services.h"
#include "editor/document/cube_templates.h"
#include "editor/document/level_loading.h"
#include "editor/document/resources/add_menus.h"
#include "editor/document/resources/primitive_list.h"
#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_kinds.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/blocks/block_object.h"
#include "level/entities/entity_object.h"
#include "level/files/level_reader.h"
#include "level/imports/entity_keys.h"
#include "level/math/matrix.h"
#include "level/objects/group_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

// The hook the Insert menu goes through: ShowInsertMenu calls trackInsertMenu only when it is set,
// so with a null pointer the command does nothing and no menu appears.
AddObjectHookSet AddObjectHooks;

namespace {

// Every placement below refreshes with kRefreshAll, except AddPrefab, which uses
// kRefreshAllButTextureLock right after it turns texture lock on.
constexpr int kRefreshAll = -1;
constexpr int kRefreshAllButTextureLock = -17;

// Maps a world point into the current group's local space with the affine inverse of the group's
// world matrix; with the group moved by (10,0,0), the point (12,0,0) becomes (2,0,0). The current
// group must exist, and every caller checks that before this runs.
CVec3 ToScopeSpace(const CVec3& world) {
    CMat4 inverse;
    CMat4::AffineInverse(inverse, gLevelState.currentGroup->worldMatrix);
    CVec3 local;
    inverse.TransformPointTo(local, world);
    return local;
}

// Into the scope in its own undo step and selected; deleted when the scope
// refuses it.
int AddToScope(CZIVDoc& doc, CLevelObj* object) {
    // On failure the object is deleted here, so a caller must never use the pointer after a 0
    // return; it is kept only when the scope accepts it.
    if (!doc.AddObject(object, gLevelState.currentGroup)) {
        delete object;
        return 0;
    }
    doc.Select(object);
    return 1;
}

// A block or a group of blocks: placed, refreshed, added and selected.
int PlaceGeometry(CZIVDoc& doc, CLevelObj* object, const CVec3& position, const CVec3& rotation) {
    // Only the position is moved into scope space; the rotation is passed on exactly as given.
    object->SetPosition(ToScopeSpace(position), 1);
    object->SetRotation(rotation, 1);
    object->Refresh(kRefreshAll);
    return AddToScope(doc, object);
}

// Builds a cube with the same scale on all three axes. The hollow cube is a group whose wall
// thickness comes from the editor settings, and it gets colours and textures wall by wall; the
// solid cube gets them on itself. The result is 0 without a current group or when the cube cannot
// be made.
int AddCubeScaled(CZIVDoc& doc, const CVec3& position, const CVec3& rotation, int hollow, float scale) {
    if (!gLevelState.currentGroup) return 0;
    const CVec3 scales(scale, scale, scale);
    CLevelObj* cube = nullptr;
    if (hollow) {
        cube = MakeHollowCube(scales, float(gSettings.editor.hollowWall));
        if (!cube) return 0;
        // The cast relies on MakeHollowCube returning a group object.
        auto* group = static_cast<CGroupObj*>(cube);
        for (CLevelObj* wall : group->children) {
            ApplyObjectColors(wall);
            wall->RefreshTextures(3);
        }
    } else {
        cube = MakeSolidCube(scales);
        if (!cube) return 0;
        ApplyObjectColors(cube);
        cube->RefreshTextures(3);
    }
    return PlaceGeometry(doc, cube, position, rotation);
}

// An entity placed, its rotation given in degrees.
int PlaceEntity(CZIVDoc& doc, CLevelObj* entity, const CVec3& position, const CVec3& rotation) {
    entity->SetPosition(ToScopeSpace(position), 1);
    // Entity rotations come in as degrees and are converted to radians before being set; geometry
    // rotations are not converted.
    CVec3 radians = rotation;
    MapAnglesToRadians(radians);
    // The qualified call runs CBody's SetRotation directly and skips any override in the entity's
    // own class.
    entity->CBody::SetRotation(radians, 1);
    entity->Refresh(kRefreshAll);
    ApplyObjectColors(entity);
    return AddToScope(doc, entity);
}

// Returns the text after the last '/' or '\\': "a/b\\c.mdl" gives "c.mdl", a path without a
// separator is returned whole, and a path that ends in a separator gives an empty name.
std::string FileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

}  // namespace

// The three cube sizes differ only in scale: 1, 2 and 4.
int CZIVDoc::AddCube(const CVec3& position, const CVec3& rotation, int hollow) {
    return AddCubeScaled(*this, position, rotation, hollow, 1.0f);
}

int CZIVDoc::AddCubeMedium(const CVec3& position, const CVec3& rotation, int hollow) {
    return AddCubeScaled(*this, position, rotation, hollow, 2.0f);
}

int CZIVDoc::AddCubeLarge(const CVec3& position, const CVec3& rotation, int hollow) {
    return AddCubeScaled(*this, position, rotation, hollow, 4.0f);
}

int CZIVDoc::AddEntity(const CVec3& position, const CVec3& rotation, uint32_t type) {
    // Only types from OBJ_ENTITY through OBJ_PATH are accepted; any other type returns 0 before
    // anything is created.
    if (type < OBJ_ENTITY || type > OBJ_PATH || !gLevelState.currentGroup) return 0;
    CLevelObj* entity = CLevelObj::Create(type);
    if (!entity) return 0;
    return PlaceEntity(*this, entity, position, rotation);
}

int CZIVDoc::AddPrimitive(const CVec3& position, const CVec3& rotation, const char* listFile,
                          const char* name) {
    if (!gLevelState.currentGroup || !listFile || !name) return 0;
    long size = 0;
    const std::unique_ptr<unsigned char[]> data = ReadResourceFile(listFile, &size);
    if (!data) return 0;
    const char* text = reinterpret_cast<const char*>(data.get());
    size_t at = 0, start = 0, length = 0;
    std::string found;
    // Scans the list file's entries and compares names without regard to case; the first match is
    // the one built. When no name matches, the result is 0 with no message, unlike a malformed
    // entry.
    while (NextPrimitiveName(text, size_t(size), at, found, start, length)) {
        if (strcasecmp(found.c_str(), name) != 0) continue;
        PrimitiveShape shape;
        std::string error;
        CBlockObj* block = nullptr;
        // A failure in either parsing or building leaves block null, and error then holds the text
        // that the message box shows.
        if (ParsePrimitive(text + start, length, shape, error)) block = BuildPrimitiveBlock(shape, error);
        if (!block) {
            // A broken entry must not pass silently: the user would see
            // nothing happen and not know why.
            ShowEditorMessageBox(("The primitive \"" + found + "\" of " + listFile + " is malformed:\n" +
                                  error + ".\nNothing was added.")
                                     .c_str());
            return 0;
        }
        ApplyObjectColors(block);
        block->RefreshTextures(3);
        return PlaceGeometry(*this, block, position, rotation);
    }
    return 0;
}

int CZIVDoc::AddResourceEntity(const CVec3& position, const CVec3& rotation, const char* file, int copy) {
    if (!gLevelState.currentGroup || !file || !*file) return 0;
    const uint32_t type = EntityTypeForResourceKind(ResourceKindFromName(file));
    // A file whose kind maps to a type outside this range returns 0 without any message.
    if (type < OBJ_ENTITY || type > 0x8FFFF) return 0;
    CResourceEntry entry(file);
    const std::string name = FileNameOf(file);
    if (!entry.IsValidName()) {
        MessageBoxId(kStrInvalidName, name.c_str());
        return 0;
    }
    // The family test masks off the low 8 bits of the type, so any model type allows names up to
    // 33 characters and every other type allows 13. For example, a 20-character name on a
    // non-model entity shows the message and returns 0.
    const int limit = (type & 0xFFFFFF00u) == OBJ_MODEL ? 33 : 13;
    if (int(name.size()) > limit) {
        char text[512];
        // The loaded format text is given the name and then the limit, in that order.
        std::snprintf(text, sizeof text, LoadResString(kStrNameTooBig), name.c_str(), limit);
        ShowEditorMessageBox(text);
        return 0;
    }
    CLevelObj* made = CLevelObj::Create(type);
    // A type that Create makes but that is not an entity object is deleted here, so nothing is
    // leaked.
    auto* entity = dynamic_cast<CEntityObj*>(made);
    if (!entity) {
        delete made;
        return 0;
    }
    // The copy is made only after every check has passed, so a rejected file is never copied. The
    // menu service passes 0, so it never copies.
    if (copy) searchpath::CopyResourceFile(file);
    entity->SetFileName(name.c_str());
    return PlaceEntity(*this, entity, position, rotation);
}

int CZIVDoc::AddPrefab(const CVec3& position, const CVec3& rotation, const char* file) {
    if (!gLevelState.currentGroup || !file) return 0;
    std::string path;
    // The resolved path, not the name as given, is what the reader opens and what the object is
    // later named after.
    if (!ResourceExists(file, &path)) return 0;
    const std::unique_ptr<CLevelReader> reader = MakeLevelReader(path.c_str());
    if (!reader) return 0;
    CLevelObj* object = LoadLevelFromReader(path.c_str(), *reader, kLoadImport);
    if (!object) return 0;
    if (IsObjFamily(object->type, OBJ_GROUP) || IsObjFamily(object->type, OBJ_ROOT)) {
        auto* outer = static_cast<CGroupObj*>(object);
        // A file whose outer group or root holds exactly one group is unwrapped. The inner group
        // is detached first, so deleting the outer one leaves it alone.
        if (outer->children.size() == 1 && IsObjFamily(outer->children[0]->type, OBJ_GROUP)) {
            CLevelObj* inner = outer->RemoveChild(outer->children[0]);
            delete outer;
            object = inner;
        }
    }
    object->SetPosition(ToScopeSpace(position), 1);
    object->SetRotation(rotation, 1);
    // Texture lock is turned on before the refresh, and the refresh value used here leaves that
    // setting as it is.
    object->SetTextureLock(1);
    object->Refresh(kRefreshAllButTextureLock);
    ApplyObjectColors(object);
    object->RefreshTextures(11);
    fname_t name(path.c_str());
    object->SetName(name.GetBaseName());
    return AddToScope(*this, object);
}

void CZIVDoc::ShowInsertMenu() {
    // Without a tree state, a level root or a current group, the call returns before the hook
    // runs.
    if (!treeState || !gLevelState.root || !gLevelState.currentGroup) return;
    if (AddObjectHooks.trackInsertMenu) AddObjectHooks.trackInsertMenu();
}

namespace {

CZIVDoc* OpenDocument() {
    return ZivDocument();
}

int AddCubeService(int size, int hollow, const CVec3& at) {
    CZIVDoc* doc = OpenDocument();
    if (!doc) return 0;
    // This default-constructed vector is the rotation for every service in this namespace.
    const CVec3 none;
    // Sizes 0, 1 and 2 pick scales 1, 2 and 4; any other size returns 0 and adds nothing.
    switch (size) {
        case 0:
            return doc->AddCube(at, none, hollow);
        case 1:
            return doc->AddCubeMedium(at, none, hollow);
        case 2:
            return doc->AddCubeLarge(at, none, hollow);
        default:
            return 0;
    }
}

int AddEntityService(uint32_t type, const CVec3& at) {
    CZIVDoc* doc = OpenDocument();
    return doc ? doc->AddEntity(at, CVec3(), type) : 0;
}

int AddPrimitiveService(const char* listFile, const char* name, const CVec3& at) {
    CZIVDoc* doc = OpenDocument();
    return doc ? doc->AddPrimitive(at, CVec3(), listFile, name) : 0;
}

int AddPrefabService(const char* file, const CVec3& at) {
    CZIVDoc* doc = OpenDocument();
    return doc ? doc->AddPrefab(at, CVec3(), file) : 0;
}

int AddEntityFileService(const char* file, const CVec3& at) {
    CZIVDoc* doc = OpenDocument();
    return doc ? doc->AddResourceEntity(at, CVec3(), file, 0) : 0;
}

bool AddMenuEntryService(unsigned id, std::string& first, std::string& second) {
    return OnAddMenuEntry(id, first, second);
}

void ShowInsertService() {
    if (CZIVDoc* doc = OpenDocument()) doc->ShowInsertMenu();
}

}  // namespace

void InstallAddObjectServices() {
    CommandServices.addCube = &AddCubeService;
    CommandServices.addEntity = &AddEntityService;
    CommandServices.addPrimitive = &AddPrimitiveService;
    CommandServices.addPrefab = &AddPrefabService;
    CommandServices.addEntityFile = &AddEntityFileService;
    CommandServices.addMenuEntry = &AddMenuEntryService;
    CommandServices.showInsertPopup = &ShowInsertService;
}

// Sets the same seven service pointers that InstallAddObjectServices fills back to null.
void RemoveAddObjectServices() {
    CommandServices.addCube = nullptr;
    CommandServices.addEntity = nullptr;
    CommandServices.addPrimitive = nullptr;
    CommandServices.addPrefab = nullptr;
    CommandServices.addEntityFile = nullptr;
    CommandServices.addMenuEntry = nullptr;
    CommandServices.showInsertPopup = nullptr;
}
