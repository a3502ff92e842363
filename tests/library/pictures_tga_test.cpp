/*
 * Tests the TGA reader and loader by building files byte by byte. TgaHeader writes the 18-byte
 * header from a TgaFields record, and EncodeTga adds pixels bottom row first as raw or run-length
 * packets. ReadMemory passes bytes to the in-memory size and read calls through the shared
 * picture_test helpers. The tests check that rows come back flipped and channels reversed, that
 * image identification bytes are skipped, how run-length packets that overrun or end early are
 * handled, and which headers both the size call and the read call refuse.
 */
#include "library/pictures_tga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/library/picture_test_util.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace picture_test;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The defaults make a valid header for an uncompressed true-colour picture (type 2) of 2 by 2
// pixels at 24 bits, with no ID and no colour map. The refusal cases change one field of it at a
// time.
struct TgaFields {
    int id_length = 0;
    int colour_map_type = 0;
    int type = 2;
    int width = 2;
    int height = 2;
    int bits = 24;
};

Bytes TgaHeader(const TgaFields& f) {
    // The header has these offsets: 0 is the ID length, 1 the colour map type, 2 the image type,
    // 12 and 14 the 16-bit width and height, and 16 the bits per pixel. Every other header byte
    // stays zero.
    Bytes h(18, 0);
    h[0] = static_cast<unsigned char>(f.id_length);
    h[1] = static_cast<unsigned char>(f.colour_map_type);
    h[2] = static_cast<unsigned char>(f.type);
    Put16(h, 12, static_cast<unsigned>(f.width));
    Put16(h, 14, static_cast<unsigned>(f.height));
    h[16] = static_cast<unsigned char>(f.bits);
    // The ID bytes are letters 'a', 'b' and so on, cycling every 26, so a reader that failed to
    // skip them would take letters as pixel bytes.
    for (int i = 0; i < f.id_length; ++i) h.push_back(static_cast<unsigned char>('a' + i % 26));
    return h;
}

// A file pixel (blue, green, red[, alpha]) from a buffer pixel (red, green, blue, or alpha first).
Bytes FilePixel(const unsigned char* p, int bpp) {
    // A 3-byte buffer pixel r,g,b becomes file b,g,r. A 4-byte buffer pixel a,r,g,b becomes file
    // b,g,r,a, so {0x40,0x30,0x20,0x10} becomes {0x10,0x20,0x30,0x40}.
    if (bpp == 3) return {p[2], p[1], p[0]};
    return {p[3], p[2], p[1], p[0]};
}

// Our own TGA encoder for round trips: bottom row first; run-length files code every run of
// equal pixels (at most 128) as a run packet and everything else as raw packets of one pixel.
Bytes EncodeTga(const Bytes& pixels, int w, int h, int bpp, bool run_length) {
    TgaFields f;
    f.type = run_length ? 10 : 2;
    f.width = w;
    f.height = h;
    f.bits = bpp * 8;
    Bytes out = TgaHeader(f);
    std::vector<Bytes> order;
    // Buffer rows are walked from last to first, so the bottom row is written first, as the reader
    // expects.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) order.push_back(FilePixel(pixels.data() + (y * w + x) * bpp, bpp));
    for (size_t i = 0; i < order.size();) {
        if (!run_length) {
            out = Join(out, order[i++]);
            continue;
        }
        size_t run = 1;
        while (i + run < order.size() && run < 128 && order[i + run] == order[i]) ++run;
        out.push_back(static_cast<unsigned char>(run > 1 ? 0x80 | (run - 1) : 0));
        out = Join(out, order[i]);
        i += run;
    }
    return out;
}

// TGA pictures have no palette; the reader takes none.
int ReadTga(const unsigned char* data, int length, unsigned char* pixels, int* size, palentry_t* /*palette*/,
            int* width, int* height, int* bpp) {
    // Drops the palette argument so the call fits the reader signature that
    // picture_test::ReadMemory takes.
    return pictures_ReadTGA(data, length, pixels, size, width, height, bpp);
}

Decoded ReadMemory(const Bytes& file) {
    return picture_test::ReadMemory(pictures_SizeTGA, ReadTga, file);
}

