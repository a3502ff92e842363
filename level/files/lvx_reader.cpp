/*
 * Reads a level source text as a series of object items. Open loads the text from disk, or else
 * through the resource search. It then reads the block, entity and object counts from the header,
 * sizes the per-object tables and reads the editor section. Each ReadItem finds "object n {" and
 * reads its placement and child list. For each block or entity line it parses that record
 * elsewhere in the text, then returns to the object. The result becomes a ReaderItem whose face,
 * vertex, property, entity and child data stay owned by the reader, and errors collect newest
 * first for GetErrors.
 */
#include "level/files/lvx_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "level/files/entity_keywords.h"
#include "level/files/level_line_scanner.h"
#include "level/files/level_text_format.h"
#include "level/files/lvx_editor_section.h"
#include "level/services/level_file_services.h"
#include "library/file.h"
#include "library/lex.h"

namespace {

// The longest path the reader keeps.
constexpr size_t kMaxPathLength = 256;
// Braces an object record may nest.
constexpr int kMaxObjectDepth = 3;

// Where the resource search looks for a level that is not on disk.
constexpr int kLevelResourceKinds[] = {kResourceProgramFolder, kResourceDataArchive, kResourceProjectArchives,
                                       kResourcePrefabsFolder, 0};

bool IsWordEnd(char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool WordIs(const char* start, size_t length, const char* word) {
    return length == std::strlen(word) && std::memcmp(start, word, length) == 0;
}

// A word that is an optionally signed whole number.
bool IsNumberWord(const char* start, size_t length) {
    // A lone sign or an empty word is not a number: "-" and "" give false, "+12" gives true.
    size_t i = (length > 0 && (start[0] == '-' || start[0] == '+')) ? 1 : 0;
    if (i == length) return false;
    for (; i < length; ++i)
        if (start[i] < '0' || start[i] > '9') return false;
    return true;
}

// The count behind the first occurrence of word in line, read as atoi
// reads it; false when the word is not there.
bool FindCount(const char* line, const char* word, int& count) {
    // The first occurrence counts even inside a longer word. "blocks 12" gives 12, and "blocks"
    // with nothing readable after it gives 0 but still true.
    const char* at = std::strstr(line, word);
    if (!at) return false;
    int32_t value = 0;
    LevelLineScanner s(at + std::strlen(word));
    if (!s.Int(value)) value = 0;
    count = value;
    return true;
}

// "(x y z) (x y z) (x y z)": position, rotation, scale.
bool ReadTransform(const char* line, CVec3& position, CVec3& rotation, CVec3& scale) {
    // All three vectors must read, or none of the outputs is changed.
    LevelLineScanner s(line);
    CVec3 read[3];
    for (CVec3& v : read)
        if (!s.Vector(v)) return false;
    position = read[0];
    rotation = read[1];
    scale = read[2];
    return true;
}

CVec3 RoundedVector(const CVec3& v, int decimals) {
    return CVec3(RoundLevelValue(v.x, decimals), RoundLevelValue(v.y, decimals),
                 RoundLevelValue(v.z, decimals));
}

}  // namespace

CLvxReader::CLvxReader() = default;

CLvxReader::~CLvxReader() = default;

void CLvxReader::Reset() {
    // Frees the lexer and the text and sets every count back to -1, the state Open starts from.
    // shrink_to_fit gives back the per-object tables' memory.
    lex_.reset();
    textBuffer_.reset();
    text_ = nullptr;
    textLength_ = 0;
    objectCount_ = entityCount_ = blockCount_ = -1;
    objectTable_.clear();
    objectTable_.shrink_to_fit();
    childLineTable_.clear();
    childLineTable_.shrink_to_fit();
    referenceLines_.clear();
    referenceLines_.shrink_to_fit();
    spareChildren_.clear();
    spareChildLines_.clear();
    editorSection_.Clear();
    recordIndex_.Clear();
    objectSearchLine_ = entitySearchLine_ = blockSearchLine_ = 0;
    ClearItemRecords();
    errors_.clear();
    errorTexts_.clear();
}

void CLvxReader::ClearItemRecords() {
    block_.Clear();
    entity_.Clear();
    blocksParsed_ = 0;
    entitiesParsed_ = 0;
    faultReason_.clear();
    faultLine_ = 0;
}

bool CLvxReader::LoadText(const char* path) {
    // path_ keeps at most the first 256 characters, for messages; the full path is still the one
    // opened.
    path_.assign(path ? path : "", path ? std::min(std::strlen(path), kMaxPathLength) : 0);
    unsigned char* data = nullptr;
    long length = 0;
    bool found = false;
    {
        file_t disk;
        // The disk is tried first. Only when the file does not open there does the resource search
        // look through kLevelResourceKinds.
        if (path && *path && disk.OpenRead(path)) {
            found = true;
            disk.GetText(&data, length);
            disk.Close();
        }
    }
    if (!found) {
        if (file_t* file = OpenResourceFile(path, 0, kLevelResourceKinds)) {
            found = true;
            file->GetText(&data, length);
            file->Close();
            delete file;
        }
    }
    if (!found) {
        std::string message = kFileNotFoundText;
        message.replace(message.find("%1"), 2, path_);
        AddError(message);
        return false;
    }
    // From here textBuffer_ owns the loaded bytes, so even an empty read frees them. Such a text
    // gives false without adding an error.
    textBuffer_.reset(data);
    if (!data || length <= 0) {
        textBuffer_.reset();
        return false;
    }
    text_ = reinterpret_cast<const char*>(data);
    textLength_ = length;
    return true;
}

bool CLvxReader::ReadHeaderCounts() {
    bool blocks = false, entities = false, objects = false;
    // Lines are read until each of the three words has been seen. One line may hold several words,
    // and a word seen again later overwrites its count. A text that ends first makes Open fail and
    // reset.
    while (!(blocks && entities && objects)) {
        const char* line = NextLine();
        if (!line) return false;
        blocks = FindCount(line, "blocks", blockCount_) || blocks;
        entities = FindCount(line, "entities", entityCount_) || entities;
        objects = FindCount(line, "objects", objectCount_) || objects;
    }
    return true;
}

bool CLvxReader::Open(const char* path) {
    Reset();
    if (!LoadText(path)) return false;
    lex_ = std::make_unique<CLex>(text_, textLength_);
    if (!ReadHeaderCounts()) {
        Reset();
        return false;
    }
    // Every object has an opening line of its own: a count beyond the lines
    // of the file names objects that cannot be there, and would size the
    // object table from nothing but the number written.
    objectCount_ = std::clamp(objectCount_, 0, lex_->getLinesNumber());
    // Each table has one slot per object: its child list, the lines its children were named on,
    // and the first line that named it as a child (0 until some line does).
    objectTable_.resize(size_t(objectCount_));
    childLineTable_.resize(size_t(objectCount_));
    referenceLines_.assign(size_t(objectCount_), 0);
    ReadLvxEditorSection(*lex_, editorSection_);
    // All three searches start after the editor section. When there is none, the lexer is back
    // just after the header.
    objectSearchLine_ = entitySearchLine_ = blockSearchLine_ = lex_->getLineNum();
    return true;
}

bool CLvxReader::GetInfo(ReaderInfo& out) {
    const int32_t size = out.size;
    // out is reset except its size field, which the caller set. objectCount is the count as
    // clamped in Open.
    out = ReaderInfo();
    out.size = size;
    out.flags = kReaderInfoEditorSection;
    out.editorSection = &editorSection_;
    out.kind = kReaderKindLevel;
    std::memcpy(out.formatName, "LVX", 4);
    out.objectCount = objectCount_;
    return true;
}

bool CLvxReader::ReadItem(ReaderItem& out, int n, int mode) {
    // Only mode 0 is read, and only after a successful Open.
    if (mode != 0 || !lex_) return false;
    ClearItemRecords();
    if (!ParseObject(n, out)) return false;
    // The writer rounds placements to millionths; reading them at the same
    // precision gives back exactly what was written.
    for (CVec3* v : {&out.position, &out.rotation, &out.scale}) *v = RoundedVector(*v, kRoundMillionths);
    return true;
}

bool CLvxReader::GetBlockFace(int i, ReaderFace& out) {
    if (i < 0 || size_t(i) >= block_.faces.size()) return false;
    const BlockFace& face = block_.faces[size_t(i)];
    // faceInfo_ and faceIndices_ are reused by every call, so the pointers put into out change
    // with the next face asked for. Points are passed only while the face still has them;
    // CenterBlock drops them.
    faceInfo_ = ReaderFaceInfo();
    faceInfo_.flags = kFaceInfoPlane | (face.textured ? kFaceInfoSurface : 0);
    faceInfo_.plane = face.plane;
    if (face.textured) faceInfo_.surface = face.surface;
    if (face.hasPoints) {
        faceInfo_.flags |= kFaceInfoPoints;
        for (int k = 0; k < 3; ++k) faceInfo_.points[k] = face.points[k];
    }
    faceIndices_ = face.polygon.Vertices();
    out.flags = kFaceRecordValid | kFaceRecordHasInfo;
    out.info = &faceInfo_;
    out.indexCount = int32_t(faceIndices_.size());
    out.indices = faceIndices_.data();
    return true;
}

bool CLvxReader::GetBlockVertex(int i, ReaderVertex& out) {
    if (i < 0 || size_t(i) >= block_.vertices.size()) return false;
    const CVec3& v = block_.vertices[size_t(i)];
    // Both positions get the vertex rounded to thousandths; for example, 1.2341 becomes 1.234.
    const CVec3 rounded = RoundedVector(v, kRoundThousandths);
    out.flags = kVertexRecordFlags;
    out.position = rounded;
    out.position2 = rounded;
    out.reserved = 0;
    return true;
}

int CLvxReader::GetErrors(const char* const*& messages, int& second) {
    if (errors_.empty()) return 0;
    // The pointers point into the strings of errors_, so they hold only until errors_ next
    // changes. second is always 0.
    errorTexts_.clear();
    for (const std::string& e : errors_) errorTexts_.push_back(e.c_str());
    messages = errorTexts_.data();
    second = 0;
    return int(errors_.size());
}

void CLvxReader::AddError(const std::string& message) {
    if (message.empty()) return;
    // When the list is full, the oldest (last) message is dropped before the new one goes to the
    // front, so at most kMaxErrors are kept. Empty messages are ignored.
    if (errors_.size() >= size_t(kMaxErrors)) errors_.resize(size_t(kMaxErrors - 1));
    errors_.insert(errors_.begin(), message);
}

int CLvxReader::ReportError(int kind, const CLex* lexer) {
    const int line = lexer ? lexer->getLineNum() : 0;
    char message[48];
    // Kind 1 gives "Syntax error: line N" and kind 2 gives "line N", each followed by ": reason"
    // when faultReason_ is set. Any other kind adds nothing. The result is always 0, so callers
    // return false through it.
    if (kind == 1)
        std::snprintf(message, sizeof message, "Syntax error: line %d", line);
    else if (kind == 2)
        std::snprintf(message, sizeof message, "line %d", line);
    else
        return 0;
    AddError(faultReason_.empty() ? std::string(message) : message + (": " + faultReason_));
    return 0;
}

bool CLvxReader::Refuse(std::string reason) {
    faultReason_ = std::move(reason);
    // The line is the lexer's line at the refusal; NestedReason later adds it to the enclosing
    // record's message.
    faultLine_ = CurrentLineNumber();
    return false;
}

std::string CLvxReader::NestedReason(const std::string& what) const {
    std::string reason = what;
    if (faultLine_ > 0) reason += ", line " + std::to_string(faultLine_);
    if (!faultReason_.empty()) reason += ": " + faultReason_;
    return reason;
}

void CLvxReader::NoteRefusedChild(int n, int k, const char* reason) {
    const std::string why = reason ? reason : "";
    int line = 0;
    // The line is 0 unless object n has been read and its k-th child is in range. Only then does
    // the message start with "line L: ".
    if (n >= 0 && size_t(n) < childLineTable_.size() && k >= 0 &&
        size_t(k) < childLineTable_[size_t(n)].size())
        line = childLineTable_[size_t(n)][size_t(k)];
    AddError(line > 0 ? "line " + std::to_string(line) + ": " + why : why);
}

int CLvxReader::CurrentLineNumber() const {
    return lex_ ? lex_->getLineNum() : 0;
}

void CLvxReader::SeekLine(int line) {
    if (!lex_) return;
    const int count = lex_->getLinesNumber();
    if (line >= count) {
        // setPosAtLine refuses the end itself: stand on the last line and read it.
        lex_->setPosAtLine(count - 1);
        lex_->getNextUnformLine();
        return;
    }
    lex_->setPosAtLine(line < 0 ? 0 : line);
}

char* CLvxReader::NextLine() {
    return lex_ ? NextLevelLine(*lex_) : nullptr;
}

const char* CLvxReader::SearchRecord(const char* opening, int& position) {
    if (!lex_) return nullptr;
    // Openings the record index recognises are looked up in it, built once on first need, instead
    // of scanned for.
    if (opening && LevelRecordIndex::IsOpening(opening)) {
        if (!recordIndex_.IsBuilt()) recordIndex_.Build(*lex_);
        const int line = recordIndex_.Find(opening, position);
        // Where the search below leaves the lexer when it finds nothing.
        if (line < 0) {
            SeekLine(0);
            return nullptr;
        }
        // The search then finds the record on the very line it starts on
        // and leaves the lexer as it would have.
        SeekLine(line);
    } else {
        SeekLine(position);
    }
    const char* line = lex_->searchToLine(opening);
    // The search passes over the line just before its start, which is the
    // opening line of the record found last: the same record asked for
    // again (an item read twice, a block two objects name) is found from
    // the top.
    if (!line && position > 0) {
        SeekLine(0);
        line = lex_->searchToLine(opening);
    }
    // position becomes the lexer's line after the opening it found, so the next search of this
    // kind starts below it.
    if (line) position = lex_->getLineNum();
    return line;
}

const char* CLvxReader::FindObject(int n) {
    char opening[32];
    // Objects, blocks and entities each keep their own search position, so each kind resumes where
    // its own last search ended.
    std::snprintf(opening, sizeof opening, "object %d {", n);
    return SearchRecord(opening, objectSearchLine_);
}

const char* CLvxReader::FindBlock(int n) {
    char opening[32];
    std::snprintf(opening, sizeof opening, "block %d {", n);
    return SearchRecord(opening, blockSearchLine_);
}

const char* CLvxReader::FindEntity(const char* keyword, int n) {
    char opening[sizeof entity_.keyword + 24];
    std::snprintf(opening, sizeof opening, "%s %d {", keyword ? keyword : "", n);
    return SearchRecord(opening, entitySearchLine_);
}

void CLvxReader::ReadRecordName(const char* line, char* out, size_t size) const {
    if (!out || size == 0) return;
    out[0] = '\0';
    // Only a line inside the loaded text that has a "//" comment gives a name; otherwise out stays
    // empty.
    if (!line || !text_ || line < text_ || line >= text_ + textLength_) return;
    const char* end = line;
    const char* textEnd = text_ + textLength_;
    while (end < textEnd && *end != '\n' && *end != '\r' && *end != '\0') ++end;
    const char* comment = nullptr;
    for (const char* p = line; p + 1 < end; ++p)
        if (p[0] == '/' && p[1] == '/') {
            comment = p + 2;
            break;
        }
    if (!comment) return;
    // The words of the comment, within the line.
    auto nextWord = [end](const char*& p, size_t& length) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        const char* start = p;
        while (p < end && !IsWordEnd(*p)) ++p;
        length = size_t(p - start);
        return length > 0 ? start : nullptr;
    };
    const char* p = comment;
    size_t length = 0;
    const char* word = nextWord(p, length);
    // A leading number word is skipped and only the next word kept: "object 4 {   // 4 west door"
    // gives "west".
    if (word && IsNumberWord(word, length)) word = nextWord(p, length);
    if (word) CopyLevelField(out, size, word, long(length));
}

