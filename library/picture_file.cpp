/*
 * Shared steps of the picture formats: each format supplies a header test and a decoder, and the
 * functions here run them over a memory buffer or over a file mapped by MappedFile, then copy the
 * decoder's PictureInfo into the caller's outputs. LoadPictureFile runs the test first, so the
 * buffers it allocates are sized before the decoder writes into them. PictureWriter streams output
 * into a ".part" file beside the target, and only Commit renames it into place; every other way
 * out removes it.
 */
#include "library/picture_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "library/file.h"
#include "library/picture_cursor.h"
#include "platform/os/case_lookup.h"

namespace {

// A whole file mapped read-only for the picture readers.
class MappedFile {
public:
    // Each early return leaves data_ null, which is how LoadPictureFile sees the failure; a
    // descriptor already opened is still closed by the destructor.
    explicit MappedFile(const char* path) {
        if (!path || !*path || std::strlen(path) > file_t::kMaxOpenPath) return;
        const std::string real = plat::ResolvePath(path);
        if (real.empty()) return;
        fd_ = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        struct stat st;
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return;
        void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd_, 0);
        if (map == MAP_FAILED) return;
        data_ = static_cast<const unsigned char*>(map);
        length_ = st.st_size;
    }
    ~MappedFile() {
        if (data_) ::munmap(const_cast<unsigned char*>(data_), static_cast<size_t>(length_));
        if (fd_ >= 0) ::close(fd_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    int64_t length() const { return length_; }

private:
    int fd_ = -1;
    const unsigned char* data_ = nullptr;
    int64_t length_ = 0;
};

}  // namespace

// The BMP and PCX header tests cap pixel_bytes at kPictureMaxBytes (2^28), so the narrowing to int
// keeps the value.
int PictureByteCount(const unsigned char* data, int length, PictureHeaderTest test) {
    PictureHeader header;
    if (length < 0 || !test(data, length, &header)) return 0;
    return static_cast<int>(header.pixel_bytes);
}

int ReadPictureData(const unsigned char* data, int length, PictureDecoder decode, unsigned char* pixels,
                    int* size, palentry_t* palette, int* width, int* height, int* bytesPerPixel) {
    if (length < 0) return 0;
    PictureInfo info;
    if (!decode(data, length, pixels, palette, &info)) return 0;
    if (size) *size = static_cast<int>(info.size);
    if (width) *width = static_cast<int>(info.width);
    if (height) *height = static_cast<int>(info.height);
    if (bytesPerPixel) *bytesPerPixel = info.bytes_per_pixel;
    return 1;
}

int LoadPictureFile(const char* path, PictureHeaderTest test, PictureDecoder decode, unsigned char** pixels,
                    long* size, palentry_t** palette, long* width, long* height, int* bytesPerPixel) {
    if (pixels) *pixels = nullptr;
    if (palette) *palette = nullptr;
    MappedFile file(path);
    if (!file.data()) return 0;

    PictureHeader header;
    // A test that reports no pixel bytes is refused, so malloc is never asked for zero bytes.
    if (!test(file.data(), file.length(), &header) || header.pixel_bytes <= 0) return 0;

    unsigned char* pixel_buffer = nullptr;
    palentry_t* palette_buffer = nullptr;
    // Buffers are made only for the outputs the caller gave, and the decoder gets null for the
    // others. The palette is allocated only when the header test reports one, so a true-colour
    // picture leaves *palette null.
    if (pixels) {
        pixel_buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(header.pixel_bytes)));
        if (!pixel_buffer) return 0;
    }
    if (palette && header.palette_bytes > 0) {
        palette_buffer = static_cast<palentry_t*>(std::malloc(kPaletteBytes));
        if (!palette_buffer) {
            std::free(pixel_buffer);
            return 0;
        }
    }
    PictureInfo info;
    // Both buffers are freed on failure (free ignores null), and the pointer outputs keep the null
    // set above, because they are assigned only after decode succeeds.
    if (!decode(file.data(), file.length(), pixel_buffer, palette_buffer, &info)) {
        std::free(pixel_buffer);
        std::free(palette_buffer);
        return 0;
    }
    if (pixels) *pixels = pixel_buffer;
    if (palette) *palette = palette_buffer;
    if (size) *size = static_cast<long>(info.size);
    if (width) *width = static_cast<long>(info.width);
    if (height) *height = static_cast<long>(info.height);
    if (bytesPerPixel) *bytesPerPixel = info.bytes_per_pixel;
    return 1;
}

PictureWriter::~PictureWriter() {
    Discard();
}

bool PictureWriter::Open(const char* path) {
    // Reopening removes the temporary file of an earlier unfinished write and clears a remembered
    // failure.
    Discard();
    failed_ = false;
    if (!path || !*path || std::strlen(path) > file_t::kMaxOpenPath) return false;
    const std::string real = plat::ResolvePath(path);
    if (real.empty()) return false;
    const std::string temp = real + ".part";
    stream_ = std::fopen(temp.c_str(), "wbe");
    if (!stream_) return false;
    temp_path_ = temp;
    final_path_ = real;
    return true;
}

bool PictureWriter::Write(const void* data, size_t n) {
    if (!stream_ || failed_) return false;
    // Once a write falls short, failed_ stays set until the next Open, so every later Write, Put16
    // and Put32 returns false without writing.
    if (n > 0 && std::fwrite(data, 1, n, stream_) != n) failed_ = true;
    return !failed_;
}

bool PictureWriter::Put16(uint32_t v) {
    unsigned char b[2];
    PicturePut16(b, v);
    return Write(b, 2);
}

bool PictureWriter::Put32(uint32_t v) {
    unsigned char b[4];
    PicturePut32(b, v);
    return Write(b, 4);
}

bool PictureWriter::Commit() {
    if (!stream_) return false;
    bool ok = !failed_;
    // fclose flushes buffered bytes, so its failure also counts as a failed write.
    if (std::fclose(stream_) != 0) ok = false;
    stream_ = nullptr;
    // The final path is replaced only when every write and the close succeeded. stream_ is already
    // null here, so the destructor's Discard cannot remove the renamed file.
    if (ok) ok = std::rename(temp_path_.c_str(), final_path_.c_str()) == 0;
    if (!ok) std::remove(temp_path_.c_str());
    temp_path_.clear();
    final_path_.clear();
    return ok;
}

void PictureWriter::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
        std::remove(temp_path_.c_str());
    }
    temp_path_.clear();
    final_path_.clear();
}
