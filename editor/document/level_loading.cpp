#include "editor/document/level_loading.h"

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
#include "editor/document/map_properties.h"
#include "editor/document/project_pages.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/level_palette.h"
#include "editor/document/textures/texture_services.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/blocks/block_object.h"
#include "level/editing/level_tree_state.h"
#include "level/entities/entity_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "level/files/level_line_scanner.h"
#include "level/files/level_reader.h"
#include "level/files/lvx_reader.h"
#include "level/imports/entity_keys.h"
#include "level/objects/group_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"
#include "library/file_name.h"
#include "library/lex.h"

LoadState gLoadState;

namespace {

constexpr const char kDefaultPalette[] = "palette.pcx";
constexpr int kNameChars = 19;

bool IsGroupType(const CLevelObj* object) {
    const uint32_t family = object->type & kObjFamilyMask;
    return family == OBJ_GROUP || family == OBJ_ROOT;
}

// A file name of a body line: the angle brackets around it removed.
std::string FileNameOf(const char* line) {
    std::string name;
    LevelLineScanner s(line);
    const char* word;
    size_t length;
    if (!s.Word(word, length)) return name;
    name.assign(word, length);
    if (!name.empty() && name.front() == '<') name.erase(0, 1);
    if (!name.empty() && name.back() == '>') name.pop_back();
    return name;
}

// "ndef" stands for no name.
const char* NameOrNull(const std::string& name) {
    return name.empty() || name == "ndef" ? nullptr : name.c_str();
}

// A flags word: binary digits with a quote mark that is dropped.
uint32_t FlagsOf(const char* text) {
    std::string digits;
    LevelLineScanner s(text);
    const char* word;
    size_t length;
    if (!s.Word(word, length)) return 0;
    for (size_t i = 0; i < length; ++i)
        if (word[i] != '\'') digits += word[i];
    return uint32_t(CLex::BinToLong(digits.c_str()));
}

std::string FirstWord(const char* line) {
    LevelLineScanner s(line);
    const char* word;
    size_t length;
    return s.Word(word, length) ? std::string(word, length) : std::string();
}

// The text as a kept entity text: each line re-indented by its braces,
// four blanks a level.
std::string Reindented(const char* text, int length) {
    std::string out;
    int level = 0;
    const std::string all(text, size_t(length));
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        line.erase(0, first == std::string::npos ? line.size() : first);
        for (char c : line)
            if (c == '}' && level > 0) --level;
        if (!out.empty()) out += '\n';
        out.append(size_t(level) * 4, ' ');
        out += line;
        for (char c : line)
            if (c == '{') ++level;
        if (end == all.size()) break;
    }
    return out;
}

// One body line of the world's block (kind 0).
void WorldItem(CZIVDoc* doc, int item, const char* line, bool braced) {
    LevelLineScanner s(line);
    float number = 0.0f;
    int32_t whole = 0;
    int rgb[3];
    switch (item) {
        case 0:
            if (braced && doc) doc->FindOrAddWadEntry(NameOrNull(FileNameOf(line)));
            break;
        case 1:
            if (doc) doc->SetLevelPalette(NameOrNull(FileNameOf(line)));
            break;
        case 2:
            if (s.Int(whole)) SetNexus(whole);
            break;
        case 3:
            if (s.Real(number)) SetSunAzimuth(number);
            break;
        case 4:
            if (s.Real(number)) SetSunElevation(number);
            break;
        case 5:
            if (doc) doc->SetMainScript(NameOrNull(FileNameOf(line)));
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            if (PercentToByte(line, &rgb[0], &rgb[1], &rgb[2])) SetFogColor(item - 6, rgb[0], rgb[1], rgb[2]);
            break;
        case 10:
            if (PercentToByte(line, &rgb[0], &rgb[1], &rgb[2])) SetSunColor(rgb[0], rgb[1], rgb[2]);
            break;
        case 11:
            if (PercentToByte(line, &rgb[0], &rgb[1], &rgb[2])) SetAmbientColor(rgb[0], rgb[1], rgb[2]);
            break;
        default:
            break;
    }
}

