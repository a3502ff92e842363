/*
 * Builds a level object tree from any CLevelReader, starting at item 0 or a given index and
 * following each item's child list depth first. Each item yields up to three parts: a group of its
 * built children, a block and an entity. A single part is used alone, and several are wrapped in a
 * new group; the result then takes the item's position, rotation, scale and name. Entities are
 * rebuilt from their record text: BodyLines cuts the body out of either record form and the Fill
 * functions read its lines by position. BuildState carries the reader, the optional failure log
 * and the set of visited indexes through the recursion.
 */
#include "tests/level/level_tree_builder.h"

#include <cmath>
#include <cstring>
#include <set>

#include "level/blocks/block_object.h"
#include "level/entities/entity_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "level/files/entity_keywords.h"
#include "level/files/level_line_scanner.h"
#include "level/files/level_reader.h"
#include "level/files/reader_block.h"
#include "level/files/level_text_format.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "library/lex.h"

namespace reader_test {
namespace {

// built holds every index visited. A second reference to an index, from a shared or cyclic child
// list, yields nullptr and is skipped by the caller, so nothing is built twice or recursed into
// forever.
struct BuildState {
    CLevelReader& reader;
    TreeBuildLog* log;
    std::set<int> built;
};

// Only trailing CR, LF, blanks and tabs are dropped; leading blanks stay.
std::string Trimmed(const char* line) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// The body lines of an entity record, one item per line up to its "}":
// in the plain form of the level source ("keyword n {" and the body), or in
// the braced form of the compiler export ("{", the class index, for most
// kinds the position and orientation lines, then the body). Empty when the
// record is in neither form (a key/value record, for one).
struct EntityBody {
    std::vector<std::string> lines;
    bool braced = false;
};

// A level source record such as "light 3 {" passes the else branch on its three words, the third
// starting with '{'. A braced record must give its class index on the next line, starting with a
// digit and equal to entity.classIndex. Any other record leaves the body empty and braced false.
// Lines are collected up to the first one starting with '}', or to the end of the text when none
// does.
EntityBody BodyLines(const ReaderEntity& entity) {
    EntityBody body;
    if (!entity.text || entity.textLength <= 0) return body;
    const std::string text(entity.text, size_t(entity.textLength));
    CLex lex(text.data(), long(text.size()));
    const char* opening = NextLevelLine(lex);
    if (!opening) return body;
    LevelLineScanner s(opening);
    const char* word;
    size_t length;
    if (!s.Word(word, length)) return body;
    if (length == 1 && word[0] == '{') {
        // The braced form: the class index first, which must be the
        // record's; the level, the sun and paths have no placement lines.
        const char* first = NextLevelLine(lex);
        int32_t kind;
        if (!first || first[0] < '0' || first[0] > '9' || !LevelLineScanner(first).Int(kind) ||
            kind != entity.classIndex)
            return body;
        if (kind != kEntityClassLevel && kind != kEntityClassSun && kind != kEntityClassPath)
            for (int i = 0; i < 2; ++i)
                if (!NextLevelLine(lex)) return body;
        body.braced = true;
    } else if (!s.Word(word, length) || !s.Word(word, length) || word[0] != '{') {
        return body;
    }
    while (const char* line = NextLevelLine(lex)) {
        if (line[0] == '}') break;
        body.lines.push_back(Trimmed(line));
    }
    return body;
}

// A name of the body: "ndef" stands for none.
std::string NameOf(const std::string& line) {
    return line == kLevelNoName ? std::string() : line;
}

// A file name of the body: "<name>" in the level source, bare or (with
// blanks) in double quotes in the export.
std::string FileNameOf(const std::string& line) {
    // Only one matching outer pair of <> or double quotes is removed, so "<a.mdl>" gives a.mdl.
    // The stripped name is then checked against the no-name word.
    std::string name = line;
    if (name.size() >= 2 &&
        ((name.front() == '<' && name.back() == '>') || (name.front() == '"' && name.back() == '"'))) {
        name.pop_back();
        name.erase(0, 1);
    }
    return NameOf(name);
}

// bits starts at 0, and the scanner's result is not checked.
uint32_t BitsOf(const std::string& line) {
    uint32_t bits = 0;
    LevelLineScanner s(line.c_str());
    s.Bits(bits);
    return bits;
}

// Returns false at the first missing number, leaving rgb partly filled. FillLight uses rgb only
// when all three numbers were read.
bool ReadPercents(LevelLineScanner& s, int rgb[3]) {
    for (int i = 0; i < 3; ++i) {
        float percent;
        if (!s.Real(percent)) return false;
        rgb[i] = PercentToByte(percent);
    }
    return true;
}

// Only the first body line is read: three colour percents, then an optional range starting at 300,
// then flags that replace lightFlags only when read. Without three percents the light keeps its
// created values.
void FillLight(CLightEntity& light, const std::vector<std::string>& body) {
    if (body.empty()) return;
    LevelLineScanner s(body[0].c_str());
    int rgb[3];
    if (!ReadPercents(s, rgb)) return;
    light.SetColor(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]));
    float range = 300.0f;
    s.Real(range);
    light.SetRange(range);
    uint32_t flags = 0;
    if (s.Bits(flags)) light.lightFlags = flags;
}

