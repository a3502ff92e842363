/*
 * Keeps a whole file in one heap buffer indexed by position, length and capacity. Writes grow the
 * buffer through Grow, which copies the bytes in use into a larger array, and reads stop at
 * length. OpenRead takes over the copy that a disk file's GetText returns. Close and the
 * destructor free the buffer through ReleaseBuffer, which derived classes can override.
 */
#include "library/memfile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kInitialCapacity = 1024;
constexpr int64_t kSmallGrowth = 1024;

}  // namespace

// capacity becomes 1024 only if the allocation succeeded. After a failure the file is empty with
// capacity 0, and the first Putc calls Grow(1, 1024), which allocates 1024 bytes.
dmemfile_t::dmemfile_t() : buffer(new (std::nothrow) unsigned char[kInitialCapacity]), capacity(0) {
    if (buffer) capacity = kInitialCapacity;
}

// A null buffer gets capacity 0. A size below 0 is clamped to 0, and one above INT32_MAX to
// INT32_MAX.
dmemfile_t::dmemfile_t(unsigned char* adopted, long size)
    : buffer(adopted), capacity(adopted ? static_cast<int32_t>(std::clamp<long>(size, 0, INT32_MAX)) : 0) {}

dmemfile_t::~dmemfile_t() {
    ReleaseBuffer();
    // A stream handed over by SetFp was never ours to close.
    stream = nullptr;
}

void dmemfile_t::ReleaseBuffer() {
    delete[] buffer;
    buffer = nullptr;
    capacity = 0;
}

bool dmemfile_t::OpenWrite(const char* /*path*/) {
    return false;
}

bool dmemfile_t::OpenRead(const char* path) {
    // Closing first means every failure below returns with the file closed rather than holding its
    // old contents.
    Close();
    file_t disk;
    if (!disk.OpenRead(path)) return false;
    unsigned char* text = nullptr;
    long size = 0;
    disk.GetText(&text, size);
    // A size other than GetLen means a short read, so the copy is freed and nothing is kept.
    if (!text || size <= 0 || size != disk.GetLen()) {
        delete[] text;
        return false;
    }
    // GetText allocated one byte more for its zero; the file's capacity is its length.
    buffer = text;
    capacity = static_cast<int32_t>(size);
    length = static_cast<int32_t>(size);
    position = 0;
    SetName(disk.GetName(), kMaxOpenPath);
    time = *disk.GetDatum();
    return true;
}

void dmemfile_t::Close() {
    ReleaseBuffer();
    std::memset(name, 0, sizeof name);
    length = 0;
    position = 0;
}

void dmemfile_t::GetText(unsigned char** text, long& text_length) {
    if (text) *text = nullptr;
    text_length = 0;
    if (!text || !buffer || length <= 0) return;
    // One byte more for a terminating zero: the text readers rely on it.
    unsigned char* copy = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1];
    if (!copy) return;
    std::memcpy(copy, buffer, static_cast<size_t>(length));
    copy[length] = 0;
    *text = copy;
    text_length = length;
    position = length;
}

int dmemfile_t::Eof() {
    return PositionAtEnd();
}

int dmemfile_t::Seek(long offset, int whence) {
    return SeekPosition(offset, whence);
}

long dmemfile_t::Tell() {
    return position;
}

// With capacity 1024 and step 1024 the new size is 1024 + max(1024, 512) = 2048, and with capacity
// 4096 it is 6144. The clamp lifts the size to needed or caps it at INT32_MAX.
bool dmemfile_t::Grow(int64_t needed, int64_t step) {
    if (needed > INT32_MAX) return false;
    // At least half the capacity again, so that a long run of small writes does not copy the
    // whole buffer every 1024 bytes.
    int64_t grown = capacity + std::max<int64_t>(step, capacity / 2);
    grown = std::clamp<int64_t>(grown, needed, INT32_MAX);
    unsigned char* bigger = new (std::nothrow) unsigned char[static_cast<size_t>(grown)];
    // On allocation failure the old buffer and capacity stay as they were.
    if (!bigger) return false;
    // Only the length bytes in use are copied; the rest of the new buffer is left uninitialized.
    if (buffer && length > 0) std::memcpy(bigger, buffer, static_cast<size_t>(length));
    ReleaseBuffer();
    buffer = bigger;
    capacity = static_cast<int32_t>(grown);
    return true;
}