void LightItem(CLightEntity& light, int item, const char* line) {
    if (item != 0) return;
    LevelLineScanner s(line);
    float percent[3];
    for (float& p : percent)
        if (!s.Real(p)) return;
    light.SetColor(uint8_t(PercentToByte(percent[0])), uint8_t(PercentToByte(percent[1])),
                   uint8_t(PercentToByte(percent[2])));
    float range = 300.0f;
    s.Real(range);
    light.SetRange(range);
    s.SkipBlanks();
    if (!s.AtEnd()) light.lightFlags = FlagsOf(s.Position());
}

void SoundItem(CSoundEntity& sound, int item, const char* line) {
    LevelLineScanner s(line);
    switch (item) {
        case 0: {
            const std::string name = FileNameOf(line);
            if (NameOrNull(name)) AddResource(name.c_str());
            sound.SetFileName(name.c_str());
            break;
        }
        case 1:
            sound.soundFlags = FlagsOf(line);
            break;
        case 2:
            s.Int(sound.volume) && s.Int(sound.pitch) && s.Int(sound.time) && s.Int(sound.range);
            break;
        default:
            break;
    }
}

void ModelItem(CModelEntity& model, int item, const char* line, CVec3& modelScale) {
    LevelLineScanner s(line);
    switch (item) {
        case 0:
            s.Real(modelScale.x) && s.Real(modelScale.y) && s.Real(modelScale.z);
            break;
        case 1: {
            const std::string name = FileNameOf(line);
            if (NameOrNull(name)) AddResource(name.c_str());
            model.SetFileName(name.c_str());
            break;
        }
        case 2:
            model.SetEntityName(NameOrNull(FirstWord(line)));
            break;
        case 3:
            model.SetAction(NameOrNull(FirstWord(line)));
            break;
        case 4:
            for (float& skill : model.skills)
                if (!s.Real(skill)) break;
            break;
        case 5:
            model.modelFlags = FlagsOf(line);
            break;
        case 6:
            s.Real(model.ambient);
            break;
        case 7:
            s.Real(model.albedo);
            break;
        default:
            break;
    }
}

struct PathReading {
    int32_t nodeCount = 0;
    CVec3 first;
};

// False when a node line holds fewer than three numbers.
bool PathItem(CPathEntity& path, int item, const char* line, bool braced, PathReading& st, CVec3* position) {
    LevelLineScanner s(line);
    if (item == 0) {
        path.ClearNodes();
        path.SetEntityName(NameOrNull(FirstWord(line)));
    } else if (item == 1) {
        s.Real(path.pathParameter);
    } else if (item == 2) {
        s.Int(st.nodeCount);
    } else if (item < 3 + st.nodeCount) {
        CVec3 p;
        if (!s.Real(p.x) || !s.Real(p.y) || !s.Real(p.z)) return false;
        if (item == 3) {
            st.first = p;
            path.AddNode(CVec3(0.0f, 0.0f, 0.0f));
            if (braced && position) *position = p;
        } else {
            const CVec3 d(p.x - st.first.x, p.y - st.first.y, p.z - st.first.z);
            // The level source keeps its nodes turned a quarter.
            path.AddNode(braced ? d : CVec3(-d.y, d.x, d.z));
        }
    }
    return true;
}

// The body from the lexer's next line to its "}" line: 1, or 0 when the text
// ends first or a line cannot be read.
int ReadBody(CLex& lex, int kind, CLevelObj* entity, bool braced, CVec3* position) {
    CZIVDoc* doc = ZivDocument();
    auto* light = dynamic_cast<CLightEntity*>(entity);
    auto* sound = dynamic_cast<CSoundEntity*>(entity);
    auto* model = dynamic_cast<CModelEntity*>(entity);
    auto* path = dynamic_cast<CPathEntity*>(entity);
    auto* start = dynamic_cast<CStartEntity*>(entity);
    CVec3 modelScale(1.0f, 1.0f, 1.0f);
    PathReading pathState;
    int result = 0;
    for (int item = 0;; ++item) {
        const char* line = NextLevelLine(lex);
        if (!line) break;
        if (line[0] == '}') {
            result = 1;
            break;
        }
        if (kind == 0) {
            WorldItem(doc, item, line, braced);
        } else if (kind == 1 && start) {
            if (item == 0) start->SetEntityName(NameOrNull(FirstWord(line)));
        } else if (kind == 2 && light) {
            LightItem(*light, item, line);
        } else if (kind == 4 && sound) {
            SoundItem(*sound, item, line);
        } else if (kind == 5) {
            float number = 0.0f;
            if (item == 0 && LevelLineScanner(line).Real(number)) SetSunAzimuth(number);
            if (item == 1 && LevelLineScanner(line).Real(number)) SetSunElevation(number);
        } else if (kind == 6 && path) {
            if (!PathItem(*path, item, line, braced, pathState, position)) break;
        } else if ((kind == 3 || kind == 7) && model) {
            ModelItem(*model, item, line, modelScale);
        }
    }
    if (model) {
        model->CBody::SetRotation(*model->GetRotation(), 0);
        model->entityScale = modelScale;
    }
    return result;
}

}  // namespace

