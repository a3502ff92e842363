#pragma once
// CLevelReader: how the level loader reads a level file of any format. The
// loader makes the reader that fits the file, opens the file, takes the
// information record, asks for items by number (in any order) and, for an
// item with a block, for the block's faces and vertices, and finally shows
// the reader's error list. Readers report failure by returning false; their
// messages collect in the error list.

#include "level/files/level_reader_records.h"

class CLevelReader {
public:
    CLevelReader() = default;
    CLevelReader(const CLevelReader&) = delete;
    CLevelReader& operator=(const CLevelReader&) = delete;
    virtual ~CLevelReader() = default;

    virtual bool Open(const char* path) = 0;
    virtual bool GetInfo(ReaderInfo& out) = 0;
    // Item number n; mode 0 is the only mode.
    virtual bool ReadItem(ReaderItem& out, int n, int mode) = 0;
    // Face i and vertex i of the block of the last item read.
    virtual bool GetBlockFace(int i, ReaderFace& out) = 0;
    virtual bool GetBlockVertex(int i, ReaderVertex& out) = 0;
    // The number of messages, newest first in messages (untouched when there
    // are none); second gets 0.
    virtual int GetErrors(const char* const*& messages, int& second) = 0;
    // The caller did not take child k of item n's child list (a reference
    // the level's tree cannot hold): the reason becomes the newest message,
    // with the line where the reference stands when the format has lines.
    virtual void NoteRefusedChild(int n, int k, const char* reason) = 0;
};
