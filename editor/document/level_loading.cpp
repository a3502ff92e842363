#include "editor/document/level_loading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/document/commands/command_sets.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/files/side_file_reader.h"
#include "editor/document/level_loaded_hooks.h"
#include "editor/document/map_properties.h"
#include "editor/document/model_import.h"
#include "editor/document/project_pages.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/level_palette.h"
#include "editor/document/textures/texture_services.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "editor/document/ziv_view.h"
#include "level/blocks/block_object.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/tree_depth.h"
#include "level/entities/entity_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "level/files/level_reader.h"
#include "level/files/lvx_reader.h"
#include "level/files/reader_block.h"
#include "level/imports/brush_map_reader.h"
#include "level/imports/text_dump_reader.h"
#include "level/objects/group_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"
#include "library/file.h"
#include "library/file_name.h"

LoadState gLoadState;

namespace {

constexpr const char kDefaultPalette[] = "palette.pcx";
constexpr int kNameChars = 19;

bool IsGroupType(const CLevelObj* object) {
    const uint32_t family = object->type & kObjFamilyMask;
    return family == OBJ_GROUP || family == OBJ_ROOT;
}

}  // namespace

bool ReportReaderError(CLevelReader& reader, int index) {
    if (CZIVDoc* doc = ZivDocument()) doc->NoteLoadError();
    if (gLoadState.errorsQuiet) return !gLoadState.abort;
    const char* const* messages = nullptr;
    int second = 0;
    const int count = reader.GetErrors(messages, second);
    std::string text = LoadResString(kStrLoadError);
    if (index < 0) {
        text += '\n';
        if (count > 0) {
            text += messages[0];
        } else if (auto* lvx = dynamic_cast<CLvxReader*>(&reader)) {
            text += lvx->GetPath();
        }
        text += '\n';
    } else {
        char line[48];
        std::snprintf(line, sizeof line, "  object #%d\n", index);
        text += line;
        if (count > 0) {
            text += messages[0];
            text += '\n';
        }
    }
    const int answer = index >= 0 ? ButtonMessageBox(text.c_str(), kStrYes, kStrYesToAll, kStrCancel)
                                  : ButtonMessageBox(text.c_str(), kStrYes, 0, 0);
    if (answer == kStrCancel) {
        gLoadState.abort = 1;
        return false;
    }
    if (answer == kStrYesToAll) gLoadState.errorsQuiet = 1;
    return true;
}

namespace {

// The entity of an item's record (its kind decides, and which kinds a mode
// takes); null for the world and sun blocks, which set document values.
CLevelObj* MakeEntity(const ReaderItem& item, int mode, CVec3& position, CVec3& rotation, CVec3& scale,
                      CLevelReader& reader) {
    const ReaderEntity& record = *item.entity;
    const int kind = record.classIndex;
    const int length = record.textLength;
    uint32_t code = 0;
    switch (kind) {
        case 0:
        case 5:
            if (mode == kLoadLevel)
                ParseEditorSection(kind, record.text, length, nullptr, mode, &position, &rotation, &scale,
                                   &reader);
            return nullptr;
        case 1:
            if (mode != kLoadLevel) return nullptr;
            code = OBJ_START;
            break;
        case 2:
            code = OBJ_LIGHT;
            break;
        case 3:
        case 7:
            code = OBJ_MODEL;
            break;
        case 4:
            code = OBJ_SOUND;
            break;
        case 6:
            code = OBJ_PATH;
            break;
        default:
            // A kind the editor does not know keeps its text.
            if ((kind >= 0 && kind <= 7) || mode != kLoadLevel) return nullptr;
            code = OBJ_ENTITY;
            break;
    }
    if (mode != kLoadLevel && mode != kLoadImport) return nullptr;
    CLevelObj* entity = CLevelObj::Create(code);
    if (!entity) return nullptr;
    char name[kNameChars + 1] = {};
    std::strncpy(name, record.name[0] ? record.name : record.keyword, kNameChars);
    entity->SetName(name);
    ParseEditorSection(kind, record.text, length, entity, mode, &position, &rotation, &scale, &reader);
    return entity;
}

// Items a child list may not name again: those built (or being built) since
// the outermost BuildObjectTree began. A file whose lists name an ancestor
// would otherwise be built without end, and one that names an item under
// two groups would repeat it. Nesting deeper than any level needs is refused
// too, before it exhausts the stack. Only the reference is refused: the item
// stays where it was built.
struct TreeWalk {
    // The same limit the edits keep to (tree_depth.h): items from the root
    // down, both counted.
    static constexpr int kMaxDepth = kMaxLevelDepth;
    std::unordered_set<int> built;
    std::unordered_set<int> open;  // the item being built and its ancestors
    int depth = 0;
};
TreeWalk gTreeWalk;

// Why a child list may not name the item here; empty when it may.
std::string RefusedReference(int index) {
    if (gTreeWalk.open.count(index)) return "object " + std::to_string(index) + " would hold itself";
    if (gTreeWalk.built.count(index)) return "object " + std::to_string(index) + " is named a second time";
    if (gTreeWalk.depth >= TreeWalk::kMaxDepth)
        return "groups nested deeper than " + std::to_string(TreeWalk::kMaxDepth);
    return {};
}

CLevelObj* BuildItem(CLevelReader& reader, int index, int mode);

}  // namespace

