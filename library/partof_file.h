#pragma once
#include "library/file.h"

// A read-only window of given offset and length on a stream that another file object opened
// (a disk file or an archive). The window never owns the stream: the stream must outlive it, and
// several windows and the owning file may share it. Every read first seeks the stream to the
// window's own position, so interleaved use of windows on one stream is safe.
class partof_file_t : public file_t {
public:
    // A window of length bytes from byte offset of stream; the name (at most 256 characters) is
    // kept for lookups. A negative length or offset, or an end beyond 2^31 - 1, gives an empty
    // window on no stream.
    partof_file_t(const char* name, FILE* stream, long length, long offset);
    ~partof_file_t() override;

    // A window cannot be turned into a disk file: both fail and leave it as it is.
    bool OpenWrite(const char* path) override;
    bool OpenRead(const char* path) override;
    // Forgets the stream (never closes it); clears name, offset, length and position.
    void Close() override;
    void GetText(unsigned char** text, long& length) override;
    int Eof() override;
    int Seek(long offset, int whence) override;
    long Tell() override;
    int Putc(int c) override;
    int Getc() override;
    int Puts(const char* text) override;
    char* Gets(char* buffer, int size) override;
    long Read(void* buffer, long size, long count) override;
    long Write(const void* data, long size, long count) override;
    bool IsLodEntry() override;
    // A window on the same stream inside this one (offset from this window's start); length -1
    // means to this window's end. Null when the range does not lie within this window.
    file_t* create_part(const char* name, long length, long offset) override;
    long WriteToFile(file_t* target, int count) override;
    void* GetMemPtr() override;

    long GetOffset() const { return offset; }

private:
    // Seeks the stream to the window's position.
    bool SeekStream();
    // Takes the position back from the stream after a read, kept within the window.
    void TakeStreamPosition();

    int32_t offset;
};
