#pragma once
// CTextDumpReader: reads a level written as a text dump. A header gives the
// counts ("Brushes: n", "Entities: n", "Objects: n", in any order, plain or
// behind a comment mark); then every object, brush and entity is a brace
// record opened by a line that names it: "{ // Object 3", "{ // Brush 0",
// "{ // Entity 1".
//
// An object record holds labelled lines: "Position: (x, y, z)", one of the
// orientation forms, "Scale: (x, y, z)", "Objects: a, b, c" (its members),
// "Brush: n" and "Entity: n". Brushes use either block body form of the
// level source; entities are quoted key/value records.

#include "level/files/lvx_reader.h"

class CTextDumpReader : public CLvxReader {
public:
    CTextDumpReader();
    ~CTextDumpReader() override;

    // Resets, reads the file as the level source reader does, and takes the
    // three counts from the header; false when one is missing.
    bool Open(const char* path) override;

protected:
    bool ParseObject(int n, ReaderItem& out) override;
    // The record's text and name; a class name from its keys makes it a
    // start or a light, or becomes its keyword.
    bool ParseEntity(EntityRecord& entity) override;
    const char* FindObject(int n) override;
    const char* FindEntity(const char* keyword, int n) override;
    const char* FindBlock(int n) override;

private:
    bool ReadHeader();
    // The whole-word search of an opening line from the kind's position.
    const char* SearchOpening(const char* opening, int& position);
};
