/*
 * The disk-backed file_t opens a path resolved by SystemPath, refuses folders and files longer
 * than INT32_MAX, and records the name, time and length. Stream operations forward to the C
 * library and return -1, 0 or null while no stream is open. Each open calls Close first, so a
 * failed open leaves a closed file with an empty name. The position helpers (SeekPosition,
 * PartFits, CopyStreamTo, ReadStreamText) serve the derived windows and memory files, which keep
 * position within 0..length.
 */
#include "library/file.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "platform/os/case_lookup.h"

namespace {

// Refuses paths that would not fit the name field, so that an open never names a cut-off path.
bool PathFits(const char* path) {
    // A null path is refused here, and any accepted path fits the 260-byte name field with its
    // terminator, so SetName never cuts it.
    return path && std::strlen(path) <= file_t::kMaxOpenPath;
}

FILE* OpenStream(const char* path, const char* mode) {
    const std::string real = file_t::SystemPath(path);
    // An empty resolution, as for a null path, means there is no file to open.
    if (real.empty()) return nullptr;
    FILE* stream = std::fopen(real.c_str(), mode);
    if (!stream) return nullptr;
    // A folder opens as a stream on Linux but is no file.
    struct stat st;
    // A failed fstat is refused as well, since the stream's kind cannot be known.
    if (fstat(fileno(stream), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

}  // namespace

std::string file_t::SystemPath(const char* path) {
    return path ? plat::ResolvePath(path) : std::string();
}

file_t::file_t() : stream(nullptr), length(0), position(0) {
    std::memset(name, 0, sizeof name);
}

file_t::file_t(const char* name_text, FILE* stream_in, long length_in, long /*unused*/)
    : stream(stream_in), length(static_cast<int32_t>(length_in)), position(0) {
    std::memset(name, 0, sizeof name);
    // At most 256 characters are kept, so the terminator still fits the 260-byte field.
    SetName(name_text, kMaxKeptName);
}

file_t::~file_t() {
    // Only file_t's own Close runs here, because the derived parts are already gone when this
    // destructor runs.
    file_t::Close();
}

void file_t::SetName(const char* text, int max_chars) {
    std::memset(name, 0, sizeof name);
    if (!text) return;
    // Longer text is cut, for example 300 characters with max_chars 255 keeps 255; the memset
    // above supplies the terminator.
    const size_t n = std::min<size_t>(std::strlen(text), static_cast<size_t>(max_chars));
    std::memcpy(name, text, n);
}

bool file_t::OpenWrite(const char* path) {
    // Closing first releases any previous stream and name, so a failed open below leaves nothing
    // half set.
    Close();
    if (!PathFits(path)) return false;
    SetName(path, kMaxOpenPath);
    stream = OpenStream(path, "wbe");
    if (!stream) {
        Close();
        return false;
    }
    return true;
}

bool file_t::OpenRead(const char* path) {
    Close();
    if (!PathFits(path)) return false;
    SetName(path, kMaxOpenPath);
    // The time is cleared first, so a failed get_file_time leaves 0 rather than the previous
    // file's time.
    time = FILETIME{};
    get_file_time(path, &time);
    stream = OpenStream(path, "rbe");
    if (!stream) {
        Close();
        return false;
    }
    // The length field is 32 bits wide: a larger file cannot be served.
    long size = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0) size = std::ftell(stream);
    // The size is measured by seeking to the end, then the stream is put back at the start; a 3 GB
    // file, for example, exceeds INT32_MAX and is refused.
    if (size < 0 || size > INT32_MAX || std::fseek(stream, 0, SEEK_SET) != 0) {
        Close();
        return false;
    }
    length = static_cast<int32_t>(size);
    return true;
}

void file_t::Close() {
    if (stream) std::fclose(stream);
    stream = nullptr;
    std::memset(name, 0, sizeof name);
    length = 0;
    position = 0;
}

void file_t::GetText(unsigned char** text, long& text_length) {
    ReadStreamText(0, text, text_length);
}

void file_t::ReadStreamText(long start, unsigned char** text, long& text_length) {
    if (text) *text = nullptr;
    text_length = 0;
    // A null text pointer, a closed stream or an empty file gives null and 0.
    if (!text || !stream || length <= 0) return;
    if (std::fseek(stream, start, SEEK_SET) != 0) return;
    // One byte more than length holds the terminating zero; nothrow turns a failed allocation into
    // a null result instead of an exception.
    unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1];
    if (!buffer) return;
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), stream);
    if (got == 0) {
        delete[] buffer;
        return;
    }
    // A short read keeps what arrived, so text_length may be less than length.
    buffer[got] = 0;
    *text = buffer;
    text_length = static_cast<long>(got);
}

