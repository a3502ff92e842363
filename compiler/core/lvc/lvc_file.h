#pragma once
// The compiled level file: a 140-byte header (magic and the directory of 17
// lumps) followed by the lumps, each padded with zero bytes to a multiple of
// 4. Every stage opens the file, reads the whole level into the level image,
// changes its part and writes the whole level again.
//
// Writing never touches the file that was opened: the level goes to a
// temporary file beside it that replaces it only once it is complete, so the
// file on disk is always a whole level and exactly as long as that level.
// Reading trusts nothing in the file: a directory, size or magic that does not
// add up is the critical error " \nInvalid LVC file format".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/lvc_format.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/common/named_file.h"

class ReplaceFile;
struct LevelImage;

// The header as read or about to be written.
struct LvcHeader {
    char magic[4] = {};
    uint32_t offset[kLvcLumpCount] = {};  // from the file start; 0 for an empty lump
    uint32_t length[kLvcLumpCount] = {};  // without the fill bytes

    void Encode(uint8_t* out) const;
    static LvcHeader Decode(const uint8_t* in);
};

class LvcFile : public NamedFile {
public:
    // A file on path that reads into and writes from the process-wide level
    // image (gLevel), or from the given one.
    explicit LvcFile(const char* path);
    LvcFile(const char* path, LevelImage& level);
    ~LvcFile() override;

    // Opens the file for reading and reads its header; a missing file is
    // created empty. False for a missing or empty path. A file that can be
    // neither opened nor created is the critical error "Can't open %s - %s".
    bool Open() override;
    // Closes the file and clears the header.
    void Close() override;

    // Reads the whole level into the components (geometry, textures, BSP,
    // objects). False when the file is not open. An empty file holds no level:
    // nothing changes and it is no error.
    virtual bool ReadAll();
    // Writes the whole level: header, every component's lumps in registration
    // order, the header again with the filled directory; then the new file
    // replaces the old one. False for a read-only or unopened file. A failed
    // write is the critical error "E005 - can't write file %s" and leaves the
    // previous file as it was.
    virtual bool WriteAll();
    // Unless -quiet: " \nLevel size %i units" and the components' lines.
    virtual void PrintStats();

    virtual uint32_t LumpLength(int lump) const;
    virtual uint32_t LumpOffset(int lump) const;
    // Reads n bytes at position of the opened file. False for a failed seek or
    // a read that comes short; a stream error is the critical error
    // "E004 - can't read file".
    virtual bool ReadAt(int64_t position, size_t n, void* buffer);
    // Writes n bytes at position of the file being written (only while
    // WriteAll runs; false otherwise and for a failed seek); a stream error is
    // the critical error "E005 - can't write file %s".
    virtual bool WriteAt(int64_t position, size_t n, const void* buffer);
    // The position in the file being written, else in the opened file; 0
    // without either.
    virtual int64_t Tell();
    // Directory entries; ignored when the file is not open, for an unknown
    // lump, and for values outside 0 .. 2^32 - 1.
    virtual void SetLumpOffset(int lump, int64_t value);
    virtual void SetLumpLength(int lump, int64_t value);
    // Sets the magic ("LVC5" with -nod3dlmaps, else "LVC6") and writes the
    // header at offset 0 of the file being written.
    virtual bool WriteHeader();
    // Reads the header at offset 0 of the opened file; false when the file is
    // shorter than a header (the missing bytes read as zero).
    virtual bool ReadHeader();
    // The version the magic gave at the last ReadAll ("LVC6" gives 6.0); -1
    // before.
    virtual float Version() const { return version_; }
    // Whether the level's sun record says it has lightmap pages (LVC6 and
    // later only); false for a level without a sun record.
    virtual bool HasLightmapPages() const { return lightmapPages_; }

    bool IsOpen() const { return stream_ != nullptr; }
    const LvcHeader& Header() const { return header_; }
    // A read-only file is never written (the compiler itself never sets it).
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Lump helpers of the components.
    //
    // Writes one lump at the current position and enters it in the directory;
    // an empty lump gets offset 0 and length 0.
    void WriteLump(int lump, const void* data, size_t length);
    template <typename Record>
    void WriteRecordLump(int lump, const std::vector<Record>& records) {
        std::vector<uint8_t> bytes = EncodeRecords(records);
        WriteLump(lump, bytes.data(), bytes.size());
    }
    void WriteInt32Lump(int lump, const std::vector<int32_t>& values);

    // The lump's bytes.
    std::vector<uint8_t> ReadLumpData(int lump);
    // The lump's bytes into a block of the given capacity; a longer lump is
    // refused.
    void ReadLumpInto(int lump, uint8_t* block, size_t capacity);
    // A lump of fixed-size records into the list; an empty lump leaves the list
    // as it was. Returns the number of records read.
    template <typename Record>
    size_t ReadRecordLump(int lump, std::vector<Record>* records) {
        uint32_t length = LumpLength(lump);
        if (length == 0) return 0;
        if (length % Record::kSize != 0) CriticalError("%s", kInvalidLvcFormat);
        std::vector<uint8_t> bytes = ReadLumpData(lump);
        DecodeRecords(bytes.data(), length / Record::kSize, records);
        return records->size();
    }
    size_t ReadInt32Lump(int lump, std::vector<int32_t>* values);
    // A byte lump; an empty lump leaves the bytes as they were.
    void ReadByteLump(int lump, std::vector<uint8_t>* bytes);

private:
    bool OpenStream(bool createMissing);
    void CloseStream();
    // Checks the header and the directory against the file's length.
    void CheckDirectory(int64_t fileLength) const;

    LevelImage* level_;
    float version_ = -1.0f;
    bool lightmapPages_ = false;
    bool readOnly_ = false;
    std::FILE* stream_ = nullptr;
    std::vector<char> streamBuffer_;
    LvcHeader header_;
    bool headerComplete_ = false;
    ReplaceFile* writer_ = nullptr;  // the file being written, during WriteAll
};
