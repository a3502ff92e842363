#pragma once
// CLvxReader: the level reader of the editor's level source. It reads the
// whole file into memory, takes the three counts of the header and the
// editor section at open, and then parses any object record on request,
// finding records by their opening lines ("object 3 {", "block 0 {",
// "light 2 {"), so records may stand in any order. A block named by an
// object is parsed at once, in either body form, into the current block
// record; an entity named by an object is located, its text handed out
// unparsed.
//
// The readers of brush maps and text dumps derive from this class and
// replace its search and parse operations; the rest (items, blocks, the
// error list) they share.

#include <memory>
#include <string>
#include <vector>

#include "level/blocks/face_polygon.h"
#include "level/files/level_reader.h"
#include "level/files/level_record_index.h"

class CLex;

class CLvxReader : public CLevelReader {
public:
    // The most messages the error list keeps.
    static constexpr int kMaxErrors = 8;
    // Limits of a block as read.
    static constexpr int kMinBlockFaces = 4;
    static constexpr int kMaxBlockFaces = 64;
    static constexpr int kMinBlockVertices = 4;
    static constexpr int kMaxBlockVertices = 2048;
    static constexpr int kMinFaceIndices = 3;
    static constexpr int kMaxFaceIndices = 32;
    // The message of a file that cannot be found (string 61350).
    static constexpr int kFileNotFoundId = 61350;
    static constexpr const char kFileNotFoundText[] = "File not found '%1'";

    CLvxReader();
    ~CLvxReader() override;

    // Resets, then reads the file from disk or, failing that, through the
    // resource search (program folder, data archive, project archives,
    // prefabs folder), takes the header counts and the editor section.
    bool Open(const char* path) override;
    bool GetInfo(ReaderInfo& out) override;
    bool ReadItem(ReaderItem& out, int n, int mode) override;
    bool GetBlockFace(int i, ReaderFace& out) override;
    bool GetBlockVertex(int i, ReaderVertex& out) override;
    int GetErrors(const char* const*& messages, int& second) override;
    void NoteRefusedChild(int n, int k, const char* reason) override;

    // Forgets the file, the counts, the editor section, the object table and
    // the error list.
    virtual void Reset();

    // The header counts (-1 until found).
    int GetObjectCount() const { return objectCount_; }
    int GetEntityCount() const { return entityCount_; }
    int GetBlockCount() const { return blockCount_; }
    const ReaderEditorSection& GetEditorSection() const { return editorSection_; }
    const std::string& GetPath() const { return path_; }

protected:
    // One face of the current block.
    struct BlockFace {
        CFacePoly polygon;
        CPlane plane;
        CSurface surface;
        bool textured = false;
        // The three points the plane was made from, for a face read so.
        bool hasPoints = false;
        CVec3 points[3];
    };

    // The block parsed for the current item.
    struct BlockRecord {
        int number = -1;
        char name[32] = {};  // at most 31 characters
        std::vector<CVec3> vertices;
        std::vector<BlockFace> faces;
        bool hasProperties = false;
        uint32_t blockFlags = 0;
        char propertyName[20] = {};  // at most 19 characters
        int index = -1;              // the number in the vertex-list property group

        void Clear() { *this = BlockRecord(); }
    };

    // The entity of the current item.
    struct EntityRecord {
        char keyword[128] = {};
        int number = -1;
        ReaderEntity output;  // class index, name and the place of its text
        void Clear() { *this = EntityRecord(); }
    };