int PercentToByte(float percent) {
    const double product = std::round(double(percent) * 2.55 * 100.0) / 100.0;
    const double value = std::ceil(product);
    if (!(value > 0.0)) return 0;
    // Only the low byte counts.
    return value >= 2147483647.0 ? 255 : int(int64_t(value) & 0xFF);
}

bool PercentToByte(const char* text, int* red, int* green, int* blue) {
    LevelLineScanner s(text);
    float v[3];
    for (float& x : v)
        if (!s.Real(x)) return false;
    *red = PercentToByte(v[0]);
    *green = PercentToByte(v[1]);
    *blue = PercentToByte(v[2]);
    return true;
}

int ParseEditorSection(int kind, const char* text, int length, CLevelObj* entity, int mode, CVec3* position,
                       CVec3*, CVec3*, CLevelReader*) {
    if (!text || length <= 0) return 0;
    if (mode == kLoadResource) return 1;
    if (kind < 0) kind = -1;
    const std::string copy(text, size_t(length));
    const bool keepText = kind > 7 || kind == -1;
    CLex lex(copy.data(), long(copy.size()));
    const char* first = NextLevelLine(lex);
    if (!first) return 0;
    bool braced = false;
    if (FirstWord(first) == "{") {
        const int openingLine = lex.getCurrLine();
        const char* second = NextLevelLine(lex);
        if (!second) return 0;
        if (!std::isdigit(static_cast<unsigned char>(second[0]))) {
            if (kind == 0) {
                // A key/value record: only its WAD list counts.
                std::vector<std::string> wadNames;
                lex.setPosAtLine(openingLine);
                ParseEntityKeys(lex, nullptr, nullptr, nullptr, nullptr, &wadNames);
                if (CZIVDoc* doc = ZivDocument())
                    for (const std::string& name : wadNames) doc->FindOrAddWadEntry(name.c_str());
            } else if (kind == -1 && entity) {
                if (auto* plain = dynamic_cast<CEntityObj*>(entity))
                    plain->SetFreeText(Reindented(text, length).c_str());
            }
            return 1;
        }
        int32_t number = -1;
        if (!LevelLineScanner(second).Int(number) || number != kind) return 0;
        if (kind != 0 && kind != 5 && kind != 6)
            for (int i = 0; i < 2; ++i)
                if (!NextLevelLine(lex)) return 0;
        braced = true;
    } else {
        LevelLineScanner s(first);
        const char* word;
        size_t wordLength;
        if (!s.Word(word, wordLength) || !s.Word(word, wordLength) || !s.Word(word, wordLength) ||
            word[0] != '{')
            return 0;
    }
    if (keepText) {
        if (auto* plain = dynamic_cast<CEntityObj*>(entity))
            plain->SetFreeText(Reindented(text, length).c_str());
        return 1;
    }
    return ReadBody(lex, kind, entity, braced, position);
}