CLevelObj* BuildObjectTree(CLevelReader& reader, int index, int mode) {
    if (gLoadState.abort) return nullptr;
    if (gTreeWalk.depth == 0) {
        gTreeWalk.built.clear();
        gTreeWalk.open.clear();
    }
    // The child lists are checked before they get here (with the line of
    // the reference); this guards any other caller.
    if (!RefusedReference(index).empty()) {
        ReportReaderError(reader, index);
        return nullptr;
    }
    gTreeWalk.built.insert(index);
    gTreeWalk.open.insert(index);
    ++gTreeWalk.depth;
    CLevelObj* result = BuildItem(reader, index, mode);
    --gTreeWalk.depth;
    gTreeWalk.open.erase(index);
    return result;
}

namespace {

CLevelObj* BuildItem(CLevelReader& reader, int index, int mode) {
    ReaderItem item;
    if (!reader.ReadItem(item, index, 0)) {
        ReportReaderError(reader, index);
        return nullptr;
    }
    // The record named children that are not there: said, and the item is
    // built with the others.
    if (item.flags & kItemDroppedChildren) ReportReaderError(reader, index);
    CVec3 position(0.0f, 0.0f, 0.0f), rotation(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f);
    if (item.flags & kItemHasPlacement) {
        position = item.position;
        rotation = item.rotation;
        scale = item.scale;
    }
    char name[kNameChars + 1] = {};
    std::strncpy(name, item.name, kNameChars);
    // The reader's records change with the next item: children come last.
    const bool hasName = (item.flags & kItemHasName) != 0;
    const std::vector<int32_t> children =
        (item.flags & kItemHasChildren) && item.children
            ? std::vector<int32_t>(item.children, item.children + item.childCount)
            : std::vector<int32_t>();
    const bool hasChildren = (item.flags & kItemHasChildren) != 0;

    CLevelObj* block = nullptr;
    if (item.flags & kItemHasBlock) {
        block = BlockFromReaderItem(reader, item);
        if (!block) return nullptr;
    }
    CLevelObj* entity = nullptr;
    if ((item.flags & kItemHasEntity) && item.entity) {
        scale = CVec3(1.0f, 1.0f, 1.0f);
        entity = MakeEntity(item, mode, position, rotation, scale, reader);
    }
    CGroupObj* group = nullptr;
    if (hasChildren) {
        group = new CGroupObj;
        for (size_t k = 0; k < children.size() && !gLoadState.abort; ++k) {
            const std::string refused = RefusedReference(children[k]);
            if (!refused.empty()) {
                reader.NoteRefusedChild(index, int(k), refused.c_str());
                ReportReaderError(reader, children[k]);
            } else if (CLevelObj* object = BuildObjectTree(reader, children[k], mode)) {
                group->AppendChild(object);
            }
        }
    }

    std::vector<CLevelObj*> parts;
    if (group) parts.push_back(group);
    if (block) parts.push_back(block);
    if (entity) parts.push_back(entity);
    if (parts.empty()) return nullptr;
    CLevelObj* result = parts.front();
    if (parts.size() > 1) {
        auto* holder = new CGroupObj;
        for (CLevelObj* part : parts) holder->AppendChild(part);
        result = holder;
    }
    result->CBody::SetPosition(position, 0);
    result->CBody::SetRotation(rotation, 0);
    result->CBody::SetScale(scale, 0);
    if (hasName) result->SetName(name);
    return result;
}

}  // namespace

