// Writes the seed corpora of the library's fuzz targets, and the compiler's palettes in pictures,
// with the library's own writers (and, for TGA, which the library only reads, with a few bytes
// laid out here):
//   fuzz_seeds <folder>   writes <folder>/<target>/<seed>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "library/archive_writer.h"
#include "library/memfile.h"
#include "library/pack.h"
#include "library/pictures.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// Returns true only when every byte was written and the close succeeded. The file is closed even
// after a short write.
bool WriteFile(const fs::path& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Entry i gets red i, green 255 - i and blue i * 5 cut to a byte. For example, entry 60 is (60,
// 195, 44), since 300 mod 256 = 44.
std::vector<palentry_t> Palette() {
    std::vector<palentry_t> p(kPaletteEntries);
    for (int i = 0; i < kPaletteEntries; ++i)
        p[i] = {static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                static_cast<unsigned char>(i * 5)};
    return p;
}

// The first half of the n bytes is 0x11, a run of equal bytes. The rest is i * 29 mod 256, which
// changes from byte to byte. For n = 18, bytes 0 to 8 are 0x11 and byte 9 is 261 mod 256 = 5.
Bytes Pixels(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i < n / 2 ? 0x11 : i * 29);
    return b;
}

// Writes v little-endian into b[at] and b[at + 1] and drops any bits above 16. The caller must
// already have sized b to hold both bytes.
void Put16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// The arguments after the path are pixels, 0, palette, width, height and bytes per pixel. A
// palette goes only with 1 byte per pixel. The && chain stops at the first failed write, so later
// seeds are then not written.
bool Pictures(const fs::path& root) {
    const auto palette = Palette();
    const fs::path pcx = root / "pcx_fuzz";
    const fs::path bmp = root / "bmp_fuzz";
    fs::create_directories(pcx);
    fs::create_directories(bmp);
    bool ok = pictures_SavePCX((pcx / "indexed").c_str(), Pixels(6 * 3).data(), 0, palette.data(), 5, 3, 1) &&
              pictures_SavePCX((pcx / "rgb").c_str(), Pixels(4 * 3 * 3).data(), 0, nullptr, 4, 3, 3) &&
              pictures_SavePCX((pcx / "rgb565").c_str(), Pixels(3 * 2 * 2).data(), 0, nullptr, 3, 2, 2) &&
              pictures_SaveBMP((bmp / "indexed").c_str(), Pixels(5 * 3).data(), 0, palette.data(), 5, 3, 1) &&
              pictures_SaveBMP((bmp / "rgb").c_str(), Pixels(3 * 2 * 3).data(), 0, nullptr, 3, 2, 3) &&
              pictures_SaveBMP((bmp / "rgb565").c_str(), Pixels(2 * 2 * 2).data(), 0, nullptr, 2, 2, 2);

    // An unencoded PCX with padded lines, and a BMP with a short info header.
    Bytes plain(128, 0);
    // PCX header: byte 0 is 10, version 5, encoding 0 (no run-length coding), 8 bits per pixel,
    // and one plane at byte 65.
    plain[0] = 10, plain[1] = 5, plain[2] = 0, plain[3] = 8, plain[65] = 1;
    // Xmax 2 and Ymax 1 with Xmin and Ymin left at 0 make a 3 by 2 picture. Four bytes per line
    // (offset 66) leaves one padding byte in each row.
    Put16(plain, 8, 2);
    Put16(plain, 10, 1);
    Put16(plain, 66, 4);
    // Two rows of three pixels, each padded with a 0 to the four bytes per line.
    const Bytes rows = {1, 2, 3, 0, 4, 5, 6, 0};
    plain.insert(plain.end(), rows.begin(), rows.end());
    // A 0x0C byte, then three bytes per palette entry, so the palette ends the file.
    plain.push_back(0x0C);
    for (const palentry_t& e : palette) plain.insert(plain.end(), {e.red, e.green, e.blue});
    ok = ok && WriteFile(pcx / "unencoded", plain);

    // A 14-byte file header plus a 16-byte info header. The pixel offset (10) is 30, the header
    // size (14) is 16, the width is 2, the height is 1, with 1 plane and 24 bits. Only the low 16
    // bits of each field are written; the other bytes stay 0.
    Bytes short_info(14 + 16, 0);
    short_info[0] = 'B', short_info[1] = 'M';
    Put16(short_info, 10, 30);
    Put16(short_info, 14, 16);
    Put16(short_info, 18, 2);
    Put16(short_info, 22, 1);
    Put16(short_info, 26, 1);
    Put16(short_info, 28, 24);
    // One row of two 24-bit pixels is 6 bytes, padded to 8 so the row length is a multiple of
    // four.
    const Bytes row = {1, 2, 3, 4, 5, 6, 0, 0};
    short_info.insert(short_info.end(), row.begin(), row.end());
    ok = ok && WriteFile(bmp / "short_info", short_info);

    // The compiler takes its palette from 8-bit pictures too.
    const fs::path colours = root / "palette_files_fuzz";
    // Two 4 by 2 pictures at 1 byte per pixel, one PCX and one BMP, both with the palette.
    fs::create_directories(colours);
    return ok &&
           pictures_SavePCX((colours / "pcx").c_str(), Pixels(4 * 2).data(), 0, palette.data(), 4, 2, 1) &&
           pictures_SaveBMP((colours / "bmp").c_str(), Pixels(4 * 2).data(), 0, palette.data(), 4, 2, 1);
}

// An 18-byte TGA header: id length at byte 0, image type at 2, little-endian width and height at
// 12 and 14, bits per pixel at 16. It is followed by id_length bytes 'A', 'B', ... as the image
// id.
Bytes TgaHeader(int id_length, int type, int width, int height, int bits) {
    Bytes h(18, 0);
    h[0] = static_cast<unsigned char>(id_length);
    h[2] = static_cast<unsigned char>(type);
    Put16(h, 12, static_cast<unsigned>(width));
    Put16(h, 14, static_cast<unsigned>(height));
    h[16] = static_cast<unsigned char>(bits);
    for (int i = 0; i < id_length; ++i) h.push_back(static_cast<unsigned char>('A' + i));
    return h;
}

bool Tga(const fs::path& root) {
    const fs::path dir = root / "tga_fuzz";
    fs::create_directories(dir);
    // Type 2 with no run-length coding: a 2 by 2 picture at 24 bits needs 2 * 2 * 3 = 12 pixel
    // bytes.
    Bytes plain = TgaHeader(0, 2, 2, 2, 24);
    const Bytes p = Pixels(12);
    plain.insert(plain.end(), p.begin(), p.end());
    // Run and raw packets across rows, after an image id.
    Bytes rle = TgaHeader(3, 10, 3, 2, 32);
    // 0x82 repeats one 4-byte pixel 3 times. 0x01 gives 2 literal pixels. 0x80 repeats one pixel
    // once. That makes 3 + 2 + 1 = 6 pixels, which fills the 3 by 2 picture.
    const Bytes packets = {0x82, 1, 2, 3, 255, 0x01, 9, 8, 7, 128, 6, 5, 4, 64, 0x80, 0, 0, 0, 0};
    rle.insert(rle.end(), packets.begin(), packets.end());
    // A 4 by 1 picture filled by a single packet: 0x83 repeats the pixel (10, 20, 30) 4 times.
    Bytes rle24 = TgaHeader(0, 10, 4, 1, 24);
    const Bytes packets24 = {0x83, 10, 20, 30};
    rle24.insert(rle24.end(), packets24.begin(), packets24.end());
    return WriteFile(dir / "plain24", plain) && WriteFile(dir / "rle32_id", rle) &&
           WriteFile(dir / "rle24", rle24);
}

// One packed entry of text in either header form.
Bytes Packed(const std::string& text, const char* name, int newForm) {
    // The memory file reads the string's own bytes, so text must outlive input.
    smemfile_t input("in", reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())),
                     static_cast<long>(text.size()), true);
    PACKINFO_STC info;
    // A refused entry gives an empty vector, which Pack treats as failure.
    if (!pack_PackFile(&input, name, &info, newForm)) return {};
    // The packed entry is copied out and info.data released with delete[].
    Bytes out(info.data, info.data + info.length);
    delete[] info.data;
    return out;
}