int file_t::Eof() {
    return stream ? std::feof(stream) : 1;
}

int file_t::Seek(long offset, int whence) {
    if (!stream || whence < 0 || whence > 2) return -1;
    // The programs' whence values 0, 1 and 2 are mapped onto the C constants by index.
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return std::fseek(stream, offset, kWhence[whence]);
}

long file_t::Tell() {
    return stream ? std::ftell(stream) : -1;
}

int file_t::Putc(int c) {
    return stream ? std::fputc(c, stream) : -1;
}

int file_t::Getc() {
    return stream ? std::fgetc(stream) : -1;
}

int file_t::Puts(const char* text) {
    return (stream && text) ? std::fputs(text, stream) : -1;
}

char* file_t::Gets(char* buffer, int size) {
    if (!stream || !buffer || size <= 0) return nullptr;
    return std::fgets(buffer, size, stream);
}

long file_t::Read(void* buffer, long size, long count) {
    if (!stream || !buffer || size <= 0 || count <= 0) return 0;
    return static_cast<long>(
        std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), stream));
}

long file_t::Write(const void* data, long size, long count) {
    if (!stream || !data || size <= 0 || count <= 0) return 0;
    return static_cast<long>(
        std::fwrite(data, static_cast<size_t>(size), static_cast<size_t>(count), stream));
}

bool file_t::IsLodEntry() {
    return stream == nullptr;
}

void file_t::SetFp(FILE* /*stream*/) {}

long file_t::WriteToFile(file_t* target, int count) {
    if (!stream || !target) return 0;
    // A negative count copies the rest, length minus position; for example length 5000 and
    // position 0 give 5000.
    if (count < 0) count = length - position;
    if (count <= 0) return 0;
    return CopyStreamTo(target, count, false, 0);
}

long file_t::CopyStreamTo(file_t* target, int count, bool reseek, long window_start) {
    unsigned char buffer[1024];
    long total = 0;
    while (count > 0) {
        // A window shares its stream with others, so the stream is sought again before each chunk.
        if (reseek && std::fseek(stream, window_start + position, SEEK_SET) != 0) break;
        const size_t want = std::min<size_t>(static_cast<size_t>(count), sizeof buffer);
        const size_t got = std::fread(buffer, 1, want, stream);
        if (got == 0) break;
        // The position moves by what was read, even if the write below then falls short.
        position += static_cast<int32_t>(got);
        const long written = target->Write(buffer, 1, static_cast<long>(got));
        if (written > 0) total += written;
        // A short write ends the copy; total holds only the bytes that reached target.
        if (written < static_cast<long>(got)) break;
        count -= static_cast<int>(got);
    }
    return total;
}

int file_t::SeekPosition(long offset, int whence) {
    int64_t base;
    switch (whence) {
        case 0:
            base = 0;
            break;
        case 1:
            base = position;
            break;
        case 2:
            // From the end only zero or negative offsets can stay within the data.
            if (offset > 0) return -1;
            base = length;
            break;
        default:
            return -1;
    }
    // Range-check before adding, so that no offset can overflow.
    if (offset < -base || offset > static_cast<int64_t>(length) - base) return -1;
    position = static_cast<int32_t>(base + offset);
    return 0;
}

bool file_t::PartFits(long& part_length, long offset) const {
    // With length 100 and offset 30, a part of 70 fits but 80 does not.
    if (part_length == -1) part_length = length;
    return part_length >= 0 && offset >= 0 && offset <= length && part_length <= length - offset;
}

void* file_t::GetMemPtr() {
    // A disk file has no image in memory.
    return nullptr;
}