bool CLvxReader::ParseObject(int n, ReaderItem& out) {
    // fail sets the reason and adds "line N: reason" for the lexer's current line. Because
    // ReportError returns 0, fail always gives false.
    auto fail = [this](std::string reason) {
        faultReason_ = std::move(reason);
        return ReportError(2, lex_.get()) != 0;
    };
    if (!lex_) return fail("");
    // This error and the missing-record error below name no lexer line, so they add their message
    // directly.
    if (n < 0 || n >= objectCount_) {
        AddError("object " + std::to_string(n) + " beyond the object count " + std::to_string(objectCount_));
        return false;
    }
    if (!FindObject(n)) {
        // Said where the object is named, when it is.
        const int named = referenceLines_.size() > size_t(n) ? referenceLines_[size_t(n)] : 0;
        const std::string reason = "no record \"object " + std::to_string(n) + " {\"";
        AddError(named > 0 ? "line " + std::to_string(named) + ": " + reason : reason);
        return false;
    }
    // Kept so that ReadRecordName can read the object's name from the opening line's comment.
    const char* openingLine = lex_->getCurrLinePos();

    // These defaults stand for an object whose closing brace comes before any placement line.
    CVec3 position, rotation, scale(1.0f, 1.0f, 1.0f);
    std::vector<int32_t> children, childLines;
    // The first reference that could not be taken, and how many there were.
    std::string dropped;
    int droppedCount = 0;
    auto drop = [&](const std::string& reason) {
        if (droppedCount++ == 0) dropped = "line " + std::to_string(CurrentLineNumber()) + ": " + reason;
    };
    bool transformRead = false;
    // Depth counts braces opened inside the object. Lines within them are skipped, more than 3
    // open at once fails, and a '}' at depth 0 closes the object.
    int depth = 0;
    while (true) {
        const char* line = NextLine();
        if (!line) return fail("unexpected end of file");
        if (line[0] == '{') {
            if (++depth > kMaxObjectDepth)
                return fail("braces nested deeper than " + std::to_string(kMaxObjectDepth));
            continue;
        }
        if (line[0] == '}') {
            if (--depth < 0) break;
            continue;
        }
        if (depth > 0) continue;
        if (!transformRead) {
            if (!ReadTransform(line, position, rotation, scale)) return fail("bad placement");
            transformRead = true;
            continue;
        }

        LevelLineScanner s(line);
        const char* word = "";
        size_t length = 0;
        s.Word(word, length);
        if (WordIs(word, length, "object")) {
            // A reference that cannot be taken is left out: the objects the
            // list names rightly still belong here.
            const int here = CurrentLineNumber();
            // The list is comma-separated, as in "object 3, 7, 12". A number out of range is noted
            // and skipped while the list goes on; a word that is not a number ends the list.
            do {
                int32_t child;
                if (!s.Int(child)) {
                    drop("bad object number");
                    break;
                }
                if (child < 0 || child >= objectCount_) {
                    drop("object " + std::to_string(child) + " beyond the object count " +
                         std::to_string(objectCount_));
                    continue;
                }
                children.push_back(child);
                childLines.push_back(here);
                // Only the first line that names each child is kept, for the error given when that
                // object has no record.
                if (referenceLines_.size() > size_t(child) && referenceLines_[size_t(child)] == 0)
                    referenceLines_[size_t(child)] = here;
            } while (s.Literal(','));
            continue;
        }
        int32_t number;
        // Any other line must be a word and a number; the word is "block" or, failing that, an
        // entity keyword.
        if (!s.Int(number)) return fail("bad number");
        // The nested parse moves the lexer to the other record, so the next line is remembered and
        // sought again afterwards, whether or not the parse worked.
        const int resume = lex_->getLineNum();
        const std::string what(word, length);
        if (WordIs(word, length, "block")) {
            if (number < 0 || number >= blockCount_)
                return fail("block " + std::to_string(number) + " beyond the block count " +
                            std::to_string(blockCount_));
            // block_ is cleared before each block line, so only an object's last block is kept;
            // blocksParsed_ counts them. The entity branch below does the same with entity_.
            block_.Clear();
            block_.number = number;
            // Cleared so that NestedReason reports only what the nested parse set.
            faultReason_.clear();
            faultLine_ = 0;
            const bool parsed = ParseBlockFaces(block_);
            SeekLine(resume);
            if (!parsed) return fail(NestedReason("block " + std::to_string(number)));
            ++blocksParsed_;
        } else {
            if (number < 0 || number >= entityCount_)
                return fail(what + " " + std::to_string(number) + " beyond the entity count " +
                            std::to_string(entityCount_));
            entity_.Clear();
            CopyLevelField(entity_.keyword, sizeof entity_.keyword, word, long(length));
            entity_.number = number;
            faultReason_.clear();
            faultLine_ = 0;
            const bool parsed = ParseEntity(entity_);
            SeekLine(resume);
            if (!parsed) return fail(NestedReason(what + " " + std::to_string(number)));
            ++entitiesParsed_;
        }
    }
    // Name fallback order: the opening line's comment, then the block's name, the entity's name,
    // and "group" for an object with children.
    ReadRecordName(openingLine, out.name, sizeof out.name);
    BuildObjectItem(n, position, rotation, scale, std::move(children), out);
    // BuildObjectItem empties this object's child-line slot, so the lines must be stored after it
    // and not before.
    KeepChildLines(n, std::move(childLines));
    if (droppedCount > 0) {
        if (droppedCount > 1) dropped += " (and " + std::to_string(droppedCount - 1) + " more)";
        AddError(dropped);
        out.flags |= kItemDroppedChildren;
    }
    return true;
}

