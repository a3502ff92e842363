/*
 * Reads a brace-structured brush map through the level reader base class. Open loads the text, and
 * ScanRecords indexes, in file order, every top-level entity record and every brush record at
 * depth one, numbering both kinds as objects. Object 0 is then given all the other objects as its
 * members. ParseObject seeks back to a record's line: a brush becomes a block centred on its
 * position, and an entity gets its text and placement, with key-value entities renamed by their
 * class name. selected_ links ParseObject to FindBlock and FindEntity, which both seek to the
 * record it selected.
 */
#include "level/imports/brush_map_reader.h"

#include <cstring>
#include <string>

#include "level/imports/entity_keys.h"
#include "level/files/entity_keywords.h"
#include "level/files/level_line_scanner.h"
#include "library/lex.h"

namespace {

// The first word of a line (leading blanks already gone).
std::string FirstWord(const char* line) {
    const char* end = line;
    while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
    return std::string(line, size_t(end - line));
}

// An optionally signed run of digits and nothing else.
bool IsWholeNumber(const std::string& word, int32_t& value) {
    // A leading sign is skipped. An empty word, or one that is only a sign, fails: "-12" passes,
    // while "+" and "12a" do not.
    size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    if (i == word.size()) return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    // The characters have been checked here; whether the value fits is left to the scanner's Int.
    return LevelLineScanner(word.c_str()).Int(value);
}

bool ReadThree(const char* line, CVec3& out) {
    LevelLineScanner s(line);
    CVec3 v;
    // out changes only when all three reals read, so a short line leaves it as it was.
    if (!s.Real(v.x) || !s.Real(v.y) || !s.Real(v.z)) return false;
    out = v;
    return true;
}

}  // namespace

CBrushMapReader::CBrushMapReader() = default;

CBrushMapReader::~CBrushMapReader() = default;

// The record and member lists also give back their capacity. selected_ at -1 means no record is
// chosen, and FindBlock then returns null.
void CBrushMapReader::Reset() {
    CLvxReader::Reset();
    records_.clear();
    records_.shrink_to_fit();
    members_.clear();
    members_.shrink_to_fit();
    selected_ = -1;
}

bool CBrushMapReader::Open(const char* path) {
    Reset();
    if (!LoadText(path)) return false;
    lex_ = std::make_unique<CLex>(text_, textLength_);
    int objects = 0, blocks = 0, entities = 0;
    if (!ScanRecords(objects, blocks, entities)) {
        // The message stays; the rest goes.
        records_.clear();
        return false;
    }
    objectCount_ = objects;
    blockCount_ = blocks;
    entityCount_ = entities;
    // Every record has its own "{" line, so these are bounded by the text.
    objectTable_.resize(size_t(objects));
    // Members are objects 1 to objects-1; for example, four objects give {1, 2, 3}.
    members_.reserve(size_t(objects > 0 ? objects - 1 : 0));
    for (int i = 1; i < objects; ++i) members_.push_back(i);
    objectSearchLine_ = entitySearchLine_ = blockSearchLine_ = 0;
    return true;
}

bool CBrushMapReader::ScanRecords(int& objects, int& blocks, int& entities) {
    objects = blocks = entities = 0;
    int depth = 0;
    SeekLine(0);
    // Each failure reports error 1 at the lexer's position, and ReportError's result, tested for
    // nonzero, becomes the scan's result.
    auto fail = [this] { return ReportError(1, lex_.get()) != 0; };
    while (const char* line = NextLine()) {
        if (line[0] != '{') {
            // Lines other than braces matter only as the first line of a record. Each "}" closes
            // one level, and a closing brace with no level open fails.
            if (line[0] == '}' && --depth < 0) return fail();
            continue;
        }
        const int recordLine = lex_->getCurrLine();
        const char* next = NextLine();
        if (!next) return fail();
        const std::string t = FirstWord(next);
        // afterT is the line after the first line; it is restored once ParseEntityKeys has moved
        // the lexer.
        const int afterT = lex_->getLineNum();

        Record record;
        record.line = recordLine;
        bool made = false;
        if (depth == 0) {
            int32_t number;
            // At the top level, a whole number is taken as the entity's kind itself, and a quoted
            // key starts a key-value entity, which becomes the world when its class is
            // "worldspawn". Any other first word fails the scan.
            if (IsWholeNumber(t, number)) {
                record.kind = number;
            } else if (t[0] == '"') {
                record.kind = kKindKeyValue;
                std::string className;
                SeekLine(recordLine);
                ParseEntityKeys(*lex_, &className, nullptr, nullptr, nullptr, nullptr);
                SeekLine(afterT);
                if (className == "worldspawn") record.kind = kKindWorld;
            } else {
                return fail();
            }
            // Entities and blocks each count their own kindIndex, while objectIndex counts both
            // together. For example, world, brush, brush, entity gives objects 0 to 3, with entity
            // indexes 0 and 1 and block indexes 0 and 1.
            record.kindIndex = entities++;
            made = true;
        } else if (depth == 1 && (t[0] == '(' || t.compare(0, 8, "vertices") == 0)) {
            record.kind = kKindBlock;
            record.isBlock = true;
            record.kindIndex = blocks++;
            made = true;
        }
        if (made) {
            record.objectIndex = objects++;
            records_.push_back(record);
        }
        ++depth;
        // When the line after "{" is itself "}", NextLine has already used it up, so the empty
        // record is closed here.
        if (t[0] == '}') --depth;
    }
    // Braces that do not balance by the end of the text fail.
    if (depth != 0) return fail();
    return true;
}

