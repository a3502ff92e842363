/*
 * Reads and writes the compiled level file. Open makes a buffered read stream on a regular file,
 * creating the file when it is missing, and reads the header. ReadAll checks that directory
 * against the file length and lets each component pull its lumps through ReadAt. WriteAll builds a
 * new file through a ReplaceFile: first a placeholder header, then every component's lumps at the
 * current position, then the header again with the offsets and lengths that WriteLump recorded.
 * The new file is then committed and reopened for reading. writer_ is set only during that write,
 * and WriteAt and Tell use it to choose between the two streams.
 */
#include "compiler/core/lvc/lvc_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compiler/core/common/file_services.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/replace_file.h"
#include "compiler/core/common/write_gate.h"

namespace {

// This is the size of the read stream's full buffer, which setvbuf installs once the stream is
// open.
constexpr size_t kStreamBufferSize = 32766;
// These zero bytes pad each lump up to a multiple of 4.
constexpr uint8_t kFill[4] = {0, 0, 0, 0};

bool ValidLump(int lump) {
    return lump >= 0 && lump < kLvcLumpCount;
}

[[noreturn]] void InvalidFormat() {
    CriticalError("%s", kInvalidLvcFormat);
}

}  // namespace

// The magic takes 4 bytes; after it each lump has an offset word and a length word, so lump i's
// entry starts at 4 + 8 * i.
void LvcHeader::Encode(uint8_t* out) const {
    std::memcpy(out, magic, sizeof magic);
    for (int i = 0; i < kLvcLumpCount; ++i) {
        StoreU32(out + 4 + 8 * i, offset[i]);
        StoreU32(out + 8 + 8 * i, length[i]);
    }
}

LvcHeader LvcHeader::Decode(const uint8_t* in) {
    LvcHeader header;
    std::memcpy(header.magic, in, sizeof header.magic);
    for (int i = 0; i < kLvcLumpCount; ++i) {
        header.offset[i] = LoadU32(in + 4 + 8 * i);
        header.length[i] = LoadU32(in + 8 + 8 * i);
    }
    return header;
}

LvcFile::LvcFile(const char* path) : LvcFile(path, gLevel) {}

LvcFile::LvcFile(const char* path, LevelImage& level) : NamedFile(path), level_(&level) {}

LvcFile::~LvcFile() {
    CloseStream();
}

// Opening by descriptor first lets the file's type be checked before a stdio stream exists. On
// failure, errno is left holding the cause for Open's message.
bool LvcFile::OpenStream(bool createMissing) {
    const char* path = Name();
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // A new file is made through the write gate: a run that was given up
    // makes none.
    if (fd < 0 && errno == ENOENT && createMissing)
        write_gate::Pass([&] { return (fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666)) >= 0; });
    // fd is still negative when both opens failed, or when the file was missing and createMissing
    // is false.
    if (fd < 0) return false;
    // Only a regular file can hold a level (a folder would open and then
    // fail every read).
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    // close may change errno, so the cause found above is restored for the caller.
    if (error != 0) {
        ::close(fd);
        errno = error;
        return false;
    }
    // From here the stream owns the descriptor, and fclose in CloseStream closes both.
    stream_ = ::fdopen(fd, "rb");
    if (!stream_) {
        int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    // setvbuf needs a buffer that outlives the stream, so the buffer lives in the object and is
    // released only after fclose.
    streamBuffer_.resize(kStreamBufferSize);
    std::setvbuf(stream_, streamBuffer_.data(), _IOFBF, streamBuffer_.size());
    return true;
}

void LvcFile::CloseStream() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    streamBuffer_.clear();
    streamBuffer_.shrink_to_fit();
}

bool LvcFile::Open() {
    // Closing first means a second Open never leaves two streams or an old directory behind.
    Close();
    const char* path = Name();
    if (!path || !*path) return false;
    if (!OpenStream(true)) {
        int error = errno;
        CriticalError("Can't open %s - %s", path, std::strerror(error));
    }
    // A short header is not an error at this point: headerComplete_ records it, and CheckDirectory
    // refuses it once the level is read.
    ReadHeader();
    return true;
}

void LvcFile::Close() {
    CloseStream();
    header_ = LvcHeader{};
    headerComplete_ = false;
}

uint32_t LvcFile::LumpLength(int lump) const {
    return ValidLump(lump) ? header_.length[lump] : 0;
}

uint32_t LvcFile::LumpOffset(int lump) const {
    return ValidLump(lump) ? header_.offset[lump] : 0;
}

void LvcFile::SetLumpOffset(int lump, int64_t value) {
    // A value that does not fit the 32-bit directory field is dropped, not truncated.
    if (!IsOpen() || !ValidLump(lump) || value < 0 || value > UINT32_MAX) return;
    header_.offset[lump] = static_cast<uint32_t>(value);
}