TEST(PicturesTga, RoundTripsThroughOurEncoder) {
    TempDir dir;
    // The buffer is sized for the 4-byte case and sliced to 5*3*bpp bytes, so each bpp gets a
    // single flat colour. That colour becomes one 15-pixel run in run-length mode, while Pattern
    // gives mixed pixels.
    Bytes flat(5 * 3 * 4, 0x42);
    for (int bpp : {3, 4}) {
        for (bool rle : {false, true}) {
            for (const Bytes& pixels : {Pattern(5 * 3 * static_cast<size_t>(bpp), 7),
                                        Bytes(flat.begin(), flat.begin() + 5 * 3 * bpp)}) {
                SCOPED_TRACE(testing::Message() << bpp << " rle " << rle);
                const std::string path = dir.file("p.tga");
                WriteBytes(path, EncodeTga(pixels, 5, 3, bpp, rle));
                const Loaded got = Load(pictures_LoadTGA, path);
                ASSERT_EQ(got.result, 1);
                EXPECT_EQ(got.pixels, pixels);
                EXPECT_EQ(got.width, 5);
                EXPECT_EQ(got.height, 3);
                EXPECT_EQ(got.bytes_per_pixel, bpp);
                EXPECT_EQ(got.size, 5 * 3 * bpp);
                // TGA pictures carry no palette, so the loader must hand none out.
                EXPECT_FALSE(got.palette_given);
            }
        }
    }
}

TEST(PicturesTga, LastFileRowIsTheFirstBufferRow) {
    // File rows A (bottom) then B (top).
    const Bytes a = {1, 2, 3, 4, 5, 6};
    const Bytes b = {7, 8, 9, 10, 11, 12};
    // The default 2x2 24-bit header is followed by rows A then B. Buffer row 0 is file row B with
    // each pixel's bytes reversed, so 7,8,9 becomes 9,8,7.
    const Decoded d = ReadMemory(Join(Join(TgaHeader(TgaFields{}), a), b));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.pixels, (Bytes{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
}

TEST(PicturesTga, ThirtyTwoBitPixelsKeepAlphaFirst) {
    TgaFields f;
    f.width = 1;
    f.height = 1;
    f.bits = 32;
    const Decoded d = ReadMemory(Join(TgaHeader(f), {0x10, 0x20, 0x30, 0x40}));  // blue green red alpha
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.pixels, (Bytes{0x40, 0x30, 0x20, 0x10}));
    EXPECT_EQ(d.bpp, 4);
}

TEST(PicturesTga, ImageIdentificationIsSkipped) {
    TgaFields f;
    // The pixel bytes 1,2,3 come after five ID letters, and the result 3,2,1 shows the letters
    // were skipped.
    f.id_length = 5;
    f.width = 1;
    f.height = 1;
    const Decoded d = ReadMemory(Join(TgaHeader(f), {1, 2, 3}));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.pixels, (Bytes{3, 2, 1}));
    f.type = 10;
    // 0x80 is a run packet of one pixel, so the ID is also skipped on the run-length path.
    const Decoded r = ReadMemory(Join(TgaHeader(f), {0x80, 1, 2, 3}));
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.pixels, (Bytes{3, 2, 1}));
}

