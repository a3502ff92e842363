/*
 * Implements a read-only view of length bytes at offset of a FILE stream owned elsewhere. position
 * counts from the view's start. Each read first seeks the stream to offset + position and
 * afterwards takes the position back from ftell, clamped to the view, so views sharing a stream do
 * not disturb each other. Opening and writing fail, and text and copying go through base class
 * helpers given the offset.
 */
#include "library/partof_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// A window of length bytes from offset, both inside the 32-bit range of the fields.
bool RangeFits(long length, long offset) {
    // Comparing offset with INT32_MAX - length avoids computing offset + length, which could
    // overflow: a length of 10 at offset INT32_MAX - 5 is refused.
    return length >= 0 && offset >= 0 && length <= INT32_MAX && offset <= INT32_MAX - length;
}

}  // namespace

partof_file_t::partof_file_t(const char* name_text, FILE* shared, long window_length, long window_offset)
    : offset(0) {
    SetName(name_text, kMaxKeptName);
    // offset is already 0, so a refused range leaves an empty view with no stream assigned.
    if (!RangeFits(window_length, window_offset)) return;
    stream = shared;
    length = static_cast<int32_t>(window_length);
    offset = static_cast<int32_t>(window_offset);
}

partof_file_t::~partof_file_t() {
    // The stream belongs to the file that opened it.
    stream = nullptr;
}

bool partof_file_t::OpenWrite(const char* /*path*/) {
    return false;
}

bool partof_file_t::OpenRead(const char* /*path*/) {
    return false;
}

void partof_file_t::Close() {
    stream = nullptr;
    std::memset(name, 0, sizeof name);
    offset = 0;
    length = 0;
    position = 0;
}

bool partof_file_t::SeekStream() {
    return stream && std::fseek(stream, static_cast<long>(offset) + position, SEEK_SET) == 0;
}

void partof_file_t::TakeStreamPosition() {
    const long at = std::ftell(stream);
    if (at < 0) return;
    // With offset 100 and length 50, an ftell of 170 gives 50 and an ftell of 90 gives 0.
    position = static_cast<int32_t>(std::clamp<long>(at - offset, 0, length));
}

void partof_file_t::GetText(unsigned char** text, long& text_length) {
    ReadStreamText(offset, text, text_length);
}

int partof_file_t::Eof() {
    return PositionAtEnd();
}

int partof_file_t::Seek(long to, int whence) {
    return SeekPosition(to, whence);
}

long partof_file_t::Tell() {
    return position;
}

int partof_file_t::Putc(int /*c*/) {
    return 0;
}

int partof_file_t::Getc() {
    if (position >= length || !SeekStream()) return -1;
    const int c = std::fgetc(stream);
    if (c < 0) return -1;
    ++position;
    return c;
}

int partof_file_t::Puts(const char* /*text*/) {
    return 0;
}

char* partof_file_t::Gets(char* buffer, int size) {
    if (!buffer || size <= 0 || position >= length || !SeekStream()) return nullptr;
    const int64_t rest = static_cast<int64_t>(length) - position;
    // Never read a line past the window's end.
    const int limit = static_cast<int64_t>(size) > rest ? static_cast<int>(rest + 1) : size;
    char* line = std::fgets(buffer, limit, stream);
    TakeStreamPosition();
    return line ? buffer : nullptr;
}

long partof_file_t::Read(void* buffer, long size, long count) {
    if (!buffer || size <= 0 || count <= 0 || position >= length || !SeekStream()) return 0;
    const int64_t rest = static_cast<int64_t>(length) - position;
    long items;
    // With rest 10, size 4 and count 3, 3 > 10 / 4, so all 10 bytes are read and 2 items are
    // returned.
    if (size > rest || count > rest / size) {
        // Only the window's remaining bytes; whole items counted.
        const size_t got = std::fread(buffer, 1, static_cast<size_t>(rest), stream);
        items = static_cast<long>(got / static_cast<size_t>(size));
    } else {
        items = static_cast<long>(
            std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), stream));
    }
    TakeStreamPosition();
    return items;
}

long partof_file_t::Write(const void* /*data*/, long /*size*/, long /*count*/) {
    return 0;
}

bool partof_file_t::IsLodEntry() {
    return true;
}

file_t* partof_file_t::create_part(const char* part_name, long part_length, long part_offset) {
    if (!stream) return nullptr;
    if (!PartFits(part_length, part_offset)) return nullptr;
    // The new view's offset is absolute in the stream: this view's offset plus part_offset.
    return new (std::nothrow) partof_file_t(part_name, stream, part_length, offset + part_offset);
}

long partof_file_t::WriteToFile(file_t* target, int count) {
    if (!stream || !target) return 0;
    const int32_t rest = length - position;
    if (count < 0) count = rest;
    // With length 50 and position 20, a count of -1 or 100 both copy 30 bytes.
    count = std::min(count, rest);
    if (count <= 0) return 0;
    return CopyStreamTo(target, count, true, offset);
}

void* partof_file_t::GetMemPtr() {
    return nullptr;
}