CLevelObj* LoadLevelFromReader(const char* path, CLevelReader& reader, int mode) {
    gLoadState = LoadState();
    gLoadState.loading = 1;
    if (!reader.Open(path)) {
        ReportReaderError(reader, -1);
        gLoadState.loading = 0;
        return nullptr;
    }
    if (mode == kLoadLevel) {
        ReaderInfo info;
        CZIVDoc* doc = ZivDocument();
        const bool hasInfo = reader.GetInfo(info);
        if (hasInfo) gLoadState.fileObjects = std::max(0, int(info.objectCount));
        if (doc && hasInfo && info.kind == kReaderKindLevel && (info.flags & kReaderInfoEditorSection) &&
            info.editorSection) {
            if (const uint8_t* palette = info.editorSection->GetPalette()) doc->ApplyLevelPalette(palette);
            for (const ReaderWadEntry& wad : info.editorSection->wads) doc->FindOrAddWadEntry(wad.name);
        }
        ReadEditorFile(path);
    }
    const fname_t file(path);
    SetStatusPaneText(kStrPaneStatus,
                      FormatMessageText(LoadResString(kStrLoading), file.GetFileName()).c_str());
    CLevelObj* result = BuildObjectTree(reader, 0, mode);
    if (gLoadState.abort) {
        delete result;
        result = nullptr;
    }
    if (!result) result = new CGroupObj;
    if (!IsGroupType(result)) {
        auto* group = new CGroupObj;
        group->AppendChild(result);
        result = group;
    }
    if (mode == kLoadLevel) {
        result->type = OBJ_ROOT;
        result->SetName("Root");
    }
    SetStatusPaneText(kStrPaneStatus, "");
    gLoadState.loading = 0;
    return result;
}

bool CZIVDoc::InitNewLevel() {
    if (treeState) {
        treeState->Destroy();
        delete treeState;
    }
    treeState = new CLevelTreeState;
    if (!treeState->CreateRoot()) return false;
    searchpath::ChangeDirectory(searchpath::GetWorkFolder());
    SetLevelPath(GetPathName().c_str());
    SetLevelPalette(kDefaultPalette);
    ::SetLevelPalette(kDefaultPalette);
    return true;
}

bool CZIVDoc::LoadLevel(std::string& path) {
    std::string full;
    if (!FileExists(path.c_str(), &full)) return false;
    // The level's name is the file's own, which saves write exactly.
    full = file_t::SystemPath(full.c_str());
    const fname_t file(full.c_str());
    // A relative name becomes the bare file name: the level's folder becomes
    // the current folder below, where that name finds the file again.
    // A name found in another case becomes the file's own.
    path = !path.empty() && path[0] != '/' && path[0] != '\\' ? std::string(file.GetFileName()) : full;
    std::unique_ptr<CLevelReader> reader = MakeLevelReader(file.GetFullPath());
    if (!reader) return false;

    SetLevelPath(full.c_str());
    const std::string folder(full, 0, size_t(file.GetDirLen()));
    searchpath::SetWorkFolder(folder.c_str());
    searchpath::ChangeDirectory(folder.c_str());

    CLevelObj* top = LoadLevelFromReader(full.c_str(), *reader, kLoadLevel);
    if (!top) return false;
    if (treeState) {
        treeState->Destroy();
        delete treeState;
    }
    treeState = new CLevelTreeState;
    treeState->Release(1);
    SetLevelRoot(static_cast<CGroupObj*>(top));
    if (mapProperties.paletteFile.empty()) SetLevelPalette(kDefaultPalette);
    return true;
}