void CLvxReader::KeepChildLines(int number, std::vector<int32_t> lines) {
    // Numbers outside the table all share one spare slot.
    std::vector<int32_t>& slot = number >= 0 && size_t(number) < childLineTable_.size()
                                     ? childLineTable_[size_t(number)]
                                     : spareChildLines_;
    slot = std::move(lines);
    if (slot.empty()) slot.shrink_to_fit();
}

void CLvxReader::BuildObjectItem(int number, const CVec3& position, const CVec3& rotation, const CVec3& scale,
                                 std::vector<int32_t> children, ReaderItem& out) {
    // out is rebuilt from scratch except its size and the name ReadRecordName put there. The
    // name's last byte is forced to 0.
    const int32_t size = out.size;
    char name[ReaderItem::kNameSize];
    std::memcpy(name, out.name, sizeof name);
    name[sizeof name - 1] = '\0';
    out = ReaderItem();
    out.size = size;
    std::memcpy(out.name, name, sizeof name);

    out.flags = kItemHasPlacement;
    out.number = number;
    out.position = position;
    out.rotation = rotation;
    out.scale = scale;
    if (blocksParsed_ > 0) {
        out.flags |= kItemHasBlock;
        if (!out.name[0]) CopyLevelField(out.name, sizeof out.name, block_.name);
        // A block makes the item's number the block's number rather than the object's.
        out.number = block_.number;
        out.vertexCount = int32_t(block_.vertices.size());
        out.faceCount = int32_t(block_.faces.size());
        if (block_.hasProperties) {
            // The properties live in the reader and are overwritten by the next item that has
            // properties.
            blockProperties_ = ReaderBlockProperties();
            blockProperties_.blockFlags = block_.blockFlags;
            CopyLevelField(blockProperties_.propertyName, sizeof blockProperties_.propertyName,
                           block_.propertyName);
            out.blockProperties = &blockProperties_;
        }
    }
    if (entitiesParsed_ > 0) {
        out.flags |= kItemHasEntity;
        if (!out.name[0]) CopyLevelField(out.name, sizeof out.name, entity_.output.name);
        out.entityClass = entity_.output.classIndex;
        // entity_.output stays in the reader. Its text points into the loaded text, which Reset
        // frees.
        out.entity = &entity_.output;
    }
    // The list stays with the reader, in the slot of its object; an empty
    // one leaves the slot empty.
    std::vector<int32_t>& slot =
        number >= 0 && size_t(number) < objectTable_.size() ? objectTable_[size_t(number)] : spareChildren_;
    slot = std::move(children);
    if (slot.empty()) slot.shrink_to_fit();
    KeepChildLines(number, {});
    if (!slot.empty()) {
        out.flags |= kItemHasChildren;
        if (!out.name[0]) CopyLevelField(out.name, sizeof out.name, "group");
        out.childCount = int32_t(slot.size());
        out.children = slot.data();
    }
    if (out.name[0]) out.flags |= kItemHasName;
}

