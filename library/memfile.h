#pragma once
#include "library/file.h"

// A growable memory file: written like a disk file, or loaded whole from one. The LZSS packer
// writes into one; archives hand out entries as memory files. Copies are not allowed (a copy
// would free the buffer a second time).
class dmemfile_t : public file_t {
public:
    // An empty file with a 1024-byte buffer.
    dmemfile_t();
    ~dmemfile_t() override;

    // Memory files are not created on disk.
    bool OpenWrite(const char* path) override;
    // Loads a disk file whole (its name, length and time with it). False, leaving the memory file
    // closed, when the file cannot be opened, is empty or cannot be read whole.
    bool OpenRead(const char* path) override;
    // Frees the buffer; name, length, position and capacity become 0.
    void Close() override;
    // A copy of the contents (length + 1 bytes, the last one zero; the caller frees it with
    // delete[]) and its length; the position moves to the end. Null and 0 when empty.
    void GetText(unsigned char** text, long& length) override;
    int Eof() override;
    // whence 0 from the start, 1 from the position, 2 from the end; -1 (position kept) when the
    // result would leave 0..length.
    int Seek(long offset, int whence) override;
    long Tell() override;
    // Stores a byte at the position; returns it, or -1 when the buffer cannot grow.
    int Putc(int c) override;
    int Getc() override;
    // Writes the text with its terminating zero: 1, or 0 for an empty text or a failure.
    int Puts(const char* text) override;
    // A line of at most size - 1 bytes; '\n', '\r', "\r\n" and "\n\r" end it and are kept.
    char* Gets(char* buffer, int size) override;
    // Whole items read; the bytes of a last partial item are copied too, but not counted.
    long Read(void* buffer, long size, long count) override;
    // Writes count items of size bytes at the position: count, or 0 when nothing could be written.
    long Write(const void* data, long size, long count) override;
    bool IsLodEntry() override;
    // Stores the stream; a memory file never uses or closes it.
    void SetFp(FILE* stream) override;
    // A read-only memory file over length bytes from offset of this buffer (length -1: to the
    // end of this file). It is valid while this file lives and is not written (a write may move
    // the buffer). Null when the range does not lie within this file.
    file_t* create_part(const char* name, long length, long offset) override;
    // Writes count bytes (negative: the rest) from the position with one target Write; the count,
    // or 0 when the target did not take them.
    long WriteToFile(file_t* target, int count) override;
    void* GetMemPtr() override;

    long GetCapacity() const { return capacity; }

protected:
    // Adopts a buffer of capacity bytes as an empty file; the file frees it with delete[].
    dmemfile_t(unsigned char* buffer, long capacity);
    // Grows the buffer so that it holds at least `needed` bytes; `step` is the growth asked for.
    bool Grow(int64_t needed, int64_t step);
    // Frees the buffer (when owned) and forgets it.
    virtual void ReleaseBuffer();

    unsigned char* buffer;
    int32_t capacity;
};

// A read-only memory file over a buffer that it may or may not own.
class smemfile_t : public dmemfile_t {
public:
    // size > 0: an owned, zero-filled buffer of size bytes (length size); otherwise empty.
    explicit smemfile_t(long size = 0);
    // Reads length bytes of data (name kept, at most 256 characters). With keep true the buffer
    // stays the caller's; with keep false this file frees it with delete[] (also when data or
    // length is refused: a null pointer, a length of 0 or less makes an empty file).
    smemfile_t(const char* name, unsigned char* data, long length, bool keep);
    ~smemfile_t() override;

    // Frees the buffer unless it is kept, and clears the file.
    void Close() override;
    int Putc(int c) override;
    int Puts(const char* text) override;
    long Write(const void* data, long size, long count) override;

    bool KeepsBuffer() const { return keep_buffer; }

protected:
    void ReleaseBuffer() override;

private:
    bool keep_buffer;
};