TEST(PicturesTga, RunLengthPackets) {
    TgaFields f;
    f.type = 10;
    struct Case {
        const char* what;
        Bytes data;
        int result;
        Bytes pixels;
    };
    // The picture has 4 pixels. In "runs across rows", 0x82 gives three 1-pixels and the second
    // 0x82 has room for only one of its three 2-pixels, so the top row reads 1,2. The raw packet
    // 0x04 holds five pixels where four are needed. It reads when all five are present and fails
    // when the fifth is cut short.
    const std::vector<Case> cases = {
        {"one run of four", {0x83, 1, 2, 3}, 1, {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        {"runs across rows, rest dropped",
         {0x82, 1, 1, 1, 0x82, 2, 2, 2},
         1,
         {1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1}},
        {"raw packets",
         {0x01, 1, 1, 1, 2, 2, 2, 0x01, 3, 3, 3, 4, 4, 4},
         1,
         {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}},
        {"raw packet cut short", {0x03, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4}, 0, {}},
        {"raw packet longer than the picture, all there",
         {0x04, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5},
         1,
         {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}},
        {"raw packet longer than the picture, cut short",
         {0x04, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
         0,
         {}},
        {"run pixel missing", {0x81, 1, 1, 1, 0x81, 2, 2}, 0, {}},
        {"packets end early", {0x81, 1, 1, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = ReadMemory(Join(TgaHeader(f), c.data));
        EXPECT_EQ(d.result, c.result);
        // Pixels are compared only for cases expected to succeed.
        if (c.result) {
            EXPECT_EQ(d.pixels, c.pixels);
        }
    }
}

TEST(PicturesTga, HeaderTestRefusals) {
    const Bytes pixels(12, 1);
    // The baseline of a default header plus 12 pixel bytes (2*2*3) reads, so each refusal below
    // comes from its one changed field.
    ASSERT_EQ(ReadMemory(Join(TgaHeader(TgaFields{}), pixels)).result, 1);
    Refusals<TgaFields> refusals(TgaFields{});
    refusals.Add("colour map", [](TgaFields& f) { f.colour_map_type = 1; });
    refusals.Add("type 1", [](TgaFields& f) { f.type = 1; });
    refusals.Add("type 3", [](TgaFields& f) { f.type = 3; });
    refusals.Add("type 9", [](TgaFields& f) { f.type = 9; });
    refusals.Add("16 bits", [](TgaFields& f) { f.bits = 16; });
    refusals.Add("zero width", [](TgaFields& f) { f.width = 0; });
    refusals.Add("zero height", [](TgaFields& f) { f.height = 0; });
    // Three rows need 18 pixel bytes, but only 12 follow.
    refusals.Add("pixels beyond the data", [](TgaFields& f) { f.height = 3; });
    // 65535 * 65535 * 4 bytes is above 2^31, too large for an int size.
    refusals.Add("larger than any buffer", [](TgaFields& f) {
        f.width = 0xFFFF;
        f.height = 0xFFFF;
        f.bits = 32;
    });
    // Twelve data bytes hold at most three 4-byte run packets, which is 384 pixels, far below
    // 1,000,000.
    refusals.Add("more pixels than run packets can code", [](TgaFields& f) {
        f.type = 10;
        f.width = 1000;
        f.height = 1000;
    });
    for (const auto& [what, f] : refusals.cases()) {
        SCOPED_TRACE(what);
        const Bytes file = Join(TgaHeader(f), pixels);
        EXPECT_EQ(pictures_SizeTGA(file.data(), static_cast<int>(file.size())), 0);
        EXPECT_EQ(ReadMemory(file).result, 0);
    }
    TgaFields one;
    one.width = 1;
    one.height = 1;
    const Bytes nineteen = Join(TgaHeader(one), {1});
    // A 1x1 24-bit picture needs 3 bytes after the 18-byte header, so a stated length of 19 is
    // refused.
    EXPECT_EQ(pictures_SizeTGA(nineteen.data(), 19), 0);
    const Bytes file = Join(TgaHeader(TgaFields{}), pixels);
    EXPECT_EQ(pictures_SizeTGA(file.data(), -5), 0);
    TgaFields long_id;
    long_id.id_length = 200;
    const Bytes id_past_end = Join(TgaHeader(long_id), pixels);
    // An ID of 200 bytes reaches past a stated length of 118.
    EXPECT_EQ(pictures_SizeTGA(id_past_end.data(), 18 + 100), 0);
}

TEST(PicturesTga, LoaderFailuresHandOutNothing) {
    TempDir dir;
    TgaFields f;
    // The default 2x2 picture needs 12 pixel bytes, and only 11 are given.
    WriteBytes(dir.file("short.tga"), Join(TgaHeader(f), Bytes(11, 1)));
    for (const char* name : {"missing.tga", "short.tga"}) {
        SCOPED_TRACE(name);
        const Loaded got = Load(pictures_LoadTGA, dir.file(name));
        EXPECT_EQ(got.result, 0);
        // A failed load must hand out neither pixels nor a palette.
        EXPECT_FALSE(got.pixels_given);
        EXPECT_FALSE(got.palette_given);
    }
}

}  // namespace
