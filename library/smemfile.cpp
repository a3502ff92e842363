#include <climits>
#include <cstring>
#include <new>

#include "library/memfile.h"

smemfile_t::smemfile_t(long size) : dmemfile_t(nullptr, 0), keep_buffer(false) {
    if (size <= 0 || size > INT32_MAX) return;
    buffer = new (std::nothrow) unsigned char[static_cast<size_t>(size)]();
    if (!buffer) return;
    capacity = static_cast<int32_t>(size);
    length = capacity;
}

smemfile_t::smemfile_t(const char* name_text, unsigned char* data, long data_length, bool keep)
    : dmemfile_t(nullptr, 0), keep_buffer(false) {
    if (!data || data_length <= 0 || data_length > INT32_MAX) {
        // The buffer was handed over to be freed here; refusing it must not leak it.
        if (!keep) delete[] data;
        return;
    }
    buffer = data;
    capacity = static_cast<int32_t>(data_length);
    length = capacity;
    keep_buffer = keep;
    SetName(name_text, kMaxKeptName);
}

smemfile_t::~smemfile_t() {
    ReleaseBuffer();
}

void smemfile_t::ReleaseBuffer() {
    if (keep_buffer) {
        buffer = nullptr;
        capacity = 0;
    } else {
        dmemfile_t::ReleaseBuffer();
    }
}

void smemfile_t::Close() {
    dmemfile_t::Close();
    // Whatever is loaded next (OpenRead) is this file's own.
    keep_buffer = false;
}

int smemfile_t::Putc(int /*c*/) {
    return 0;
}

int smemfile_t::Puts(const char* /*text*/) {
    return 0;
}

long smemfile_t::Write(const void* /*data*/, long /*size*/, long /*count*/) {
    return 0;
}
