// Writes the level palette that ships in the editor data archive:
//   make_palette <file.pcx>
// The palette of our generated levels and textures, as a 16 x 16 picture of
// its 256 colours (pixel x, y shows entry 16 y + x) with the palette at the
// end of the file. A new level takes it when it names no palette of its own.
// Exit status 0 on success, 1 when the file could not be written, 2 for a
// wrong command line.
#include <cstdio>

#include "library/pictures_pcx.h"
#include "tools/levelgen/palette.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_palette <file.pcx>\n");
        return 2;
    }
    unsigned char pixels[256];
    for (int i = 0; i < 256; ++i) pixels[i] = static_cast<unsigned char>(i);
    const auto* palette = reinterpret_cast<const palentry_t*>(levelgen::LevelPalette().data());
    if (!pictures_SavePCX(argv[1], pixels, sizeof pixels, palette, 16, 16, 1)) {
        std::fprintf(stderr, "make_palette: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