std::unique_ptr<CLevelObj> CZIVDoc::LoadLevelGroup(const char* path) {
    CLvxReader reader;
    return std::unique_ptr<CLevelObj>(LoadLevelFromReader(path, reader, kLoadResource));
}

std::unique_ptr<CLevelObj> CZIVDoc::ImportModel(const char* path) {
    return std::unique_ptr<CLevelObj>(ImportModelAsEntity(path, kLoadResource));
}

std::unique_ptr<CLevelReader> MakeLevelReader(const char* path) {
    const fname_t file(path);
    if (file.HasExtIn("*.$$m *.map")) return std::make_unique<CBrushMapReader>();
    if (file.HasExtIn("*.lvx")) return std::make_unique<CLvxReader>();
    if (file.HasExtIn("*.qle")) return std::make_unique<CTextDumpReader>();
    return nullptr;
}

namespace {

void CallHook(void (*hook)()) {
    if (hook) hook();
}

}  // namespace

// After every new or loaded level, in this order: objects numbered; Add
// menus; the views' renderers started with the view colours; the game's
// scripts scanned and the WAD files read; textures prepared, then every
// resource located and the displayable ones loaded; the project pages; the
// objects refreshed and their textures looked up; the scope is the level's
// one top group when it has exactly one; the object states of the side file
// (they need the numbers and the Objects tree); every command bound and
// Object Select run; views redrawn, the level unmodified, the views' tool
// modes and the resources' cached names forgotten; ready.
void CZIVDoc::OnLevelLoaded() {
    CGroupObj* root = gLevelState.root;
    const int count = root ? root->Renumber() : 0;
    CallHook(LevelLoadedHooks.refreshAddMenus);
    for (int next = 0; next >= 0;) {
        CZIVView* view = GetView(next, &next);
        if (!view) break;
        if (view->renderer) view->renderer->Start();
        if (ViewDocumentHooks.applyViewColors) ViewDocumentHooks.applyViewColors(view);
    }
    scripts.ScanProject();
    LoadDocumentWads();
    SetStatusPaneText(kStrPaneStatus, "Create Textures");
    PrepareDocumentTextures();
    resources.ClearResourceNameCaches();
    resources.LocateResources();
    resources.LoadAllResources();
    CreateProjectPages();
    CLevelObj* scope = root;
    if (root) {
        root->Refresh(-1);
        ApplyObjectColors(nullptr);
        root->RefreshTextures(3);
        if (root->GetChildCount() == 1 && IsObjFamily(root->GetChild(0)->type, OBJ_GROUP))
            scope = root->GetChild(0);
        SetScope(scope, 0, 0);
        if (CGroupObj* current = gLevelState.currentGroup) ExpandObjectTreeItem(current);
        if (levelPath) ReadEditorObjects(levelPath->GetFullPath(), root, count);
    }
    InstallCommands(1, BaseCommandSet, nullptr);
    InstallCommands(0, FullCommandSet, nullptr);
    ExecuteCommand(33);
    RedrawAllViews();
    SetModifiedFlag(0);
    CallHook(LevelLoadedHooks.detachToolModesFromViews);
    resources.ClearResourceNameCaches();
    // What the side file gave (or nothing, for a new level): the work that
    // later counts as unsaved.
    RememberSideFileWork();
    levelReady = 1;
}
