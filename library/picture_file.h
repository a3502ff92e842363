#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "library/picture_types.h"

// What a picture's header test finds.
struct PictureHeader {
    int64_t pixel_bytes = 0;  // bytes of the decoded pixel buffer
    int palette_bytes = 0;    // 768 for palettised pictures, else 0
};

// What a decoder reports beside the pixels.
struct PictureInfo {
    int64_t size = 0;
    int64_t width = 0;
    int64_t height = 0;
    int bytes_per_pixel = 0;
};

// Header test over a picture's bytes; false when the picture is refused.
using PictureHeaderTest = bool (*)(const unsigned char* data, int64_t length, PictureHeader* header);
// Decodes into caller buffers (either may be null: that result is not produced).
using PictureDecoder = bool (*)(const unsigned char* data, int64_t length, unsigned char* pixels,
                                palentry_t* palette, PictureInfo* info);

// The byte count of a picture held in memory as its header test finds it; 0 when it is refused
// (a negative length too).
int PictureByteCount(const unsigned char* data, int length, PictureHeaderTest test);

// Decodes a picture held in memory into caller buffers and reports what the decoder found into
// the outputs that are given (pictures_ReadPCX and its kind). 1 or 0.
int ReadPictureData(const unsigned char* data, int length, PictureDecoder decode, unsigned char* pixels,
                    int* size, palentry_t* palette, int* width, int* height, int* bytesPerPixel);

// The loading steps all picture file formats share: the file is mapped read-only, tested, the
// buffers the caller asked for are allocated with malloc and decoded into, and handed out only
// when everything succeeded. Pointer outputs that are given are set to null first. 1 or 0.
int LoadPictureFile(const char* path, PictureHeaderTest test, PictureDecoder decode, unsigned char** pixels,
                    long* size, palentry_t** palette, long* width, long* height, int* bytesPerPixel);

// A picture file being written: the bytes go to a temporary file beside the target, which
// Commit puts in place; without a successful Commit the temporary file is removed, so a failed
// write never leaves a partial picture nor destroys a previous one.
class PictureWriter {
public:
    PictureWriter() = default;
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    bool Open(const char* path);
    // Failures are remembered; Commit then fails.
    bool Write(const void* data, size_t n);
    bool Put16(uint32_t v);
    bool Put32(uint32_t v);
    bool Commit();

private:
    void Discard();

    FILE* stream_ = nullptr;
    std::string temp_path_;
    std::string final_path_;
    bool failed_ = false;
};