void CBrushMapReader::ClearCurrentRecords() {
    block_.Clear();
    entity_.Clear();
}

const char* CBrushMapReader::FindBlock(int) {
    // Seeks to the selected record and returns its "{" line.
    if (!lex_ || selected_ < 0) return nullptr;
    SeekLine(records_[size_t(selected_)].line);
    return NextLine();
}

const char* CBrushMapReader::FindEntity(const char*, int) {
    // The keyword and number are not used: the entity is always the record ParseObject selected.
    return FindBlock(0);
}

bool CBrushMapReader::ParseEntity(EntityRecord& entity) {
    // Only entity 0 (the first entity record) is taken as raw text here; any other number goes
    // through the base reader.
    if (entity.number != 0) return CLvxReader::ParseEntity(entity);
    if (!FindEntity(entity.keyword, entity.number)) return false;
    const char* first = lex_->getCurrLinePos();
    if (!first) return false;
    // The level record's own lines end where its first block begins.
    const char* end = text_ + textLength_;
    // The text ends at the first nested or closing brace line, or at the end of the loaded text
    // when there is none.
    while (const char* line = NextLine()) {
        if (line[0] == '{' || line[0] == '}') {
            end = lex_->getCurrLinePos();
            break;
        }
    }
    entity.output = ReaderEntity();
    entity.output.classIndex = EntityClassIndex(entity.keyword);
    CopyLevelField(entity.output.keyword, sizeof entity.output.keyword, entity.keyword);
    entity.output.text = first;
    entity.output.textLength = int32_t(end - first);
    return true;
}

bool CBrushMapReader::ReadExportPlacement(const Record& record, CVec3& position, CVec3& angles,
                                          CVec3& scale) {
    SeekLine(record.line);
    NextLine();  // "{"
    // The class index, the position, the orientation in degrees, and a
    // fourth line that is a model's scale.
    const char* line = NextLine();
    // The class index line is read but not used.
    if (!line) return false;
    if (!(line = NextLine()) || !ReadThree(line, position)) return false;
    if (!(line = NextLine()) || !ReadThree(line, angles)) return false;
    MapAnglesToRadians(angles);
    if (!(line = NextLine())) return false;
    // The fourth line must exist for every kind, but it is read as a scale only for models.
    if (record.kind == kEntityClassModel && !ReadThree(line, scale)) return false;
    return true;
}

bool CBrushMapReader::ParseObject(int n, ReaderItem& out) {
    if (!lex_ || n < 0 || n >= objectCount_ || size_t(n) >= records_.size()) return false;
    const Record& record = records_[size_t(n)];
    selected_ = n;
    out.name[0] = '\0';
    // The scale stays at 1 on every axis when no scale is read.
    CVec3 position, angles, scale(1.0f, 1.0f, 1.0f);
    std::vector<int32_t> members;
    // Only object 0 takes the member list.
    if (n == 0) members = members_;
    // Reports error 2, then clears both the current block and the current entity.
    auto fail = [this] {
        ReportError(2, lex_.get());
        ClearCurrentRecords();
        return false;
    };

    if (record.isBlock) {
        block_.Clear();
        block_.number = record.kindIndex;
        if (!ParseBlockFaces(block_)) return fail();
        CenterBlock(block_, position);
        ++blocksParsed_;
    } else {
        entity_.Clear();
        CopyLevelField(entity_.keyword, sizeof entity_.keyword, EntityClassName(record.kind));
        entity_.number = record.kindIndex;
        if (!ParseEntity(entity_)) return fail();
        ++entitiesParsed_;
        if (record.kind == kKindKeyValue) {
            std::string className;
            SeekLine(record.line);
            ParseEntityKeys(*lex_, &className, &position, &angles, &scale, nullptr);
            if (!className.empty()) {
                // Starts and lights are known by a word in their class
                // name, which also names them; any other class name
                // stands as the keyword. The stored kind stays, so the
                // same item read again takes this path again.
                const char* keyword = className.c_str();
                // "start" is tested first. "info_player_start" becomes the keyword "start", named
                // "info_player_start"; "light_spot" becomes "light". A class name matching neither
                // is used as the keyword, and no name is set.
                if (className.find("start") != std::string::npos) {
                    keyword = "start";
                    entity_.output.classIndex = kEntityClassStart;
                } else if (className.find("light") != std::string::npos) {
                    keyword = "light";
                    entity_.output.classIndex = kEntityClassLight;
                }
                if (keyword != className.c_str())
                    CopyLevelField(entity_.output.name, sizeof entity_.output.name, className.c_str());
                CopyLevelField(entity_.keyword, sizeof entity_.keyword, keyword);
                CopyLevelField(entity_.output.keyword, sizeof entity_.output.keyword, keyword);
            }
        } else if (record.kind != kKindWorld && record.kind != kEntityClassSun &&
                   record.kind != kEntityClassPath) {
            if (!ReadExportPlacement(record, position, angles, scale)) return fail();
        }
    }
    // The item gets the position, angles and scale worked out above, and the member list (filled
    // only for object 0).
    BuildObjectItem(n, position, angles, scale, std::move(members), out);
    return true;
}
