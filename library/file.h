#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os/file_time.h"

using plat::FILETIME;

// What a directory search tells about a file (file_t::FileExist).
struct fileinfo_t {
    char path[260];  // absolute path, as file_t::AbsPath builds it
    FILETIME write_time;
    uint32_t size_high;
    uint32_t size_low;
};

// The one file abstraction of the editor: every reader and writer works through a file_t pointer,
// whatever lies behind it. This class is the disk file; windows on files and memory files derive
// from it and keep the order of the virtual operations below, which plug-ins rely on.
//
// Paths use the programs' own syntax ('\' and '/' both separate, absolute when starting with a
// separator); a file whose exact name is missing is found without regard to case.
class file_t {
public:
    static constexpr int kNameSize = 260;
    // Longest path an open accepts; a longer one fails rather than opening a cut-off name.
    static constexpr int kMaxOpenPath = 255;
    // Longest name the stream constructor keeps.
    static constexpr int kMaxKeptName = 256;

    // A closed file with an empty name.
    file_t();
    // Takes over an open stream (closed by Close and the destructor); the last argument is unused.
    file_t(const char* name, FILE* stream, long length, long unused);

    // A copy would share the stream and close it twice; nothing needs one.
    file_t(const file_t&) = delete;
    file_t& operator=(const file_t&) = delete;

    // Virtual operations, in slot order.
    virtual ~file_t();
    virtual bool OpenWrite(const char* path);
    virtual bool OpenRead(const char* path);
    virtual void Close();
    // The whole file from its start in a new buffer (length + 1 bytes, the last one zero) that the
    // caller frees with delete[]; null and 0 when closed, empty or unreadable.
    virtual void GetText(unsigned char** text, long& length);
    virtual int Eof();
    virtual int Seek(long offset, int whence);
    virtual long Tell();
    virtual int Putc(int c);
    virtual int Getc();
    virtual int Puts(const char* text);
    virtual char* Gets(char* buffer, int size);
    virtual long Read(void* buffer, long size, long count);
    virtual long Write(const void* data, long size, long count);
    virtual bool IsLodEntry();
    virtual void SetFp(FILE* stream);
    // A new window on this file's data (deleted by the caller); length -1 means this file's length.
    // Null when the range does not lie within the file.
    virtual file_t* create_part(const char* name, long length, long offset);
    // Copies count bytes (negative: the rest) from here into target; returns the bytes written.
    virtual long WriteToFile(file_t* target, int count);
    virtual void* GetMemPtr();

    long GetLen() const { return length; }
    FILETIME* GetDatum() { return &time; }
    const FILETIME* GetDatum() const { return &time; }
    char* GetName() { return name; }
    const char* GetName() const { return name; }

    // File-system helpers.
    static bool get_file_time(const char* path, FILETIME* time);
    static bool set_file_time(const char* path, const FILETIME* time);
    static bool FileExist(const char* path, fileinfo_t* info);
    static std::string AbsPath(const char* path);
    static bool DirExist(const char* path);
    static void MakeDir(const char* path);
    static std::string ConvertFileTime(const FILETIME* time);
    // The path on the file system that an open of path uses: separators become '/', and a part
    // missing with its exact spelling is found without regard to case (parts not found are kept
    // as written, so the result also names a file about to be made). Writers that replace files
    // resolve their targets with it, so they replace the file a read would open.
    static std::string SystemPath(const char* path);

protected:
    // Copies at most max_chars characters of text into the name, always terminated.
    void SetName(const char* text, int max_chars);

    // Shared by the files that keep their own position within length bytes (memory files and
    // windows), whose Eof, Seek and Tell work on position alone.
    int PositionAtEnd() const { return position >= length ? 1 : 0; }
    // whence 0 from the start, 1 from the position, 2 from the end; -1 (position kept) when the
    // result would leave 0..length.
    int SeekPosition(long offset, int whence);

    // The range test of create_part: length -1 becomes this file's length; false when the part
    // does not lie within the file.
    bool PartFits(long& part_length, long offset) const;

    // GetText over the stream: its length bytes from byte start, read into a new buffer with a
    // terminating zero.
    void ReadStreamText(long start, unsigned char** text, long& text_length);
    // WriteToFile over the stream: count bytes in 1024-byte chunks into target, the position
    // moving with them. With reseek, the stream is first sought to window_start + position before
    // every chunk (a window shares its stream with others). The bytes written.
    long CopyStreamTo(file_t* target, int count, bool reseek, long window_start);

    char name[kNameSize];
    FILE* stream;
    int32_t length;
    int32_t position;
    FILETIME time;
};
