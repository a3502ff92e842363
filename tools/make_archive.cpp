// Packs the files of a folder into an archive the editor reads:
//   make_archive vlod <folder> <archive>      VLOD archive (the editor data archive ZIVS.DAT)
//   make_archive kva <folder> <archive>       KVA archive with the "KVA2" magic (new-form entries)
//   make_archive kva-old <folder> <archive>   KVA archive without magic (old-form entries)
// Exit status 0 on success, 1 when the archive could not be made, 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/archive_writer.h"

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "vlod") != 0 && std::strcmp(argv[1], "kva") != 0 &&
                      std::strcmp(argv[1], "kva-old") != 0)) {
        std::fprintf(stderr, "usage: make_archive vlod|kva|kva-old <folder> <archive>\n");
        return 2;
    }
    std::vector<archive_source_t> files;
    std::string error;
    bool ok = archive_ReadFolder(argv[2], files, error);
    if (ok) {
        if (std::strcmp(argv[1], "vlod") == 0)
            ok = lod_WriteArchive(argv[3], files, error);
        else
            ok = kva_WriteArchive(argv[3], files, std::strcmp(argv[1], "kva") == 0, error);
    }
    if (!ok) {
        std::fprintf(stderr, "make_archive: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