// The body is read by line position 0 to 7. Lines past 7 are ignored, and a shorter body leaves
// the later fields as created.
void FillModel(CModelEntity& model, const std::vector<std::string>& body) {
    for (size_t i = 0; i < body.size(); ++i) {
        LevelLineScanner s(body[i].c_str());
        switch (i) {
            case 0: {
                CVec3 scale(1.0f, 1.0f, 1.0f);
                s.Real(scale.x) && s.Real(scale.y) && s.Real(scale.z);
                model.entityScale = scale;
                break;
            }
            case 1:
                model.SetFileName(FileNameOf(body[i]).c_str());
                break;
            case 2:
                model.SetEntityName(NameOf(body[i]).c_str());
                break;
            case 3:
                model.SetAction(NameOf(body[i]).c_str());
                break;
            case 4:
                // Skills are filled in order until a number is missing.
                for (float& skill : model.skills)
                    if (!s.Real(skill)) break;
                break;
            case 5:
                model.modelFlags = BitsOf(body[i]);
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
}

void FillSound(CSoundEntity& sound, const std::vector<std::string>& body) {
    if (body.size() > 0) sound.SetFileName(FileNameOf(body[0]).c_str());
    if (body.size() > 1) sound.soundFlags = BitsOf(body[1]);
    if (body.size() > 2) {
        LevelLineScanner s(body[2].c_str());
        s.Int(sound.volume) && s.Int(sound.pitch) && s.Int(sound.time) && s.Int(sound.range);
    }
}

// Nodes of a level source are written turned a quarter (y, -x, z), each
// relative to the path; those of the export unturned in world space, so
// there the first node places the path.
void FillPath(CPathEntity& path, const EntityBody& entity, CVec3* position) {
    const std::vector<std::string>& body = entity.lines;
    if (body.empty()) return;
    path.SetEntityName(NameOf(body[0]).c_str());
    path.ClearNodes();
    if (body.size() > 1) {
        LevelLineScanner s(body[1].c_str());
        s.Real(path.pathParameter);
    }
    int32_t count = 0;
    if (body.size() > 2) LevelLineScanner(body[2].c_str()).Int(count);
    CVec3 first;
    for (int32_t i = 0; i < count && size_t(i) + 3 < body.size(); ++i) {
        LevelLineScanner s(body[size_t(i) + 3].c_str());
        CVec3 p;
        if (!s.Real(p.x) || !s.Real(p.y) || !s.Real(p.z)) break;
        if (i == 0) first = p;
        if (entity.braced) {
            // In the export the first node's world point becomes the item position, and every node
            // is stored relative to it, unturned.
            if (i == 0) *position = p;
            path.AddNode(CVec3(p.x - first.x, p.y - first.y, p.z - first.z));
        } else {
            // For nodes (10, 5, 0) and (12, 9, 1), the second becomes (5 - 9, 12 - 10, 1 - 0) =
            // (-4, 2, 1) and the first becomes (0, 0, 0).
            path.AddNode(CVec3(first.y - p.y, p.x - first.x, p.z - first.z));
        }
    }
}

// Lines are joined with '\n', and no newline follows the last.
std::string FreeText(const std::vector<std::string>& body) {
    std::string text;
    for (const std::string& line : body) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

// The entity of the record; a path of the export moves position to its
// first node.
CLevelObj* MakeEntity(const ReaderEntity& entity, CVec3* position) {
    // The level and the sun give no object, so the item keeps only its other parts. An unknown
    // class becomes a plain entity holding the body as free text. The object is named after the
    // record's name, or after its keyword when the name is empty.
    const EntityBody braced = BodyLines(entity);
    const std::vector<std::string>& body = braced.lines;
    const char* name = entity.name[0] ? entity.name : entity.keyword;
    CLevelObj* object = nullptr;
    switch (entity.classIndex) {
        case kEntityClassLevel:
        case kEntityClassSun:
            return nullptr;
        case kEntityClassStart:
            if (auto* start = dynamic_cast<CStartEntity*>(CLevelObj::Create(OBJ_START))) {
                if (!body.empty()) start->SetEntityName(NameOf(body[0]).c_str());
                object = start;
            }
            break;
        case kEntityClassLight:
            if (auto* light = dynamic_cast<CLightEntity*>(CLevelObj::Create(OBJ_LIGHT))) {
                FillLight(*light, body);
                object = light;
            }
            break;
        case kEntityClassModel:
        case kEntityClassModelExtended:
            if (auto* model = dynamic_cast<CModelEntity*>(CLevelObj::Create(OBJ_MODEL))) {
                FillModel(*model, body);
                object = model;
            }
            break;
        case kEntityClassSound:
            if (auto* sound = dynamic_cast<CSoundEntity*>(CLevelObj::Create(OBJ_SOUND))) {
                FillSound(*sound, body);
                object = sound;
            }
            break;
        case kEntityClassPath:
            if (auto* path = dynamic_cast<CPathEntity*>(CLevelObj::Create(OBJ_PATH))) {
                FillPath(*path, braced, position);
                object = path;
            }
            break;
        default:
            if (auto* plain = dynamic_cast<CEntityObj*>(CLevelObj::Create(OBJ_ENTITY))) {
                plain->SetFreeText(FreeText(body).c_str());
                object = plain;
            }
            break;
    }
    if (object) object->SetName(name);
    return object;
}

bool IsGroup(const CLevelObj* object) {
    const uint32_t family = object->type & kObjFamilyMask;
    return family == OBJ_GROUP || family == OBJ_ROOT;
}

CLevelObj* Build(BuildState& st, int index) {
    // insert fails for an index already visited, which returns nullptr before any read. Only a
    // failed ReadItem is logged.
    if (!st.built.insert(index).second) return nullptr;
    ReaderItem item;
    if (!st.reader.ReadItem(item, index, 0)) {
        if (st.log) st.log->failedItems.push_back(index);
        return nullptr;
    }
    std::vector<CLevelObj*> parts;
    CLevelObj* block = nullptr;
    if (item.flags & kItemHasBlock) {
        block = BlockFromReaderItem(st.reader, item);
        if (block) parts.push_back(block);
    }
    CLevelObj* entity = nullptr;
    if ((item.flags & kItemHasEntity) && item.entity) {
        entity = MakeEntity(*item.entity, &item.position);
        if (entity) parts.push_back(entity);
    }
    CGroupObj* children = nullptr;
    if (item.flags & kItemHasChildren) {
        // The list belongs to the reader and changes with the next item.
        const std::vector<int32_t> list(item.children, item.children + item.childCount);
        children = new CGroupObj;
        for (int32_t child : list)
            if (CLevelObj* object = Build(st, child)) children->AppendChild(object);
        // The children group goes first, so a wrapping group holds it before the block and the
        // entity.
        parts.insert(parts.begin(), children);
    }

    CLevelObj* result;
    // With no parts an empty group still carries the item's placement and name; a single part is
    // used as it is.
    if (parts.empty()) {
        result = new CGroupObj;
    } else if (parts.size() == 1) {
        result = parts.front();
    } else {
        auto* group = new CGroupObj;
        for (CLevelObj* part : parts) group->AppendChild(part);
        result = group;
    }
    result->SetPosition(item.position, 0);
    result->SetRotation(item.rotation, 0);
    // An entity's scale comes from its own record.
    if (result != entity) result->SetScale(item.scale, 0);
    if (item.flags & kItemHasName) result->SetName(item.name);
    return result;
}

}  // namespace

// The percent is scaled by 2.55, rounded to hundredths, then raised to a whole number: 50 gives
// 127.5 and so 128, and 100 gives 255. Rounding first keeps a tiny floating error above a whole
// value from raising it by one. Zero, negative and NaN values give 0, and values at or above 255
// give 255.
int PercentToByte(float percent) {
    const double product = std::round(double(percent) * 2.55 * 100.0) / 100.0;
    const double value = std::ceil(product);
    if (!(value > 0.0)) return 0;
    return value >= 255.0 ? 255 : int(value);
}

// Builds only the subtree below index, with a fresh visited set, then refreshes it. Returns
// nullptr when that item cannot be read.
CLevelObj* BuildObjectTree(CLevelReader& reader, int index, TreeBuildLog* log) {
    BuildState st{reader, log, {}};
    CLevelObj* result = Build(st, index);
    if (result) result->Refresh(-1);
    return result;
}

// A group or root built for item 0 becomes the root itself. Anything else, such as a single block
// or entity, is wrapped in a new group, and an unreadable item 0 leaves that group empty. The
// result is typed OBJ_ROOT and named Root in every case.
CGroupObj* BuildLevelTree(CLevelReader& reader, TreeBuildLog* log) {
    BuildState st{reader, log, {}};
    CLevelObj* top = Build(st, 0);
    auto* root = top && IsGroup(top) ? static_cast<CGroupObj*>(top) : nullptr;
    if (!root) {
        root = new CGroupObj;
        if (top) root->AppendChild(top);
    }
    root->type = OBJ_ROOT;
    root->SetName("Root");
    root->Refresh(-1);
    root->RefreshTextures(3);
    return root;
}

}  // namespace reader_test