void LvcFile::SetLumpLength(int lump, int64_t value) {
    if (!IsOpen() || !ValidLump(lump) || value < 0 || value > UINT32_MAX) return;
    header_.length[lump] = static_cast<uint32_t>(value);
}

int64_t LvcFile::Tell() {
    // While WriteAll runs, positions refer to the new file, so lump offsets are taken from that
    // file.
    std::FILE* stream = writer_ ? writer_->Stream() : stream_;
    if (!stream) return 0;
    long position = std::ftell(stream);
    return position < 0 ? 0 : position;
}

bool LvcFile::ReadAt(int64_t position, size_t n, void* buffer) {
    if (!stream_ || position < 0) return false;
    if (std::ftell(stream_) != position && std::fseek(stream_, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    // A short read at end of file only makes the result false, but a stream error ends the
    // compile.
    size_t got = n == 0 ? 0 : std::fread(buffer, 1, n, stream_);
    if (std::ferror(stream_)) CriticalError("E004 - can't read file");
    return got == n;
}

bool LvcFile::WriteAt(int64_t position, size_t n, const void* buffer) {
    std::FILE* stream = writer_ ? writer_->Stream() : nullptr;
    if (!stream || position < 0) return false;
    if (std::ftell(stream) != position && std::fseek(stream, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    if (n != 0 && std::fwrite(buffer, 1, n, stream) != n) CriticalError("E005 - can't write file %s", Name());
    if (std::ferror(stream)) CriticalError("E005 - can't write file %s", Name());
    return true;
}

bool LvcFile::WriteHeader() {
    // The magic is chosen on each write from the options, so a level read as one version can be
    // written back as the other.
    std::memcpy(header_.magic, gOptions.noD3dLmaps ? kLvcMagic5 : kLvcMagic6, sizeof header_.magic);
    uint8_t bytes[kLvcHeaderSize];
    header_.Encode(bytes);
    // The header always goes to offset 0, so WriteAll's second call overwrites the placeholder
    // from its first call.
    return WriteAt(0, sizeof bytes, bytes);
}

bool LvcFile::ReadHeader() {
    uint8_t bytes[kLvcHeaderSize] = {};
    size_t got = 0;
    if (stream_ && std::fseek(stream_, 0, SEEK_SET) == 0) {
        got = std::fread(bytes, 1, sizeof bytes, stream_);
        if (std::ferror(stream_)) CriticalError("E004 - can't read file");
    }
    header_ = LvcHeader::Decode(bytes);
    headerComplete_ = got == sizeof bytes;
    return headerComplete_;
}

void LvcFile::CheckDirectory(int64_t fileLength) const {
    // For example, a 100-byte file fails here because it cannot hold the whole header.
    if (!headerComplete_ || fileLength < static_cast<int64_t>(kLvcHeaderSize)) InvalidFormat();
    const char* magic = header_.magic;
    // Only the first three magic bytes are fixed. The fourth must be a digit, which ReadAll turns
    // into the version.
    if (std::memcmp(magic, "LVC", 3) != 0 || magic[3] < '0' || magic[3] > '9') InvalidFormat();
    for (int lump = 0; lump < kLvcLumpCount; ++lump) {
        int64_t length = header_.length[lump];
        // An empty lump carries offset 0, so its offset is not checked.
        if (length == 0) continue;
        int64_t offset = header_.offset[lump];
        // Both values are 64-bit here, so the sum cannot wrap. For example, offset 200 with length
        // 50 in a 240-byte file is refused.
        if (offset < static_cast<int64_t>(kLvcHeaderSize) || offset + length > fileLength) InvalidFormat();
    }
}

bool LvcFile::ReadAll() {
    if (!stream_) return false;
    lightmapPages_ = false;
    int64_t fileLength = FileLength(stream_);
    // Open creates an empty file for a missing path, so an empty file holds no level and reads as
    // version 0.
    if (fileLength == 0) {
        // A new file: no level in it yet.
        version_ = 0.0f;
        return true;
    }
    CheckDirectory(fileLength);

    // The objects come first: the sun record among them tells whether the
    // texture component has pages to read.
    level_->objects.Read(*this);
    version_ = static_cast<float>(header_.magic[3] - '0');
    // The object index is checked whatever the version: a stage writes the level back in the
    // newer version, whose reader would refuse an index that does not fit.
    std::optional<int32_t> sunFlags = level_->objects.SunRecordFlags();
    // Lightmap pages are read only for version 6 and later, and only when a sun record exists with
    // kSunHasLightmapPages set.
    if (version_ >= 6.0f) lightmapPages_ = sunFlags && (*sunFlags & kSunHasLightmapPages) != 0;

    for (LevelComponent* component : level_->Components()) component->Read(*this);
    return true;
}

bool LvcFile::WriteAll() {
    if (readOnly_ || !stream_) return false;

    ReplaceFile out(Name());
    if (!out.Open()) CriticalError("E005 - can't write file %s", Name());
    // This clears writer_ on every way out of the function, so a later WriteAt or Tell never
    // reaches the ReplaceFile once it is destroyed.
    struct WriterScope {
        ReplaceFile** writer;
        ~WriterScope() { *writer = nullptr; }
    } scope{&writer_};
    writer_ = &out;

    // The directory is rebuilt from scratch on every write.
    header_ = LvcHeader{};
    if (!WriteHeader()) return false;
    // Each lump starts where Tell stands: right after the placeholder header, or after the
    // previous lump's fill bytes.
    for (LevelComponent* component : level_->Components()) component->Write(*this);
    if (!WriteHeader()) return false;

    // writer_ is cleared before Commit so that nothing writes to the stream while the replacement
    // completes.
    writer_ = nullptr;
    if (!out.Commit()) CriticalError("E005 - can't write file %s", Name());

    // Stay open on the file just written, as if it had been written in place.
    CloseStream();
    // This reopens the path, which now names the new file, without creating anything. A failed
    // reopen leaves the object closed, but the write still returns true.
    if (OpenStream(false)) ReadHeader();
    return true;
}

void LvcFile::PrintStats() {
    if (gOptions.quiet) return;
    float extent = level_->geometry.levelSize;
    if (extent != 0.0f) {
        float zoom = gOptions.zoomLevel;
        if (zoom != 0.0f && zoom != 1.0f) extent /= zoom;
        // The size is rounded down to a multiple of 10; for example, an extent of 1234.7 logs
        // 1230.
        int size = static_cast<int>(extent) / 10 * 10;
        LogPrintf(" \nLevel size %i units", size);
    }
    for (LevelComponent* component : level_->Components()) component->PrintStats();
}

void LvcFile::WriteLump(int lump, const void* data, size_t length) {
    // An empty lump writes no bytes and gets offset 0, which CheckDirectory skips.
    if (length < 1) {
        SetLumpLength(lump, 0);
        SetLumpOffset(lump, 0);
        return;
    }
    int64_t offset = Tell();
    // The fill brings the lump to a multiple of 4: a length of 10 gets 2 zero bytes, and a length
    // of 12 gets none.
    size_t fill = (4 - length % 4) % 4;
    // The lump's end, fill included, must fit the directory's 32-bit fields.
    if (offset + static_cast<int64_t>(length + fill) > static_cast<int64_t>(UINT32_MAX))
        CriticalError("E005 - can't write file %s", Name());
    // The directory records the length without the fill, so readers see the lump's exact size.
    SetLumpLength(lump, static_cast<int64_t>(length));
    SetLumpOffset(lump, offset);
    if (!WriteAt(offset, length, data)) CriticalError("E005 - can't write file %s", Name());
    if (fill > 0 && !WriteAt(offset + static_cast<int64_t>(length), fill, kFill))
        CriticalError("E005 - can't write file %s", Name());
}

void LvcFile::WriteInt32Lump(int lump, const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes = EncodeInt32List(values);
    WriteLump(lump, bytes.data(), bytes.size());
}

std::vector<uint8_t> LvcFile::ReadLumpData(int lump) {
    std::vector<uint8_t> bytes(LumpLength(lump));
    // A lump whose bytes cannot all be read makes the file invalid.
    if (!bytes.empty() && !ReadAt(LumpOffset(lump), bytes.size(), bytes.data())) InvalidFormat();
    return bytes;
}

void LvcFile::ReadLumpInto(int lump, uint8_t* block, size_t capacity) {
    uint32_t length = LumpLength(lump);
    if (length > capacity) InvalidFormat();
    if (length > 0 && !ReadAt(LumpOffset(lump), length, block)) InvalidFormat();
}

size_t LvcFile::ReadInt32Lump(int lump, std::vector<int32_t>* values) {
    uint32_t length = LumpLength(lump);
    if (length == 0) return 0;
    // Each value takes 4 bytes, so a length such as 10 cannot hold whole values.
    if (length % 4 != 0) InvalidFormat();
    std::vector<uint8_t> bytes = ReadLumpData(lump);
    DecodeInt32List(bytes.data(), length / 4, values);
    return values->size();
}

void LvcFile::ReadByteLump(int lump, std::vector<uint8_t>* bytes) {
    if (LumpLength(lump) == 0) return;
    *bytes = ReadLumpData(lump);
}