int dmemfile_t::Putc(int c) {
    if (position >= capacity && !Grow(static_cast<int64_t>(position) + 1, kSmallGrowth)) return -1;
    buffer[position++] = static_cast<unsigned char>(c);
    length = std::max(length, position);
    return c;
}

int dmemfile_t::Getc() {
    if (position >= length) return -1;
    return buffer[position++];
}

int dmemfile_t::Puts(const char* text) {
    if (!text || !*text) return 0;
    return Write(text, static_cast<long>(std::strlen(text)) + 1, 1) == 1 ? 1 : 0;
}

char* dmemfile_t::Gets(char* out, int size) {
    // With "a\r\nb" and size 10 it returns "a\r\n" and leaves the position on b. A size of 1 has
    // room only for the zero and returns null.
    if (!out || size <= 0 || position >= length) return nullptr;
    int stored = 0;
    while (stored < size - 1 && position < length) {
        const unsigned char c = buffer[position++];
        out[stored++] = static_cast<char>(c);
        if (c != '\n' && c != '\r') continue;
        const unsigned char partner = c == '\n' ? '\r' : '\n';
        if (stored < size - 1 && position < length && buffer[position] == partner) {
            out[stored++] = static_cast<char>(buffer[position++]);
        }
        break;
    }
    out[stored] = 0;
    return stored > 0 ? out : nullptr;
}

long dmemfile_t::Read(void* out, long size, long count) {
    if (!out || size <= 0 || count <= 0 || position >= length) return 0;
    const int64_t available = length - position;
    // With 10 bytes left, size 4 and count 3, items is min(3, 2) = 2, all 10 bytes are copied and
    // 2 is returned.
    const int64_t items = std::min<int64_t>(count, available / size);
    int64_t bytes = items * size;
    // A last item that does not fit is copied as far as it goes, but not counted.
    if (items < count) bytes = available;
    std::memcpy(out, buffer + position, static_cast<size_t>(bytes));
    position += static_cast<int32_t>(bytes);
    return static_cast<long>(items);
}

long dmemfile_t::Write(const void* data, long size, long count) {
    if (!data || size <= 0 || count <= 0) return 0;
    // Sizes in 64 bits: size * count of two longs may not even fit those.
    if (size > INT32_MAX || count > INT32_MAX) return 0;
    const int64_t n = static_cast<int64_t>(size) * count;
    const int64_t end = position + n;
    if (end > INT32_MAX) return 0;
    if (end >= capacity) {
        // 1024 bytes for small writes, else n rounded up to the next multiple of 16 above it.
        const int64_t step = n <= kSmallGrowth ? kSmallGrowth : (n | 15) + 1;
        if (!Grow(end, step)) return 0;
    }
    std::memcpy(buffer + position, data, static_cast<size_t>(n));
    position = static_cast<int32_t>(end);
    length = std::max(length, position);
    return count;
}

bool dmemfile_t::IsLodEntry() {
    return false;
}

void dmemfile_t::SetFp(FILE* stream_in) {
    stream = stream_in;
}

file_t* dmemfile_t::create_part(const char* part_name, long part_length, long offset) {
    if (!PartFits(part_length, offset)) return nullptr;
    return new (std::nothrow) smemfile_t(part_name, buffer ? buffer + offset : nullptr, part_length, true);
}

long dmemfile_t::WriteToFile(file_t* target, int count) {
    if (!target) return 0;
    const int32_t rest = length - position;
    if (count < 0) count = rest;
    if (count <= 0) return 0;
    // With length 100 and position 40, a count of -1 or 500 both give 60. The position moves on by
    // count even when the target's Write fails.
    count = std::min(count, rest);
    const long written = target->Write(buffer + position, count, 1);
    position += count;
    return written == 1 ? count : 0;
}

void* dmemfile_t::GetMemPtr() {
    return buffer;
}