bool ReportReaderError(CLevelReader& reader, int index) {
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

CLevelObj* MakeBlock(CLevelReader& reader, const ReaderItem& item) {
    auto* block = dynamic_cast<CBlockObj*>(CLevelObj::Create(OBJ_BLOCK));
    if (!block) return nullptr;
    if (item.blockProperties) {
        block->blockFlags = item.blockProperties->blockFlags;
        block->SetPropertyName(NameOrNull(item.blockProperties->propertyName));
    }
    for (int i = 0; i < item.faceCount; ++i) {
        ReaderFace face;
        if (!reader.GetBlockFace(i, face)) {
            delete block;
            return nullptr;
        }
        const ReaderFaceInfo* info = face.info;
        block->AddFace(face.indexCount, face.indices,
                       info && (info->flags & kFaceInfoPlane) ? &info->plane : nullptr,
                       info && (info->flags & kFaceInfoSurface) ? &info->surface : nullptr);
    }
    for (int i = 0; i < item.vertexCount; ++i) {
        ReaderVertex vertex;
        if (!reader.GetBlockVertex(i, vertex)) {
            delete block;
            return nullptr;
        }
        block->AddVertex(vertex.position.x, vertex.position.y, vertex.position.z);
    }
    if (!block->FinishGeometry()) {
        delete block;
        return nullptr;
    }
    return block;
}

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
// too, before it exhausts the stack.
struct TreeWalk {
    static constexpr int kMaxDepth = 256;
    std::unordered_set<int> built;
    int depth = 0;
};
TreeWalk gTreeWalk;

CLevelObj* BuildItem(CLevelReader& reader, int index, int mode);

}  // namespace

CLevelObj* BuildObjectTree(CLevelReader& reader, int index, int mode) {
    if (gLoadState.abort) return nullptr;
    if (gTreeWalk.depth == 0) gTreeWalk.built.clear();
    if (gTreeWalk.depth >= TreeWalk::kMaxDepth || !gTreeWalk.built.insert(index).second) {
        ReportReaderError(reader, index);
        return nullptr;
    }
    ++gTreeWalk.depth;
    CLevelObj* result = BuildItem(reader, index, mode);
    --gTreeWalk.depth;
    return result;
}

namespace {

CLevelObj* BuildItem(CLevelReader& reader, int index, int mode) {
    ReaderItem item;
    if (!reader.ReadItem(item, index, 0)) {
        ReportReaderError(reader, index);
        return nullptr;
    }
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
        block = MakeBlock(reader, item);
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
        for (int32_t child : children)
            if (CLevelObj* object = BuildObjectTree(reader, child, mode)) group->AppendChild(object);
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
        if (doc && reader.GetInfo(info) && info.kind == kReaderKindLevel &&
            (info.flags & kReaderInfoEditorSection) && info.editorSection) {
            if (const uint8_t* palette = info.editorSection->GetPalette()) doc->ApplyLevelPalette(palette);
            for (const ReaderWadEntry& wad : info.editorSection->wads) doc->FindOrAddWadEntry(wad.name);
        }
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
    const fname_t file(full.c_str());
    // A relative name becomes the bare file name: the level's folder becomes
    // the current folder below, where that name finds the file again.
    if (!path.empty() && path[0] != '/' && path[0] != '\\') path = file.GetFileName();
    std::unique_ptr<CLevelReader> reader;
    if (file.HasExtIn("*.lvx")) reader = std::make_unique<CLvxReader>();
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

// After every new or loaded level: objects numbered; the game's scripts
// scanned (they add resources), then every resource located and the
// displayable ones loaded; the objects refreshed and their textures looked
// up; the scope is the level's one top group when it has exactly one; every
// command bound and Object Select run; views redrawn, the level unmodified
// and the resources' cached names forgotten; ready.
void CZIVDoc::OnLevelLoaded() {
    CGroupObj* root = gLevelState.root;
    if (root) root->Renumber();
    scripts.ScanProject();
    LoadDocumentWads();
    PrepareDocumentTextures();
    resources.ClearResourceNameCaches();
    resources.LocateResources();
    resources.LoadAllResources();
    CreateProjectPages();
    if (root) {
        root->Refresh(-1);
        ApplyObjectColors(nullptr);
        root->RefreshTextures(3);
        CLevelObj* scope = root;
        if (root->GetChildCount() == 1 && IsObjFamily(root->GetChild(0)->type, OBJ_GROUP))
            scope = root->GetChild(0);
        SetScope(scope, 0, 0);
        if (CGroupObj* current = gLevelState.currentGroup) ExpandObjectTreeItem(current);
    }
    InstallCommands(1, BaseCommandSet, nullptr);
    InstallCommands(0, FullCommandSet, nullptr);
    ExecuteCommand(33);
    RedrawAllViews();
    SetModifiedFlag(0);
    resources.ClearResourceNameCaches();
    levelReady = 1;
}