    // --- The parse operations derived readers replace.
    // Parses object n into the item; false (with a "line %d" message) on
    // any failure.
    virtual bool ParseObject(int n, ReaderItem& out);
    // The opening line of object n, the lexer after it; null when missing.
    virtual const char* FindObject(int n);
    // Fills the item from what the parse found; the child list goes into the
    // object table's slot of number.
    virtual void BuildObjectItem(int number, const CVec3& position, const CVec3& rotation, const CVec3& scale,
                                 std::vector<int32_t> children, ReaderItem& out);
    // Keeps the lines the children of the item just built are named on,
    // beside its child list.
    void KeepChildLines(int number, std::vector<int32_t> lines);
    // Locates the entity's record text and takes its name.
    virtual bool ParseEntity(EntityRecord& entity);
    virtual const char* FindEntity(const char* keyword, int n);
    // The block in the three-point form; hands over to ParseBlockVertices
    // for the vertex-list form.
    virtual bool ParseBlockFaces(BlockRecord& block);
    // The block in the vertex-list form, from the lexer's next line;
    // openingLine is the block's opening line in the text.
    virtual bool ParseBlockVertices(BlockRecord& block, const char* openingLine);
    virtual const char* FindBlock(int n);
    // Line k of a block's property group: 0 the flags word, 1 the property
    // name, 2 the block number (kept as the block's index); other lines say
    // nothing.
    static void ReadPropertyLine(BlockRecord& block, int k, const char* line);

    // Adds "Syntax error: line %d" (kind 1) or "line %d" (kind 2) with the
    // lexer's current line, followed by ": " and the reason of the fault
    // noted last when there is one; nothing for other kinds. Returns 0.
    int ReportError(int kind, const CLex* lexer);
    // Notes why the parse under way fails, with the lexer's current line
    // (0: no line, a record that is missing); returns false.
    bool Refuse(std::string reason);
    // The reason of a failed object whose block or entity failed:
    // "what, line %d: reason" from the fault noted by that parse.
    std::string NestedReason(const std::string& what) const;
    // Puts a message at the front of the error list (not an empty one).
    void AddError(const std::string& message);
    // Moves the block so that the mean of its vertices is the origin, adding
    // that mean to position; the faces' planes move with it (and are no
    // longer the planes of the points they were read as).
    static void CenterBlock(BlockRecord& block, CVec3& position);

    // Reads the file whole (disk, then the resource search); false, with
    // "File not found" in the error list, when neither has it or it is empty.
    bool LoadText(const char* path);
    // The name of the record whose opening line starts at line (in the
    // text): the first word after its "//" (the word after that when the
    // first is a number), cut to size - 1 characters; empty when none.
    void ReadRecordName(const char* line, char* out, size_t size) const;
    // The 1-based number of the line the lexer read last.
    int CurrentLineNumber() const;
    // Puts the lexer on line; past the last line it stays at the end, below
    // 0 it goes to the top.
    void SeekLine(int line);
    // The next line with more than blanks in it (see NextLevelLine).
    char* NextLine();
    // The kind's search from its position, wrapping once to the top; the
    // position moves past the line found. Openings of records are looked up
    // in the record index, made at the first search.
    const char* SearchRecord(const char* opening, int& position);

    std::string path_;
    std::unique_ptr<unsigned char[]> textBuffer_;  // the file, with a zero byte after it
    const char* text_ = nullptr;
    long textLength_ = 0;
    std::unique_ptr<CLex> lex_;
    int objectCount_ = -1;
    int entityCount_ = -1;
    int blockCount_ = -1;
    // Per object number, the child list of the group item read last, and
    // the line each child is named on.
    std::vector<std::vector<int32_t>> objectTable_;
    std::vector<std::vector<int32_t>> childLineTable_;
    // Per object number, the line it is first named on in a child list
    // (0 until named).
    std::vector<int32_t> referenceLines_;
    // The fault of the parse under way (Refuse).
    std::string faultReason_;
    int faultLine_ = 0;
    ReaderEditorSection editorSection_;
    int objectSearchLine_ = 0;
    int entitySearchLine_ = 0;
    int blockSearchLine_ = 0;
    BlockRecord block_;
    EntityRecord entity_;
    int blocksParsed_ = 0;
    int entitiesParsed_ = 0;

private:
    bool ReadHeaderCounts();
    void ClearItemRecords();

    ReaderBlockProperties blockProperties_;
    ReaderFaceInfo faceInfo_;
    std::vector<int32_t> faceIndices_;
    std::vector<std::string> errors_;  // newest first
    std::vector<const char*> errorTexts_;
    LevelRecordIndex recordIndex_;
    // Child lists of numbers beyond the object table (derived readers).
    std::vector<int32_t> spareChildren_;
    std::vector<int32_t> spareChildLines_;
};
