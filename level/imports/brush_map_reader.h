#pragma once
// CBrushMapReader: reads two brace-structured text formats as levels.
//
// Brush maps: every entity is a brace record of quoted key/value pairs, its
// brushes nested inside it as brace records of three-point face lines; the
// record whose "classname" is "worldspawn" is the level.
//
// The compiler export (".$$M"): every record is a brace block whose first
// line is a number (the entity class index); the level record holds the
// blocks, in either body form, nested inside it.
//
// Every top-level record and every brush becomes one object, numbered in
// file order; object 0 lists all the others as its members. Blocks come in
// world coordinates and are moved so that their vertices centre on the
// origin, the object taking the centre as its position.

#include <vector>

#include "level/files/lvx_reader.h"

class CBrushMapReader : public CLvxReader {
public:
    // Kinds of records besides the export's entity class indices.
    static constexpr int kKindBlock = -1;
    static constexpr int kKindWorld = 0;     // a key/value record of class "worldspawn"
    static constexpr int kKindKeyValue = 8;  // any other key/value record

    // One record of the file.
    struct Record {
        int line = 0;         // the lexer's line of the record's "{"
        int objectIndex = 0;  // running number over all records
        int kindIndex = 0;    // running number within blocks, or within entities
        int kind = 0;         // kKindBlock, kKindWorld, kKindKeyValue, or the export's number
        // Told apart from the kind: an export record may carry any number,
        // -1 among them.
        bool isBlock = false;
    };

    CBrushMapReader();
    ~CBrushMapReader() override;

    // Resets, reads the file as the level source reader does, and scans
    // its records; false (with "Syntax error: line %d") when the braces do
    // not balance or a top-level record is neither an export record nor a
    // key/value record.
    bool Open(const char* path) override;
    void Reset() override;

    const std::vector<Record>& GetRecords() const { return records_; }

protected:
    // Walks the text once, making the record list and the three counts.
    bool ScanRecords(int& objects, int& blocks, int& entities);

    bool ParseObject(int n, ReaderItem& out) override;
    // Entity 0 (the level record) is its lines up to its first nested
    // record; any other entity is its whole brace-balanced record.
    bool ParseEntity(EntityRecord& entity) override;
    // Both put the lexer on the selected record's "{" line and read it.
    const char* FindEntity(const char* keyword, int n) override;
    const char* FindBlock(int n) override;

private:
    // The placement lines of an export entity record.
    bool ReadExportPlacement(const Record& record, CVec3& position, CVec3& angles, CVec3& scale);
    void ClearCurrentRecords();

    std::vector<Record> records_;
    std::vector<int32_t> members_;  // object 0's members: 1 .. objects - 1
    int selected_ = -1;             // the record the last ParseObject selected
};