bool CLvxReader::ParseEntity(EntityRecord& entity) {
    if (!FindEntity(entity.keyword, entity.number)) {
        faultLine_ = 0;
        faultReason_ = "no record";
        return false;
    }
    // The record text handed out is the file's own text from the opening line, not a copy, for the
    // length GetDefinitionBlockSize gives.
    const char* opening = lex_->getCurrLinePos();
    if (!opening || opening < text_ || opening >= text_ + textLength_) return false;
    const long rest = textLength_ - long(opening - text_);
    const long length = CLex::GetDefinitionBlockSize(opening, rest);
    // A record with no closing brace fails through ReportError, which returns 0.
    if (length <= 0) {
        Refuse("no closing brace");
        return ReportError(2, lex_.get()) != 0;
    }
    entity.output = ReaderEntity();
    entity.output.classIndex = EntityClassIndex(entity.keyword);
    CopyLevelField(entity.output.keyword, sizeof entity.output.keyword, entity.keyword);
    ReadRecordName(opening, entity.output.name, sizeof entity.output.name);
    entity.output.text = opening;
    entity.output.textLength = int32_t(length);
    return true;
}

void CLvxReader::CenterBlock(BlockRecord& block, CVec3& position) {
    // Moves the vertices' mean to the origin and adds it to position, so the block's place in the
    // world stays the same. For example, vertices (0,0,0), (2,0,0), (2,2,0) and (0,2,0) give a
    // mean of (1,1,0). They become (-1,-1,0), (1,-1,0), (1,1,0) and (-1,1,0), and position grows
    // by (1,1,0). Sums are kept in double.
    if (block.vertices.empty()) return;
    double sum[3] = {0.0, 0.0, 0.0};
    for (const CVec3& v : block.vertices) {
        sum[0] += v.x;
        sum[1] += v.y;
        sum[2] += v.z;
    }
    const double count = double(block.vertices.size());
    const CVec3 mean(float(sum[0] / count), float(sum[1] / count), float(sum[2] / count));
    // A mean of exactly zero changes nothing, and the faces keep their points.
    if (mean.x == 0.0f && mean.y == 0.0f && mean.z == 0.0f) return;
    for (CVec3& v : block.vertices) v.Sub(mean);
    position.Add(mean);
    for (BlockFace& face : block.faces) {
        // Each plane is set again through its point shifted by the mean, with the normal
        // unchanged. The three points are dropped rather than shifted.
        CVec3 point = face.plane.point;
        point.Sub(mean);
        face.plane.Set(face.plane.normal, point);
        face.hasPoints = false;
    }
}