// Each seed starts with the byte pack_fuzz takes as the header form, 0 or 1. The old-form seed
// holds two entries back to back, so a run of several entries is read. Its text repeats lines and
// its 300 equal bytes give the packer repeats to find.
bool Pack(const fs::path& root) {
    const fs::path dir = root / "pack_fuzz";
    fs::create_directories(dir);
    const std::string text = "level start\r\n  block 1 2 3\r\n  block 1 2 3\r\nend end end end\r\n";
    Bytes old_form = {0};
    const Bytes a = Packed(text, "LEVEL.LVX", 0);
    const Bytes b = Packed(std::string(300, 'x'), "X.RAW", 0);
    old_form.insert(old_form.end(), a.begin(), a.end());
    old_form.insert(old_form.end(), b.begin(), b.end());
    Bytes new_form = {1};
    const Bytes c = Packed(text, "levels/first.lvx", 1);
    new_form.insert(new_form.end(), c.begin(), c.end());
    return !a.empty() && !b.empty() && !c.empty() && WriteFile(dir / "old_form", old_form) &&
           WriteFile(dir / "new_form", new_form);
}

// Each entry pairs a name with its bytes. The same three sources are written as LOD archives of
// three entries and of one, and as KVA archives with form 1 and form 0.
bool Archives(const fs::path& root) {
    const fs::path lod = root / "lod_fuzz";
    const fs::path kva = root / "kva_fuzz";
    fs::create_directories(lod);
    fs::create_directories(kva);
    const std::string text = "// options\r\nfolder models\r\nfolder wads\r\n";
    const std::vector<archive_source_t> files = {
        {"options.scr", Bytes(text.begin(), text.end())},
        {"icons/light.shp", Pixels(40)},
        {"palette.raw", Pixels(96)},
    };
    std::string error;
    return lod_WriteArchive((lod / "three").c_str(), files, error) &&
           lod_WriteArchive((lod / "one").c_str(), {files[0]}, error) &&
           kva_WriteArchive((kva / "new_form").c_str(), files, 1, error) &&
           kva_WriteArchive((kva / "old_form").c_str(), {files[0], files[2]}, 0, error);
}

}  // namespace

// Exits 2 on a wrong argument count and 1 when a group fails. The || chain stops at the first
// failing group, so later groups are then not written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    if (!Pictures(root) || !Tga(root) || !Pack(root) || !Archives(root)) {
        std::fprintf(stderr, "fuzz_seeds: could not write the seeds\n");
        return 1;
    }
    return 0;
}
